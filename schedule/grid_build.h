#pragma once

#include <QDate>
#include <QString>

#include <span>

namespace qv {

struct Context;

// Row 0 of the grid: "Employee", the seven day names, "Hours" ... "Sched
// Type"; column 14 has no heading. The window writes it once at load.
void ShowHeadings(Context& ctx);
// The heading of a column ("Sunday" for column 1); empty outside the grid.
QString GridHeading(int col);
// The column table of the window: width in twips (0 for the control's
// default) and whether the column is right-aligned.
int GridColumnWidth(int col);
bool GridColumnRightAligned(int col);

// WeekStart as a date: month/day/year, blanks anywhere ignored; a two-digit
// year 00..49 is 2000..2049, 50..99 is 1950..1999. Invalid when unreadable.
QDate WeekStartDate(const QString& weekStart);

// The routines that build a week into the schedule grid. They write cells
// only; callers run them in the order of a full build.
void ClearGrid(Context& ctx);
void ShowRowLabels(Context& ctx);
void ShowWeekDates(Context& ctx);
void ShowEmployeeNames(Context& ctx);
// Each "**" carries its reason as the cell's note.
void MarkUnavailableDays(Context& ctx);
// The days of row e without a shift, from the week's availability: "**"
// where the employee is not available, empty where he is.
void ShowAvailability(Context& ctx, int e);
void ShowAvailability(Context& ctx, std::span<const int> rows);
// The reasons of the "**" texts of row e, after its texts were put back.
void NoteUnavailableDays(Context& ctx, int e);
// The times of every shift of the week's rows.
void ShowShifts(Context& ctx);
void ShowRequirements(Context& ctx);
void ShowEmployeeTerms(Context& ctx);
// Makes the grid SchedEmpCount + 10 rows long (never shorter than it is).
void SizeGridForWeek(Context& ctx);

// The edit commands, on the grid's current cell.
void CopyShift(Context& ctx);
void CutShift(Context& ctx);
void PasteShift(Context& ctx);
void DeleteShift(Context& ctx);
// Cut, Copy, Paste and Delete after the current cell moved, however it was
// reached, or changed: each is enabled where it would do something. Cut,
// Copy and Delete need a shift in an employee's day cell, Paste such a cell
// and a shift copied or cut before.
void UpdateEditCommands(Context& ctx);
// A click on the grid (or the space bar): the same.
void GridClick(Context& ctx);
// After a week is shown: enables the week's commands; the edit commands
// follow the current cell, which the build left on no day cell.
void EnableScheduleCommands(Context& ctx);

// True for a day cell of an employee row.
bool IsEmployeeDayCell(const Context& ctx, int row, int col);

}  // namespace qv
