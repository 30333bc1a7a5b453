#include "program/settings_file.h"

#include "model/file_commit.h"
#include "model/save_file.h"
#include "model/stored_text.h"
#include "program/platform.h"
#include "program/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <optional>
#include <vector>

namespace qv {

namespace {

// The old profile functions copy into a 255-byte buffer and keep the last
// byte for the terminating zero.
constexpr qsizetype kMaxValue = 254;

const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kCrLf("\r\n");

enum class Kind { Other, Section, Key };

// One line of the file: where its bytes are, and what it says.
struct Line {
    qsizetype begin = 0;  // first byte
    qsizetype end = 0;    // end of the text, before the line ending
    qsizetype next = 0;   // first byte of the following line
    Kind kind = Kind::Other;
    int section = -1;  // the section it lies in; -1 before the first one
    QString name;      // section name or key, trimmed
    QString value;     // a key's value, trimmed and unquoted
};

struct Parsed {
    std::vector<Line> lines;
    std::vector<bool> sectionMatches;  // per section: is it the one asked for
    bool matched = false;              // the section asked for has been seen
};

QString StripQuotes(const QString& value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\''))
        return value.mid(1, value.size() - 2);
    return value;
}

// A value that would not read back as itself (blanks at either end, or a
// pair of quotes of its own) is written inside double quotes.
QString QuoteForWriting(const QString& value) {
    if (value != value.trimmed() || StripQuotes(value).size() != value.size())
        return u'"' + value + u'"';
    return value;
}

QString Truncated(const QString& text) {
    if (text.size() <= kMaxValue)
        return text;
    qsizetype cut = kMaxValue;
    if (text[cut - 1].isHighSurrogate())
        --cut;  // never half a character
    return text.left(cut);
}

// GetPrivateProfileInt: the leading digits with an optional minus sign.
std::optional<int> LeadingInt(const QString& text) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative)
        ++i;
    const qsizetype firstDigit = i;
    long long n = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (n <= static_cast<long long>(INT_MAX) + 1)
            n = n * 10 + (text[i].unicode() - u'0');
    }
    if (i == firstDigit)
        return std::nullopt;
    if (negative)
        return n > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-n);
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// As the profile functions read a number: a missing or empty value gives
// the default, a value that does not start with one gives 0.
int ProfileInt(const std::optional<QString>& text, int def) {
    if (!text || text->isEmpty())
        return def;
    return LeadingInt(*text).value_or(0);
}

// One pass over the file. Texts are UTF-8; a file that is not valid UTF-8
// comes from the old system and is read as Windows-1252.
Parsed Parse(const QByteArray& bytes, const QString& section) {
    Parsed p;
    const bool utf8 = QByteArrayView(bytes).isValidUtf8();
    const qsizetype size = bytes.size();
    int current = -1;
    qsizetype pos = 0;
    while (pos < size) {
        Line line;
        line.begin = pos;
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        line.end = end;
        line.next = end;
        if (line.next < size && bytes[line.next] == '\r')
            ++line.next;
        if (line.next < size && bytes[line.next] == '\n')
            ++line.next;
        pos = line.next;

        qsizetype textBegin = line.begin;
        if (textBegin == 0 && bytes.startsWith(kBom))
            textBegin = kBom.size();
        const QByteArrayView raw(bytes.constData() + textBegin, qMax<qsizetype>(0, end - textBegin));
        const QString text = utf8 ? QString::fromUtf8(raw) : DecodeWindows1252(raw);

        qsizetype first = 0;
        while (first < text.size() && text[first].isSpace())
            ++first;
        if (first < text.size() && text[first] == u'[') {
            const qsizetype close = text.indexOf(u']', first + 1);
            line.kind = Kind::Section;
            line.name = text.mid(first + 1, close < 0 ? -1 : close - first - 1).trimmed();
            current = static_cast<int>(p.sectionMatches.size());
            // The profile functions see only the first section of a name; a
            // later one ("[QUORVANT]" after "[Quorvant]") is neither read nor
            // written.
            const bool match = !p.matched && line.name.compare(section, Qt::CaseInsensitive) == 0;
            p.matched = p.matched || match;
            p.sectionMatches.push_back(match);
        } else if (first < text.size() && text[first] != u';') {
            const qsizetype eq = text.indexOf(u'=', first);
            if (eq >= 0) {
                line.kind = Kind::Key;
                line.name = text.mid(first, eq - first).trimmed();
                line.value = StripQuotes(text.mid(eq + 1).trimmed());
            }
        }
        line.section = current;
        p.lines.push_back(std::move(line));
    }
    return p;
}

bool InSection(const Parsed& p, const Line& line) {
    return line.section >= 0 && p.sectionMatches[static_cast<size_t>(line.section)];
}

bool IsKey(const Parsed& p, const Line& line, const QString& key) {
    return line.kind == Kind::Key && InSection(p, line) && line.name.compare(key, Qt::CaseInsensitive) == 0;
}

// Nothing when the file cannot be read; an empty text when it is missing.
std::optional<QByteArray> ReadBytes(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    QFile f(path);
    if (!f.exists())
        return QByteArray();
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

std::optional<QString> Lookup(const QString& path, const QString& section, const QString& key) {
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (s.isEmpty() || k.isEmpty())
        return std::nullopt;
    const auto bytes = ReadBytes(path);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    const Parsed p = Parse(*bytes, s);
    for (const Line& line : p.lines) {
        if (IsKey(p, line, k))
            return line.value;
    }
    return std::nullopt;
}

// A name that the file's lines could not hold as that name is refused rather
// than written: it would turn into another key, section or comment.
bool ValidName(const QString& name, bool isSection) {
    if (name.isEmpty() || name.contains(u'\r') || name.contains(u'\n'))
        return false;
    if (isSection)
        return !name.contains(u']');
    return !name.contains(u'=') && !name.startsWith(u'[') && !name.startsWith(u';');
}

// The settings file and its folder are the user's own, as the data files
// are. The reason is the system's, for the message that names the file.
bool Save(const QString& path, const QByteArray& bytes, QString& reason) {
    if (const Status folder = MakeOwnerFolder(QFileInfo(path).absolutePath()); !folder) {
        reason = folder.error().reason.isEmpty() ? QStringLiteral("Its folder cannot be made.")
                                                 : folder.error().reason;
        return false;
    }
    const Status saved = SaveWholeFile(path, bytes, FileAccess::OwnerOnly);
    if (!saved)
        reason = saved.error().reason;
    return saved.ok();
}

// The file's bytes as the profile functions would read them for writing:
// nothing when they cannot be read, which is never replaced.
std::optional<QByteArray> BytesForWriting(const QString& path, QString& reason) {
    if (path.isEmpty()) {
        reason = QStringLiteral("There is no settings file.");
        return std::nullopt;
    }
    QFile f(path);
    if (!f.exists())
        return QByteArray();
    if (!f.open(QIODevice::ReadOnly)) {
        reason = f.errorString();
        return std::nullopt;
    }
    return f.readAll();
}

// WritePrivateProfileString over bytes: sets the key, or removes it when
// value is nothing. Other lines keep their bytes and their order. Nothing
// when the key or value cannot be stored as itself.
std::optional<QByteArray> Changed(QByteArray bytes, const QString& section, const QString& key,
                                  const std::optional<QString>& value) {
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (!ValidName(s, true) || !ValidName(k, false))
        return std::nullopt;
    if (value && (value->contains(u'\r') || value->contains(u'\n')))
        return std::nullopt;
    const QByteArray original = bytes;
    if (!bytes.isEmpty() && !QByteArrayView(bytes).isValidUtf8()) {
        // Written back in the system's character set; a byte-order mark stays
        // one, so that it still hides no section.
        const qsizetype bom = bytes.startsWith(kBom) ? kBom.size() : 0;
        bytes = bytes.left(bom) + DecodeWindows1252(QByteArrayView(bytes).sliced(bom)).toUtf8();
    }
    const Parsed p = Parse(bytes, s);

    QByteArray out;
    out.reserve(bytes.size() + k.size() + (value ? value->size() : 0) + s.size() + 8);
    if (!value) {
        bool removed = false;
        for (const Line& line : p.lines) {
            if (IsKey(p, line, k))
                removed = true;
            else
                out.append(bytes.constData() + line.begin, line.next - line.begin);
        }
        // Nothing to remove leaves the file's bytes as they are.
        return removed ? out : original;
    }

    const QByteArray newLine = (k + u'=' + QuoteForWriting(*value)).toUtf8() + kCrLf;
    const Line* replace = nullptr;
    const Line* after = nullptr;  // last key, else the header, of the section
    for (const Line& line : p.lines) {
        if (IsKey(p, line, k)) {
            replace = &line;
            break;
        }
        if (InSection(p, line) && line.kind != Kind::Other)
            after = &line;
    }

    if (replace) {
        out = bytes.left(replace->begin) + newLine + bytes.mid(replace->next);
    } else if (after) {
        out = bytes.left(after->next);
        if (after->next == after->end)
            out += kCrLf;  // the last line of the file had no line ending
        out += newLine + bytes.mid(after->next);
    } else {
        out = bytes;
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out += kCrLf;
        out += QByteArray("[") + s.toUtf8() + "]\r\n" + newLine;
    }
    return out;
}

QString Unstorable(const QString& key) {
    return QStringLiteral("The entry \"%1\" cannot be stored as it is.").arg(key.trimmed());
}

// One key written to the file: 1 on success, 0 on failure with the reason.
int Write(const QString& path, const QString& section, const QString& key,
          const std::optional<QString>& value, QString& reason) {
    auto read = BytesForWriting(path, reason);
    if (!read)
        return 0;
    const std::optional<QByteArray> out = Changed(*read, section, key, value);
    if (!out) {
        reason = Unstorable(key);
        return 0;
    }
    // Removing a key that is not there changes nothing.
    if (!value && *out == *read)
        return 1;
    return Save(path, *out, reason) ? 1 : 0;
}

}  // namespace

SettingsFile::SettingsFile(const Platform& platform) : platform_(platform) {}

void SettingsFile::SelectINIFile(const QString& section, const QString& file) {
    section_ = section;
    file_ = file;
}

QString SettingsFile::ReadINIString(const QString& key, const QString& def) const {
    return Truncated(Lookup(filePath(file_), section_, key).value_or(def));
}

int SettingsFile::ReadINIInt(const QString& key, int def) const {
    return ProfileInt(Lookup(filePath(file_), section_, key), def);
}

int SettingsFile::WriteINIString(const QString& key, const QString& value) {
    return Write(filePath(file_), section_, key, value, reason_);
}

int SettingsFile::WriteINIInt(const QString& key, int value) {
    return WriteINIString(key, QString::number(value));
}

int SettingsFile::ClearINIKey(const QString& key) {
    return WriteINIString(key, QString());
}

int SettingsFile::DeleteINIKey(const QString& key) {
    return Write(filePath(file_), section_, key, std::nullopt, reason_);
}

Result<QByteArray> SettingsFile::changedBytes(std::span<const SettingsChange> changes,
                                              const QByteArray* base) {
    const QString path = filePath(file_);
    std::optional<QByteArray> bytes =
        base ? std::optional<QByteArray>(*base) : BytesForWriting(path, reason_);
    if (!bytes)
        return SettingsWriteError(*this);
    for (const SettingsChange& c : changes) {
        bytes = Changed(std::move(*bytes), section_, c.key, c.value);
        if (!bytes) {
            reason_ = Unstorable(c.key);
            return SettingsWriteError(*this);
        }
    }
    return std::move(*bytes);
}

Status SettingsFile::writeAll(std::span<const SettingsChange> changes) {
    if (changes.empty())
        return {};
    Result<QByteArray> bytes = changedBytes(changes, nullptr);
    if (!bytes)
        return bytes.error();
    if (!Save(filePath(file_), *bytes, reason_))
        return SettingsWriteError(*this);
    return {};
}

Status SettingsFile::writeAll(std::span<const SettingsChange> changes, FileCommit& commit) {
    if (changes.empty())
        return {};
    const QString path = filePath(file_);
    Result<QByteArray> bytes = changedBytes(changes, commit.staged(path));
    if (!bytes)
        return bytes.error();
    // The file's folder is made now: the commit writes beside the file.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        reason_ = QStringLiteral("Its folder cannot be made.");
        return SettingsWriteError(*this);
    }
    commit.replace(path, std::move(bytes).value());
    return {};
}

void SettingsFile::ReadINIValue(const QString& section, const QString& key, int defInt,
                                const QString& defText, const QString& file, int asInt, int& intValue,
                                QString& textValue) const {
    const auto text = Lookup(filePath(file), section, key);
    if (asInt != 0)
        intValue = ProfileInt(text, defInt);
    else
        textValue = Truncated(text.value_or(defText));
}

int SettingsFile::WriteINIValue(const QString& section, const QString& file, const QString& key,
                                const QString& value, Prompts& prompts) {
    QString reason;
    const int ok = Write(filePath(file), section, key, value, reason);
    if (ok == 0)
        prompts.messageBox(QStringLiteral("Error updating INI file!"), Msg::Stop, QStringLiteral("ERROR!"));
    return ok;
}

QString SettingsFile::filePath(const QString& file) const {
    if (file.isEmpty())
        return {};
    QString path;
    if (!file.contains(u'/') && !file.contains(u'\\') && !(file.size() >= 2 && file[1] == u':')) {
        const QString folder = platform_.windowsFolder();
        if (folder.isEmpty())
            return {};
        return Platform::findNoCase(folder, file);
    }
    path = platform_.nativePath(file);
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    return Platform::findNoCase(info.path(), info.fileName());
}

Error SettingsWriteError(const SettingsFile& settings) {
    const QString& reason = settings.lastReason();
    return Error{
        QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(settings.filePath(settings.file()))),
        reason.isEmpty() ? QStringLiteral("The settings file could not be changed.") : reason};
}

}  // namespace qv
