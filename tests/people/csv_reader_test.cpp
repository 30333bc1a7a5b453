/*
 * Checks the CSV parser on bytes as spreadsheets save them, comparing delimiter, encoding,
 * heading, rows and row numbers of each result. The second test covers the refusals, where the
 * exact reason is compared because it carries the row number a user needs to find the place.
 */
#include "people/csv_reader.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

struct CsvCase {
    const char* name;
    // The UTF-16 case gives its length, 18, explicitly: two bytes of mark and eight characters of
    // two bytes. Its zero bytes would otherwise end the literal early.
    QByteArray bytes;
    QChar delimiter;
    const char* encoding;
    QStringList header;
    std::vector<QStringList> rows;
    // One number for each entry of rows, counting the heading as row 1. Skipped rows count too,
    // but a line break inside quotes starts no new row: in the address case Ann is row 3, the row
    // of bare commas is 4 and Bo is 5.
    std::vector<int> rowNumbers;
};

TEST(CsvReader, ReadsWhatSpreadsheetsWrite) {
    const CsvCase cases[] = {
        {"comma, CRLF, quoted delimiter and doubled quotes",
         "Last,First,Wage\r\n\"Smith, Jr\",\"Ann \"\"A\"\"\",7.25\r\n",
         u',',
         "UTF-8",
         {u"Last"_s, u"First"_s, u"Wage"_s},
         {{u"Smith, Jr"_s, u"Ann \"A\""_s, u"7.25"_s}},
         {2}},
        {"semicolon with decimal commas, LF, no final line break",
         "Name;Wage\nLee;12,50\nKim;9",
         u';',
         "UTF-8",
         {u"Name"_s, u"Wage"_s},
         {{u"Lee"_s, u"12,50"_s}, {u"Kim"_s, u"9"_s}},
         {2, 3}},
        {"tab, CR line ends, a comma inside a field",
         "Name\tCity\rOrr\tSpringfield, IL\r",
         u'\t',
         "UTF-8",
         {u"Name"_s, u"City"_s},
         {{u"Orr"_s, u"Springfield, IL"_s}},
         {2}},
        {"UTF-8 with its mark; a heading's blanks trimmed",
         "\xEF\xBB\xBF Name ,City\nM\xC3\xBCller,K\xC3\xB6ln\n",
         u',',
         "UTF-8",
         {u"Name"_s, u"City"_s},
         {{u"Müller"_s, u"Köln"_s}},
         {2}},
        {"Windows-1252 (no valid UTF-8)",
         "Name;Wage\nM\xFCller;\x80 9\n",
         u';',
         "Windows-1252",
         {u"Name"_s, u"Wage"_s},
         {{u"Müller"_s, u"€ 9"_s}},
         {2}},
        {"UTF-16 with its mark, as the Unicode text of a spreadsheet",
         QByteArray("\xFF\xFEN\0a\0m\0e\0\n\0A\0n\0n\0", 18),
         u',',
         "UTF-16",
         {u"Name"_s},
         {{u"Ann"_s}},
         {2}},
        {"a line break inside quotes stays in its field; blank rows are skipped but counted",
         "Name,Address\n\n\"Ann\",\"1 Main St\nApt 2\"\n,,\nBo,\n",
         u',',
         "UTF-8",
         {u"Name"_s, u"Address"_s},
         {{u"Ann"_s, u"1 Main St\nApt 2"_s}, {u"Bo"_s, QString()}},
         {3, 5}},
        {"the delimiter of the heading wins over those in the rows; quotes hide one",
         "\"a;b\",c\nx;y,z\n",
         u',',
         "UTF-8",
         {u"a;b"_s, u"c"_s},
         {{u"x;y"_s, u"z"_s}},
         {2}},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<CsvTable> read = ParseCsv(c.bytes);
        ASSERT_TRUE(read) << read.error().message().toStdString();
        EXPECT_EQ(read->delimiter, c.delimiter);
        EXPECT_EQ(read->encoding, QLatin1String(c.encoding));
        EXPECT_EQ(read->header, c.header);
        EXPECT_EQ(read->rows, c.rows);
        EXPECT_EQ(read->rowNumbers, c.rowNumbers);
    }
}

TEST(CsvReader, RefusesAnOpenQuoteTooManyColumnsAndAnEmptyFile) {
    // The open quote swallows the rest of the text, so the reason has to name the row where it
    // opened, not the one where the file ends.
    const Result<CsvTable> open = ParseCsv("Name\nAnn\n\"Bo\nCy\n");
    ASSERT_FALSE(open);
    EXPECT_EQ(open.error().reason, u"The quote that opens a field in row 3 is never closed."_s);

    // 16384 commas make 16385 columns, one too many.
    const Result<CsvTable> wide = ParseCsv("Name\nAnn" + QByteArray(16384, ',') + "\n");
    ASSERT_FALSE(wide);
    EXPECT_EQ(wide.error().reason, u"Row 2 has more than 16384 columns."_s);
    // One comma fewer gives exactly 16384 columns, which is accepted although the heading has only
    // one.
    EXPECT_TRUE(ParseCsv("Name\nAnn" + QByteArray(16383, ',') + "\n"));

    // No bytes at all, a lone UTF-8 mark, and rows without any content all count as empty.
    for (const QByteArray& empty : {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\r\n,,\n")}) {
        const Result<CsvTable> read = ParseCsv(empty);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().reason, u"The file is empty."_s);
    }
}

}  // namespace
}  // namespace qv
