#pragma once

#include "model/employee_record.h"

#include <QChar>
#include <QString>

namespace qv {

struct Context;
struct Tables;
class ScheduleGrid;

// Shift length in hours: (end - start) * 0.5; negative when end is before start.
double ShiftLength(int startSlot, int endSlot);

// Hourly: hours x wage, time and a half above 40 hours. Others: the wage for
// any week with hours above 0.
double Pay(double hours, const EmployeeRecord& e);

// Pay of every employee and WeekPay; writes the hours and pay columns (only
// of rows whose figures changed), the summary line and the coverage row.
void RecalcTotals(Context& ctx);

// Coverage row text of a day: " 3 / 2 / 1"; while MarkShortCoverage is set,
// each count below its requirement is followed by the mark. RecalcTotals
// clears the flag once it wrote the row.
inline constexpr QChar kShortMark = QLatin1Char('!');
QString CoverageText(const Tables& t, int day);
// A coverage cell whose text shows a shift short of its requirement.
bool IsShortCoverageCell(const ScheduleGrid& grid, int row, int col);
// Some coverage cell shows the mark.
bool CoverageMarked(const ScheduleGrid& grid);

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
