#pragma once

#include "model/employee_record.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace qv {

struct Context;
struct Tables;
class Regional;
class ScheduleGrid;

// Shift length in hours: (end - start) * 0.5; negative when end is before start.
double ShiftLength(int startSlot, int endSlot);

// Hourly: hours x wage, time and a half above 40 hours. Others: the wage for
// any week with hours above 0.
double Pay(double hours, const EmployeeRecord& e);

// Pay of every employee and WeekPay; writes the hours and pay columns (only
// of rows whose figures changed) with their overtime marks, the summary line
// with its over-budget mark and the coverage row. While MarkShortCoverage is
// set, the status panel sums up what is short, from the week as it is now.
// Every change of the week ends here, so none of them leaves a figure stale.
void RecalcTotals(Context& ctx);

// The weekly payroll budget of the schedule department; 0 without one.
double WeekBudget(const Tables& t);
// Heads asked for shift k (day x 3 + shift) of ShiftReq: automatic
// scheduling gives shifts while the count is below the requirement, so
// "2.5" asks for 3.
int RequiredHeads(const Tables& t, std::size_t k);

// What is still short: the heads unfilled, on which days and shifts, and
// the week's pay (the summary line's Actual) against the budget.
QString ShortageSummary(const Tables& t, const Regional& regional);

// Hours above which a week is overtime (time and a half for hourly pay).
inline constexpr double kOvertimeHours = 40;
// "Overtime: 44.5 hours, 4.5 over 40"; empty for 40 hours or less.
QString OvertimeNote(double hours, const Regional& regional);
// "Over budget by $250.00"; empty at or under the budget.
QString OverBudgetNote(double pay, double budget, const Regional& regional);
// The week's warnings, one line each: over budget, then every employee in
// overtime in row order.
QStringList WeekWarnings(const Tables& t, const Regional& regional);

// Coverage row text of a day: " 3 / 2 / 1"; while MarkShortCoverage is set,
// each count below its requirement is followed by the mark.
inline constexpr QChar kShortMark = QLatin1Char('!');
QString CoverageText(const Tables& t, int day);
// A coverage cell whose text shows a shift short of its requirement.
bool IsShortCoverageCell(const ScheduleGrid& grid, int row, int col);

// Adds every counted cell of Sched into Coverage (the caller zeroes it).
void RecountCoverage(Tables& t);

// ShiftStart/ShiftEnd/ShiftSpare := the shift times of day.
void LoadDayShiftTimes(Tables& t, int day);

// The shift (1 to 3) that a shift starting at startSlot on day counts for,
// or 0: the last shift that fits.
int FitShift(Tables& t, int day, int startSlot);

// Coverage maintenance: giving cell (e, d) a shift / taking it away, with its
// hours. Both leave Coverage alone for shift number 0.
void AddShift(Tables& t, int e, int d, int startSlot, int endSlot, int shift);
void RemoveShift(Tables& t, int e, int d);

}  // namespace qv
