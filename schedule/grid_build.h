#pragma once

namespace qv {

struct Context;

// The routines that build a week into the schedule grid. They write cells
// only; callers run them in the order of a full build.
void ClearGrid(Context& ctx);
void ShowRowLabels(Context& ctx);
void ShowWeekDates(Context& ctx);
void ShowEmployeeNames(Context& ctx);
void MarkUnavailableDays(Context& ctx);
void ShowRequirements(Context& ctx);
void ShowEmployeeTerms(Context& ctx);
// Makes the grid SchedEmpCount + 10 rows long (never shorter than it is).
void SizeGridForWeek(Context& ctx);

// The edit commands, on the grid's current cell.
void CopyShift(Context& ctx);
void CutShift(Context& ctx);
void PasteShift(Context& ctx);
void DeleteShift(Context& ctx);
// A click on the grid: enables or disables Cut, Copy and Delete.
void GridClick(Context& ctx);

// True for a day cell of an employee row.
bool IsEmployeeDayCell(const Context& ctx, int row, int col);

}  // namespace qv
