/*
 * Prints the staff week as one table page for each employee. StaffWeeks and StaffDates supply the
 * content, MeasureColumns fixes the column positions once, and the page loop draws every page on
 * that same grid. Text measures depend on the font set on the target at that moment, so each
 * setFont must stay ahead of the measuring and drawing that rely on it.
 */
#include "reports/employee_schedules.h"

#include "model/tables.h"
#include "program/context.h"
#include "reports/printouts.h"
#include "reports/staff_week.h"

#include <algorithm>

namespace qv {

namespace {

constexpr double kNamePoints = 20;
constexpr double kTablePoints = 14;
// The space between two columns, and above and below a row's text.
constexpr int kGap = 480;
constexpr int kRowPad = 120;

const QString kOff = QStringLiteral("Off");

// A SchedDept outside the name list gives an empty name, and the heading then shows "Dept: " with
// nothing after it.
QString DeptName(const Tables& t) {
    const int d = t.SchedDept;
    return d >= 0 && static_cast<size_t>(d) < t.DeptNames.size() ? t.DeptNames[static_cast<size_t>(d)]
                                                                 : QString();
}

// The left edges of the columns after the first, which starts at 0, then the right end of the
// rules and the height of a row.
struct Columns {
    int date = 0;
    int shift = 0;
    int hours = 0;
    int right = 0;
    int rowHeight = 0;
};

// Wide enough for the widest text each column can hold, whatever the week.
Columns MeasureColumns(PrintTarget& target, const std::array<QString, 7>& dates) {
    Columns c;
    // Headings are measured in bold because they are drawn in bold. "Week Hours" is measured for
    // the shift column, where the total row puts it, and is longer than the heading "Shift".
    target.setFont(kPrintFace, kTablePoints, true);
    int day = target.textWidth(QStringLiteral("Day"));
    int date = target.textWidth(QStringLiteral("Date"));
    int shift = target.textWidth(QStringLiteral("Week Hours"));
    const int hours = target.textWidth(QStringLiteral("Hours"));
    target.setFont(kPrintFace, kTablePoints, false);
    for (const QString& name : StaffDayNames())
        day = std::max(day, target.textWidth(name));
    for (const QString& d : dates)
        date = std::max(date, target.textWidth(d));
    // The sample shift stands in for the real ones, so the column does not change from week to
    // week.
    shift = std::max({shift, target.textWidth(QStringLiteral("12:00p-12:00p")), target.textWidth(kOff)});
    // With a text height of 320 a row is 320 + 2 * 120 = 560 high.
    c.rowHeight = target.textHeight(QStringLiteral("Sunday")) + 2 * kRowPad;
    // Each edge is the one before plus its column's width and the gap: a day width of 1000 and a
    // date width of 1200 put date at 1480 and shift at 1480 + 1200 + 480 = 3160.
    c.date = day + kGap;
    c.shift = c.date + date + kGap;
    c.hours = c.shift + shift + kGap;
    // The rules end after the hours column, but no further than the page is wide.
    c.right =
        std::min(target.pageWidth(), c.hours + std::max(hours, target.textWidth(QStringLiteral("168"))));
    return c;
}

}  // namespace

void LayoutEmployeeSchedules(const Tables& t, const Regional& regional, PrintTarget& target,
                             const std::function<bool(int)>& progress) {
    const std::vector<StaffWeek> weeks = StaffWeeks(t);
    const std::array<QString, 7> dates = StaffDates(t, regional);
    const Columns col = MeasureColumns(target, dates);
    const QString week =
        QStringLiteral("Dept: ") + DeptName(t) + QStringLiteral("     Week Beginning: ") + t.WeekStart;
    // At least one page, so that a week without employees still enters the loop and the percentage
    // never divides by 0.
    const int pages = std::max<int>(1, static_cast<int>(weeks.size()));

    // Each font is set once a page: a change of font costs a printer more
    // than the texts it draws.
    target.setFont(kPrintFace, kNamePoints, true);
    // Measured while the name font is set. With no employees there is no name above the heading,
    // so it moves to the top.
    const int weekY = weeks.empty() ? 0 : target.textHeight(weeks.front().name) + kRowPad;
    target.setFont(kPrintFace, kTablePoints, false);
    const int headY = weekY + target.textHeight(week) + 2 * kGap;
    // Row 0 holds the headings, rows 1 to 7 the days and row 8 the total. With headY 2000 and rows
    // of 560, row 8 starts at 2000 + 8 * 560 = 6480.
    auto rowY = [&](int r) { return headY + r * col.rowHeight; };

    for (int page = 0; page < pages; ++page) {
        // New pages come only between employees; the first is drawn on the page the target already
        // has.
        if (page > 0)
            target.newPage();
        if (weeks.empty()) {
            target.setFont(kPrintFace, kTablePoints, false);
            target.drawText(0, weekY, week);
            break;
        }
        const StaffWeek& w = weeks[static_cast<size_t>(page)];
        target.setFont(kPrintFace, kNamePoints, true);
        target.drawText(0, 0, w.name);

        target.setFont(kPrintFace, kTablePoints, true);
        target.drawText(0, rowY(0) + kRowPad, QStringLiteral("Day"));
        target.drawText(col.date, rowY(0) + kRowPad, QStringLiteral("Date"));
        target.drawText(col.shift, rowY(0) + kRowPad, QStringLiteral("Shift"));
        target.drawText(col.hours, rowY(0) + kRowPad, QStringLiteral("Hours"));
        // The total row is drawn ahead of the days because it shares the bold font with the
        // headings.
        target.drawText(col.shift, rowY(8) + kRowPad, QStringLiteral("Week Hours"));
        target.drawText(col.hours, rowY(8) + kRowPad, PrintedHours(regional, w.weekHours).trimmed());

        target.setFont(kPrintFace, kTablePoints, false);
        target.drawText(0, weekY, week);
        for (size_t d = 0; d < 7; ++d) {
            const int y = rowY(static_cast<int>(d) + 1) + kRowPad;
            // An empty shift text means a day off: the row shows "Off" and its hours stay blank.
            const bool works = !w.shifts[d].isEmpty();
            target.drawText(0, y, StaffDayNames()[d]);
            target.drawText(col.date, y, dates[d]);
            target.drawText(col.shift, y, works ? w.shifts[d] : kOff);
            if (works)
                target.drawText(col.hours, y, PrintedHours(regional, w.hours[d]).trimmed());
        }
        // Each rule lies on the top edge of its row, from below the headings to above the total.
        for (int r = 1; r <= 8; ++r)
            target.drawLine(0, rowY(r), col.right, rowY(r));
        // A progress step every few dozen pages keeps a long printout cancellable.
        if (page % 64 == 63 && !progress((page + 1) * 100 / pages))
            return;
    }
    // The answer is ignored, since nothing is left to stop.
    progress(100);
}

void PrintEmployeeSchedules(Context& ctx, Printer& printer) {
    RunPrintout(ctx, printer, QStringLiteral("Printing Employee Schedules..."),
                [&ctx](PrintTarget& target, const std::function<bool(int)>& progress) {
                    LayoutEmployeeSchedules(ctx.t, ctx.regional, target, progress);
                });
}

}  // namespace qv
