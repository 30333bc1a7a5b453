#pragma once

#include "reports/printer.h"

#include <QString>

namespace qv {

struct Context;
struct Tables;
struct LabourFigures;
class Regional;

// The face every printout asks for; the printer side stands in a face of the
// same measures where it is not installed.
inline const QString kPrintFace = QStringLiteral("Arial");
// The size of the weekly report and the employee list, which set none.
inline constexpr double kTextPrintPoints = 10;
inline constexpr double kSchedulePrintPoints = 8.25;

// The print dialog, then the printout once per copy, each copy its own print
// job (or the preview first, when asked for). The busy pointer and
// statusText show while a copy prints. A printer that fails is reported.
// True when every copy printed; false when the user cancelled the dialog,
// closed the preview unprinted or stopped the printout, or the printer failed.
bool RunPrintout(Context& ctx, Printer& printer, const QString& statusText, const PrintLayout& layout);

// The weekly report of the open week: budget, actual pay and variance, the
// week's hours and pay of every employee and the totals.
// Stops early when progress says so. With labour figures, a block of each
// day's expected sales and labour percentage follows the totals.
void LayoutWeeklyReport(
    const Tables& t, const Regional& regional, PrintTarget& target,
    const std::function<bool(int)>& progress = [](int) { return true; },
    const LabourFigures* labour = nullptr);
void PrintWeeklyReport(Context& ctx, Printer& printer);

// How the schedule printout fills its pages: row height and column width
// from the font, the employee rows that fit between the headings and the
// bottom of the page, and the pages that takes.
struct SchedulePages {
    int rowHeight = 0;
    int columnWidth = 0;
    int rowsPerPage = 1;
    int pages = 1;
};
// With the schedule's font set on target.
SchedulePages ScheduleLayoutFor(const PrintTarget& target, int employees);

// The week as a ruled table, page by page; every page repeats the headings.
// Stops early, at a page's end, when progress says so.
void LayoutSchedule(const Tables& t, const Regional& regional, PrintTarget& target,
                    const std::function<bool(int)>& progress);
void PrintSchedule(Context& ctx, Printer& printer);

void PrintSetup(Printer& printer);

// Week hours as the printouts show them: the plain number of the regional
// settings with a blank where a minus sign would stand.
QString PrintedHours(const Regional& regional, float hours);

}  // namespace qv
