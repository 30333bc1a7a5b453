#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

// A CSV file as spreadsheets write it: its heading row and the rows below.
struct CsvTable {
    QStringList header;
    std::vector<QStringList> rows;
    // The spreadsheet's row number of each row (the heading is row 1;
    // blank rows are skipped but counted).
    std::vector<int> rowNumbers;
    QChar delimiter = u',';
    QString encoding;  // "UTF-8", "UTF-16" or "Windows-1252"
};

// The most a CSV file may hold before it is refused unread: far more than
// the employee file's 32,767 records could come from.
inline constexpr qint64 kMaxCsvBytes = 64LL * 1024 * 1024;
// The columns of a spreadsheet's widest sheet.
inline constexpr qsizetype kMaxCsvColumns = 16384;

// The text of a CSV file: UTF-8 with or without its byte-order mark, UTF-16
// with one, and anything that is no valid UTF-8 read as Windows-1252.
QString DecodeCsvBytes(const QByteArray& bytes, QString* encoding = nullptr);

// Parses text: the delimiter (comma, semicolon or tab) is the one the
// heading row uses most outside quotes; fields may be quoted, with doubled
// quotes inside and line breaks kept; CRLF, LF and CR end a row. Rows that
// hold nothing are skipped. A quote that is never closed is an error naming
// the row it opens in.
Result<CsvTable> ParseCsvText(const QString& text);
Result<CsvTable> ParseCsv(const QByteArray& bytes);
// Reads and parses path; errors name the file.
Result<CsvTable> ReadCsvFile(const QString& path);

}  // namespace qv
