#pragma once

#include "model/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qv {

class ScheduleGrid;
struct Context;
struct Tables;

// The grid's texts as the schedule window shows them, without the blanks
// that pad them: every row up to the last that holds a text, every column up
// to the last that holds one.
std::vector<QStringList> GridRows(const ScheduleGrid& grid);

// The summary line: "Payroll:  Budget: ...  Actual: ...  Variance: ...".
QString SummaryLine(const ScheduleGrid& grid);

// The grid as a plain text table with aligned columns, then the summary line.
QString WeekAsText(const ScheduleGrid& grid);

// The grid as CSV (RFC 4180: CRLF, fields quoted where they must be), then a
// blank line and the summary as label, value pairs, made to be opened in a
// spreadsheet: hours, wages and pay are plain numbers from the week's tables
// (a dot for the decimal sign in every locale, no currency sign, no group
// separators), a day the employee is not available for is an empty cell and
// named in the last column, "Not Available", and no text cell holds a
// control character or starts as a formula would (=, +, -, @): those get a
// leading apostrophe.
QString WeekAsCsv(const Tables& t, const ScheduleGrid& grid);
// The cells of that CSV, for the other exports that write one: a safe text
// cell, an amount with two decimals, a row of cells quoted where they must
// be, with its CRLF.
QString CsvTextCell(const QString& text);
QString CsvMoneyCell(double amount);
QString CsvRow(const QStringList& fields);

// Writes it; the number of employees written.
Result<int> WriteWeekCsv(const Tables& t, const ScheduleGrid& grid, const QString& path);
// "Exported 3 employees to /home/ann/week.csv"
QString CsvExportedText(int employees, const QString& path);

// What the calendar export wrote.
struct CalendarFiles {
    int files = 0;
    int events = 0;
};

// One iCalendar file per employee of the open week, named by the employee's
// id and name, with an event for each scheduled shift: the week's dates and
// the shift times in timeZoneId (an IANA name such as "Europe/Berlin"; times
// are floating local times when the zone is unknown). Each event's UID
// follows from the week, the employee and the day, so that importing a
// changed week replaces its events instead of adding them twice.
Result<CalendarFiles> WriteWeekCalendars(const Tables& t, const QString& folder, const QString& timeZoneId);

// One employee's calendar of the week, as WriteWeekCalendars writes it.
struct EmployeeCalendar {
    size_t row = 0;    // in SchedEmp
    QString fileName;  // CalendarFileName, made unique within the week
    QByteArray bytes;
    int events = 0;
};
// Hands each employee's calendar to take in schedule order, one at a time,
// and stops at the first that take refuses.
Status ForEachWeekCalendar(const Tables& t, const QString& timeZoneId,
                           const std::function<Status(const EmployeeCalendar&)>& take);

// File > Export to CSV and Export to iCalendar: the file or folder asked
// for, then written; what was written, or why not, is said in a message.
void ExportWeekCsv(Context& ctx);
void ExportWeekCalendars(Context& ctx);

// The file name the calendar of an employee gets: "<id>-<Last>-<First>.ics"
// with anything but letters and digits replaced, so that no stored name can
// reach outside the folder.
QString CalendarFileName(int empId, const QString& lastName, const QString& firstName);

}  // namespace qv
