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

QString DeptName(const Tables& t) {
    const int d = t.SchedDept;
    return d >= 0 && static_cast<size_t>(d) < t.DeptNames.size() ? t.DeptNames[static_cast<size_t>(d)]
                                                                 : QString();
}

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
    shift = std::max({shift, target.textWidth(QStringLiteral("12:00p-12:00p")), target.textWidth(kOff)});
    c.rowHeight = target.textHeight(QStringLiteral("Sunday")) + 2 * kRowPad;
    c.date = day + kGap;
    c.shift = c.date + date + kGap;
    c.hours = c.shift + shift + kGap;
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
    const int pages = std::max<int>(1, static_cast<int>(weeks.size()));

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            target.newPage();
        const StaffWeek* w = weeks.empty() ? nullptr : &weeks[static_cast<size_t>(page)];
        int y = 0;
        target.setFont(kPrintFace, kNamePoints, true);
        if (w) {
            target.drawText(0, y, w->name);
            y += target.textHeight(w->name) + kRowPad;
        }
        target.setFont(kPrintFace, kTablePoints, false);
        target.drawText(0, y, week);
        y += target.textHeight(week) + 2 * kGap;
        if (!w)
            break;

        target.setFont(kPrintFace, kTablePoints, true);
        target.drawText(0, y + kRowPad, QStringLiteral("Day"));
        target.drawText(col.date, y + kRowPad, QStringLiteral("Date"));
        target.drawText(col.shift, y + kRowPad, QStringLiteral("Shift"));
        target.drawText(col.hours, y + kRowPad, QStringLiteral("Hours"));
        y += col.rowHeight;
        target.drawLine(0, y, col.right, y);
        target.setFont(kPrintFace, kTablePoints, false);
        for (size_t d = 0; d < 7; ++d) {
            const bool works = !w->shifts[d].isEmpty();
            target.drawText(0, y + kRowPad, StaffDayNames()[d]);
            target.drawText(col.date, y + kRowPad, dates[d]);
            target.drawText(col.shift, y + kRowPad, works ? w->shifts[d] : kOff);
            if (works)
                target.drawText(col.hours, y + kRowPad, PrintedHours(regional, w->hours[d]).trimmed());
            y += col.rowHeight;
            target.drawLine(0, y, col.right, y);
        }
        target.setFont(kPrintFace, kTablePoints, true);
        target.drawText(col.shift, y + kRowPad, QStringLiteral("Week Hours"));
        target.drawText(col.hours, y + kRowPad, PrintedHours(regional, w->weekHours).trimmed());
        // A progress step every few dozen pages keeps a long printout cancellable.
        if (page % 64 == 63 && !progress((page + 1) * 100 / pages))
            return;
    }
    progress(100);
}

void PrintEmployeeSchedules(Context& ctx, Printer& printer) {
    RunPrintout(ctx, printer, QStringLiteral("Printing Employee Schedules..."),
                [&ctx](PrintTarget& target, const std::function<bool(int)>& progress) {
                    LayoutEmployeeSchedules(ctx.t, ctx.regional, target, progress);
                });
}

}  // namespace qv
