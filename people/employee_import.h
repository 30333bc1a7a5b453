#pragma once

#include "model/employee_record.h"
#include "model/result.h"
#include "people/csv_reader.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace qv {

struct Context;
struct Tables;

// The employee fields an imported column can fill: the data sheet's and its
// scheduling options'.
enum class ImportField {
    LastName,
    FirstName,
    MiddleInitial,
    SocialSecurity,
    Address,
    IdNumber,
    City,
    State,
    Zip,
    Phone,
    BirthDate,
    HireDate,
    Wage,
    EmployeeType,
    PayType,
    Department,
    AutoSchedule,
    MinWeekHours,
    MaxWeekHours,
    MinDayHours,
    MaxDayHours,
    MaxDays,
    // The permanent availability of each day, Sunday (day 0) to Saturday:
    // "9:00a-5:00p", "09:00-17:00", "9am-5pm", or "off".
    SundayAvail,
    MondayAvail,
    TuesdayAvail,
    WednesdayAvail,
    ThursdayAvail,
    FridayAvail,
    SaturdayAvail,
};
inline constexpr int kImportFields = 29;

// The field's name as the data sheet captions it ("Last Name"), and the
// short key the command line maps it by ("last").
QString ImportFieldName(ImportField field);
QString ImportFieldKey(ImportField field);
std::optional<ImportField> ImportFieldOfKey(const QString& key);

// Which column of the file fills each field: -1 for none, and the field
// takes the Employee Defaults (a blank cell does too).
struct ImportMapping {
    std::array<int, kImportFields> column;
    ImportMapping() { column.fill(-1); }
    int& operator[](ImportField f) { return column[static_cast<size_t>(f)]; }
    int operator[](ImportField f) const { return column[static_cast<size_t>(f)]; }
};

// The mapping the headings suggest: a heading matches a field when it reads
// as one of the field's usual names, without regard to case, blanks and
// punctuation ("Last Name", "surname", "SSN", "Pay Rate" ...). A column fills
// one field at most.
ImportMapping GuessMapping(const QStringList& header);

// Applies "key=Heading" pairs over mapping (the heading's text, or its
// column number from 1). An error names the pair that does not fit.
Status ApplyMappingText(const QStringList& header, const QString& pairs, ImportMapping& mapping);

// A problem of one row: its spreadsheet row number, the heading of the
// column (empty for the row as a whole) and why.
struct ImportProblem {
    int row = 0;
    QString column;
    QString reason;
    int columnIndex = -1;  // from 0; -1 for the row as a whole
    // "Row 4, Wage: "12,x" is no number."
    QString text() const;
};

// Every row checked against the tables: the records of the rows that are
// right (ids not yet given), in file order, and the problems of the others.
struct ImportCheck {
    std::vector<EmployeeRecord> records;
    std::vector<int> goodRows;            // the spreadsheet row of each record
    std::vector<ImportProblem> problems;  // the first kListedImportProblems
    int unlistedProblems = 0;             // and how many more there are
    int badRows = 0;
};
inline constexpr int kListedImportProblems = 1000;

ImportCheck CheckImport(const Tables& t, const CsvTable& csv, const ImportMapping& mapping);

// A new employee's record as Add starts it: the Employee Defaults, every day
// unavailable from 9:00a to 5:00p, automatic scheduling on.
EmployeeRecord DefaultEmployee(const Tables& t);

// Writes the good records of check as new employees in one commit of the
// employee file, its count and the last id (under the data folder's lock,
// refused when another program changed the employees since the table was
// read); then the table and the open week take them in, as Add does. Nothing
// is written when check has problems unless skipWrong. The number written.
Result<int> ImportEmployees(Context& ctx, const ImportCheck& check, bool skipWrong);

// "Imported 40 employees." with the skipped rows.
QString ImportedText(int imported, int skipped);

// The first rows as the mapping gives them: the fields it fills (in field
// order) and each row's cells of those fields.
struct ImportPreview {
    std::vector<ImportField> fields;
    std::vector<QStringList> rows;
};
ImportPreview PreviewImport(const CsvTable& csv, const ImportMapping& mapping, int rows);

// Import...: the CSV file asked for and read; nothing when cancelled, or
// when it cannot be read (which is said). path gets the file's name.
std::optional<CsvTable> AskImportFile(Context& ctx, QString* path = nullptr);
// The import window's Import: refused in words while rows are wrong and
// not skipped; then written, and what was written said. True when written.
bool ImportCommand(Context& ctx, const ImportCheck& check, bool skipWrong);

}  // namespace qv
