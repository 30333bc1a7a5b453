/*
 * Reads a CSV file into a header, data rows and their row numbers. ReadCsvFile limits the size and
 * adds the path to errors, ParseCsv decodes the bytes and records the encoding, and ParseCsvText
 * splits the text. The delimiter is guessed once from the heading row and used for the whole text.
 * The first row that is not blank becomes the header.
 */
#include "people/csv_reader.h"

#include "model/record_file.h"
#include "model/stored_text.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace qv {

namespace {

// The delimiter of the heading row: counted outside quotes up to its end.
QChar GuessDelimiter(const QString& text) {
    std::array<int, 3> counts{};
    constexpr std::array<char16_t, 3> kCandidates{u'\t', u';', u','};
    bool quoted = false;
    // A doubled quote flips the state twice and so changes nothing.
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == u'\n' || c == u'\r')
                break;
            for (size_t i = 0; i < kCandidates.size(); ++i)
                counts[i] += c == kCandidates[i] ? 1 : 0;
        }
    }
    // A candidate must beat the best so far, so a comma wins a tie: one semicolon and one comma
    // give a comma. Between tab and semicolon the tab wins.
    size_t best = 2;  // a single column reads as comma-separated
    for (size_t i = 0; i < kCandidates.size(); ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return QChar(kCandidates[best]);
}

bool Blank(const QStringList& fields) {
    for (const QString& f : fields) {
        if (!f.trimmed().isEmpty())
            return false;
    }
    return true;
}

}  // namespace

// A byte order mark decides first. Without one, the bytes are taken as UTF-8 if they are entirely
// valid, else as Windows-1252. The encoding pointer may be null.
QString DecodeCsvBytes(const QByteArray& bytes, QString* encoding) {
    const auto set = [encoding](const char* name) {
        if (encoding)
            *encoding = QLatin1String(name);
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        set("UTF-8");
        return DecodeStoredText(QByteArrayView(bytes).sliced(3));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        set("UTF-16");
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        // The two bytes of the mark are skipped, as the decoder has already been told the byte
        // order.
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        set("UTF-8");
        return text;
    }
    set("Windows-1252");
    return DecodeWindows1252(bytes);
}

Result<CsvTable> ParseCsvText(const QString& text) {
    CsvTable table;
    table.delimiter = GuessDelimiter(text);
    const QChar delimiter = table.delimiter;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int row = 0;
    bool first = true;
    QStringList fields;
    QString field;
    while (i < n) {
        // Counts records, not lines: a quoted line break does not add to it, but a blank row does.
        ++row;
        const int startRow = row;
        fields.clear();
        bool rowEnded = false;
        while (!rowEnded) {
            field.clear();
            // A quote opens a quoted field only as its first character; later in unquoted text it
            // is an ordinary character.
            if (i < n && text[i] == u'"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        return Error{QStringLiteral("Cannot read the CSV file"),
                                     QStringLiteral("The quote that opens a field in row %1 is never closed.")
                                         .arg(startRow)};
                    const QChar c = text[i++];
                    if (c == u'"') {
                        // Two quotes inside a quoted field stand for one: "a ""b""" gives a "b". A
                        // single quote ends the quoted part.
                        if (i < n && text[i] == u'"') {
                            field += u'"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    field += c;
                }
            }
            // Unquoted text, or what follows a closing quote, runs to the
            // delimiter or the end of the row.
            while (i < n && text[i] != delimiter && text[i] != u'\n' && text[i] != u'\r')
                field += text[i++];
            fields << field;
            // Exactly kMaxCsvColumns fields still pass.
            if (fields.size() > kMaxCsvColumns)
                return Error{
                    QStringLiteral("Cannot read the CSV file"),
                    QStringLiteral("Row %1 has more than %2 columns.").arg(startRow).arg(kMaxCsvColumns)};
            if (i >= n) {
                rowEnded = true;
            } else if (text[i] == delimiter) {
                // The row goes on after a delimiter even at the end of the text, so "a," gives two
                // fields, the second empty.
                ++i;
            } else {
                // CR LF is taken as one row end; a lone CR or LF also ends a row.
                if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                    ++i;
                ++i;
                rowEnded = true;
            }
        }
        if (Blank(fields))
            continue;
        if (first) {
            for (QString& h : fields)
                h = h.trimmed();
            table.header = fields;
            first = false;
            continue;
        }
        // Rows are kept at their own length and are not matched to the header's, so a reader must
        // check before indexing.
        table.rows.push_back(fields);
        table.rowNumbers.push_back(startRow);
    }
    // Also reached when the text holds nothing but blank rows.
    if (first)
        return Error{QStringLiteral("Cannot read the CSV file"), QStringLiteral("The file is empty.")};
    return table;
}

Result<CsvTable> ParseCsv(const QByteArray& bytes) {
    QString encoding;
    const QString text = DecodeCsvBytes(bytes, &encoding);
    Result<CsvTable> parsed = ParseCsvText(text);
    if (parsed)
        parsed.value().encoding = encoding;
    return parsed;
}

Result<CsvTable> ReadCsvFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileError(QStringLiteral("Cannot read"), path, file.errorString());
    // A pipe or a device has no size: the read below stops past the limit.
    const Error tooLarge =
        FileError(QStringLiteral("Cannot read"), path,
                  QStringLiteral("The file is larger than %1 MB.").arg(kMaxCsvBytes >> 20));
    if (file.size() > kMaxCsvBytes)
        return tooLarge;
    // One byte more than the limit is asked for, so that a file of exactly the limit can be told
    // from a longer one.
    const QByteArray bytes = file.read(kMaxCsvBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return FileError(QStringLiteral("Cannot read"), path, file.errorString());
    if (bytes.size() > kMaxCsvBytes)
        return tooLarge;
    Result<CsvTable> parsed = ParseCsv(bytes);
    // Only the reason is kept; the heading is replaced by one that names the file.
    if (!parsed)
        return FileError(QStringLiteral("Cannot read"), path, parsed.error().reason);
    return parsed;
}

}  // namespace qv
