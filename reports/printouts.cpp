/*
 * Lays out the weekly report and the schedule grid and runs them through the print dialog, an
 * optional preview and one job per copy. PrintWeeklyReport and PrintSchedule hand their layout as
 * a function to RunPrintout, which may call it several times, so a layout has to draw everything
 * afresh on each call. Layouts read the open week's tables, draw on a PrintTarget and stop as soon
 * as progress returns false. The report runs line by line through LinePrinter, while the grid
 * computes its coordinates from the sizes ScheduleLayoutFor measures.
 */
#include "reports/printouts.h"

#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/status_panel.h"
#include "reports/line_printer.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/sales.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {

namespace {

const QString kFiveBlanks = QStringLiteral("     ");
// The printed mark of a day the employee is not available (the grid's has
// two blanks fewer).
const QString kPrintedUnavailable = QStringLiteral("          **");
// Its width in the current font sets the width of a grid column, so a longer or shorter sample
// rescales the whole grid.
const QString kSample = QStringLiteral("123456789012");

// The eighth heading belongs to the hours column; loops over days stop at seven.
const std::array<QString, 8> kDayHeadings{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                          QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                          QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                          QStringLiteral("Saturday"), QStringLiteral("Hours")};

// Tab positions shared by the employee list and the labour block, so hours and pay line up down
// the page.
constexpr int kHoursColumn = 40;
constexpr int kPayColumn = 50;

// A department number outside the table prints as an empty name, and DeptBudget treats it as a
// budget of 0.
QString DeptName(const Tables& t, int d) {
    return d >= 0 && static_cast<size_t>(d) < t.DeptNames.size() ? t.DeptNames[static_cast<size_t>(d)]
                                                                 : QString();
}

double DeptBudget(const Tables& t, int d) {
    return d >= 0 && static_cast<size_t>(d) < t.DeptBudgets.size() ? t.DeptBudgets[static_cast<size_t>(d)]
                                                                   : 0.0;
}

// The week's rows that every table of the week holds.
int WeekRows(const Tables& t) {
    // The smallest size wins, so an index below the result is valid in each of these tables. A
    // negative count is raised to 0 before the cast, which would otherwise make it huge.
    return static_cast<int>(std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(),
                                      t.EmpHours.size(), t.Sched.size(), t.AvailFlag.size()}));
}

// Rounds to the nearest twip, so positions computed from fractions such as 1.5 columns do not all
// lean to one side.
int Twips(double v) {
    return static_cast<int>(std::lround(v));
}

constexpr int kSalesColumn = 25;

// Expected sales, pay and labour percentage by day and for the week, then the
// target and whether the week is above it.
void LayoutLabourBlock(const Tables& t, const Regional& regional, const LabourFigures& f, LinePrinter& p) {
    // One line of four cells. The headings, the days and the week all go through it and so share
    // the same columns.
    const auto row = [&](const QString& what, const QString& sales, const QString& pay,
                         const QString& percent) {
        p.tab(1);
        p.print(what);
        p.tab(kSalesColumn);
        p.print(sales);
        p.tab(kHoursColumn);
        p.print(pay);
        p.tab(kPayColumn);
        p.print(percent);
        p.endLine();
    };
    p.endLine();
    p.endLine();
    p.setFont(kPrintFace, kTextPrintPoints, true);
    p.print(QStringLiteral("Labour against expected sales"));
    p.endLine();
    p.setFont(kPrintFace, kTextPrintPoints, false);
    p.endLine();
    row(QStringLiteral("Day"), QStringLiteral("Sales"), QStringLiteral("Pay"), QStringLiteral("Labour %"));
    p.endLine();
    for (size_t d = 0; d < 7; ++d) {
        // A day without known sales says so in words, as a zero would read as a day that sold
        // nothing; its pay prints all the same.
        const std::optional<double>& sales = f.sales[d];
        row(kDayHeadings[d], sales ? regional.money(*sales) : QStringLiteral("not known"),
            regional.money(f.dayPay[d]), LabourPercentText(f.dayPercent[d], regional));
    }
    p.endLine();
    // The week compares the days whose sales are known, with their pay.
    row(QStringLiteral("WEEK"), f.weekPercent ? regional.money(f.comparedSales) : QStringLiteral("not known"),
        regional.money(f.weekPercent ? f.comparedPay : t.WeekPay),
        LabourPercentText(f.weekPercent, regional));
    p.endLine();
    p.tab(1);
    p.print(QStringLiteral("Target: ") +
            (f.target ? LabourPercentText(f.target, regional) : QStringLiteral("none")) +
            (f.weekOver() ? kFiveBlanks + QStringLiteral("Above the target") : QString()));
    p.endLine();
}

}  // namespace

// The blank in front of a number that is not negative holds the place of a minus sign: 37.5 prints
// as " 37.5" and -2 as "-2".
QString PrintedHours(const Regional& regional, float hours) {
    const QString text = regional.plainNumber(hours);
    return hours < 0 ? text : QLatin1Char(' ') + text;
}

// True when all copies were drawn and taken by the printer. A cancelled dialog or a declined
// preview returns false before a job is started, and finish is not called then.
bool RunPrintout(Context& ctx, Printer& printer, const QString& statusText, const PrintLayout& layout) {
    const std::optional<PrintChoice> choice = printer.printDialog();
    if (!choice)
        return false;
    if (choice->preview && !printer.preview(layout))
        return false;

    const int copies = std::max(1, choice->copies);
    bool stopped = false;
    Status failed;
    // Each copy is a job of its own; a stop or a failed job keeps the remaining copies from
    // starting.
    for (int copy = 0; copy < copies && !stopped && failed.ok(); ++copy) {
        ctx.status.setBusy(true);
        ctx.status.setText(statusText);
        PrintTarget& target = printer.target();
        layout(target, [&](int percent) {
            // Turns the share of one copy into the share of all: the second of two copies at 50
            // percent gives (100 + 50) / 2 = 75. stopped is never cleared, so the layout keeps
            // getting false once the user has asked to stop.
            if (!printer.progress((copy * 100 + std::clamp(percent, 0, 100)) / copies))
                stopped = true;
            return !stopped;
        });
        // A stopped job is aborted instead of ended, since endDoc would send it as if it were
        // complete.
        if (stopped)
            printer.abortDoc();
        else
            failed = target.endDoc();
        ctx.status.setText(QStringLiteral("Ready"));
        ctx.status.setBusy(false);
    }
    // Called after a stop or a failure too, as the printing has begun. If both the job and this
    // step fail, the job's error is the one shown.
    const Status finished = printer.finish();
    // A printer that took nothing is said so, never passed over as printed.
    if (!failed.ok())
        ShowError(ctx.prompts, failed.error());
    else if (!finished.ok())
        ShowError(ctx.prompts, finished.error());
    return !stopped && failed.ok() && finished.ok();
}

// A null labour leaves the labour block out. The headline takes pay from t.WeekPay, while the
// totals line adds up the rows as they are printed.
void LayoutWeeklyReport(const Tables& t, const Regional& regional, PrintTarget& target,
                        const std::function<bool(int)>& progress, const LabourFigures* labour) {
    LinePrinter p(target);
    const double budget = DeptBudget(t, t.SchedDept);
    p.setFont(kPrintFace, kTextPrintPoints, true);
    p.print(QStringLiteral("Dept: ") + DeptName(t, t.SchedDept) + kFiveBlanks +
            QStringLiteral("Week Beginning: ") + t.WeekStart);
    p.endLine();
    p.endLine();
    // The variance is pay less budget, so it is positive when the week costs more: 1100 against
    // 1000 shows 100.
    p.print(QStringLiteral("Budget: ") + regional.money(budget) + kFiveBlanks + QStringLiteral("Actual: ") +
            regional.money(t.WeekPay) + kFiveBlanks + QStringLiteral("Variance: ") +
            regional.money(t.WeekPay - budget));
    p.endLine();
    p.setFont(kPrintFace, kTextPrintPoints, false);
    p.endLine();
    p.endLine();
    p.tab(1);
    p.print(QStringLiteral("Employee"));
    p.tab(kHoursColumn);
    p.print(QStringLiteral("Hours"));
    p.tab(kPayColumn);
    p.print(QStringLiteral("Total $"));
    p.endLine();
    p.endLine();

    double totalHours = 0;
    double totalPay = 0;
    const int n = WeekRows(t);
    for (int e = 0; e < n; ++e) {
        const EmployeeRecord& emp = t.SchedEmp[static_cast<size_t>(e)];
        const float hours = t.EmpHours[static_cast<size_t>(e)];
        const double pay = Pay(hours, emp);
        p.tab(1);
        p.print(GridName(emp, t.SchedDept));
        p.tab(kHoursColumn);
        p.print(PrintedHours(regional, hours));
        p.tab(kPayColumn);
        p.print(regional.money(pay));
        p.endLine();
        totalHours += hours;
        // With 600 rows this reports 42 after row 256 and 85 after row 512; a shorter list than
        // 256 rows reports nothing. A stop leaves before the totals, so no sum of part of the rows
        // is printed.
        totalPay += pay;
        // A progress step every few hundred rows keeps a long report cancellable.
        if (e % 256 == 255 && !progress((e + 1) * 100 / n))
            return;
    }
    p.endLine();
    p.tab(1);
    p.print(QStringLiteral("TOTALS"));
    p.tab(kHoursColumn);
    p.print(PrintedHours(regional, static_cast<float>(totalHours)));
    p.tab(kPayColumn);
    p.print(regional.money(totalPay));
    p.endLine();
    if (labour)
        LayoutLabourBlock(t, regional, *labour, p);
}

// The labour figures are worked out inside the layout, so the pointer passed on stays valid for
// the call, and a preview and each copy get figures of their own.
void PrintWeeklyReport(Context& ctx, Printer& printer) {
    RunPrintout(ctx, printer, QStringLiteral("Printing Weekly Report..."),
                [&ctx](PrintTarget& target, const std::function<bool(int)>& progress) {
                    // Only a week that has sales or a target to compare with
                    // gets the block.
                    const LabourFigures labour = OpenWeekLabour(ctx);
                    const bool compared =
                        labour.target || std::any_of(labour.sales.begin(), labour.sales.end(),
                                                     [](const auto& s) { return s.has_value(); });
                    LayoutWeeklyReport(ctx.t, ctx.regional, target, progress, compared ? &labour : nullptr);
                });
}

// The target's font must be set beforehand, because both sizes are measured in the current one.
SchedulePages ScheduleLayoutFor(const PrintTarget& target, int employees) {
    SchedulePages s;
    // The 100 twips leave room around the text. At least 1 keeps the division for rowsPerPage from
    // dividing by zero.
    s.rowHeight = std::max(1, target.textHeight(kSample) + 100);
    s.columnWidth = target.textWidth(kSample) + 100;
    // The last thing on a page is the rule below its last row, at
    // 201 + (rows + 3) x R; it must stay inside the printable area. A page
    // too small for that still takes one row, so that every employee prints.
    s.rowsPerPage = std::max(1, (target.pageHeight() - 202) / s.rowHeight - 3);
    // Rounds up: 48 employees at 47 a page need (48 + 46) / 47 = 2 pages. A week without employees
    // still gets one page with its headings.
    s.pages = std::max(1, (std::max(employees, 0) + s.rowsPerPage - 1) / s.rowsPerPage);
    return s;
}

void LayoutSchedule(const Tables& t, const Regional& regional, PrintTarget& target,
                    const std::function<bool(int)>& progress) {
    // Comes before ScheduleLayoutFor so that the grid is sized for the bold face.
    target.setFont(kPrintFace, kSchedulePrintPoints, true);
    const int n = WeekRows(t);
    const SchedulePages s = ScheduleLayoutFor(target, n);
    const double R = s.rowHeight;
    const double W = s.columnWidth;
    const int width = target.pageWidth();
    const QString dept = DeptName(t, t.SchedDept).toUpper();
    const QDate first = WeekStartDate(t.WeekStart);
    std::array<QString, 7> dates;
    for (int d = 0; d < 7; ++d)
        dates[static_cast<size_t>(d)] = first.isValid() ? regional.shortDate(first.addDays(d)) : QString();
    // The name column is one and a half columns wide and the text sits 50 twips inside its cell.
    // With W at 1000 Sunday starts at 1550 and the hours heading, day 7, at 8550.
    auto dayX = [&](int d) { return Twips(50 + 1.5 * W + d * W); };
    // Three row heights are taken by the lines above the first employee. With R at 300 its text is
    // at 1150, 49 twips below the rule at 1101.
    auto rowY = [&](int m) { return Twips(250 + 3 * R + m * R); };

    for (int page = 0; page < s.pages; ++page) {
        const int from = page * s.rowsPerPage;
        const int to = std::min(from + s.rowsPerPage, n);
        const int rows = std::max(0, to - from);
        // Called between pages and not after the last, so the job does not end with a blank sheet.
        if (page > 0)
            target.newPage();
        // Set again on each page, because the body of the page before left the regular face on.
        target.setFont(kPrintFace, kSchedulePrintPoints, true);
        target.drawText(50, 200, QStringLiteral("Employee"));
        for (int k = 0; k < 8; ++k)
            target.drawText(dayX(k), 200, kDayHeadings[static_cast<size_t>(k)]);
        target.drawText(50, Twips(200 + R), dept);
        for (int d = 0; d < 7; ++d)
            target.drawText(dayX(d), Twips(200 + R), dates[static_cast<size_t>(d)]);
        target.setFont(kPrintFace, kSchedulePrintPoints, false);

        for (int m = 0; m < rows; ++m)
            target.drawText(
                Twips(8.5 * W), rowY(m),
                PrintedHours(regional, t.EmpHours[static_cast<size_t>(from) + static_cast<size_t>(m)]));
        // Three more rows than employees, and one more rule than rows: two employees give six
        // rules, the last one below the second employee.
        for (int j = 0; j <= rows + 3; ++j) {
            const int y = Twips(201 + j * R);
            target.drawLine(0, y, width, y);
        }
        const int bottom = Twips(100 + (rows + 3.5) * R);
        target.drawLine(0, 200, 0, bottom);
        // Runs on to the page's right edge, so the grid can have more columns than headings. A
        // width of 0 or less would never get there, which is why it ends the loop as well.
        for (int k = 0;; ++k) {
            const int x = Twips((1.5 + k) * W);
            if (x > width || W <= 0)
                break;
            target.drawLine(x, 200, x, bottom);
        }
        for (int m = 0; m < rows; ++m) {
            const size_t e = static_cast<size_t>(from) + static_cast<size_t>(m);
            const int y = rowY(m);
            target.drawText(51, y, GridName(t.SchedEmp[e], t.SchedDept));
            for (int d = 0; d < 7; ++d) {
                const ShiftCell& cell = t.Sched[e][static_cast<size_t>(d)];
                // A shift takes precedence over the mark for not available; a day with neither
                // stays blank.
                if (cell.flag != 0)
                    target.drawText(dayX(d), y, ShiftText(t.TimeLabel, cell.start, cell.end));
                else if (t.AvailFlag[e][static_cast<size_t>(d)] == 0)
                    target.drawText(dayX(d), y, kPrintedUnavailable);
            }
        }
        // Asked once a page, so a stop takes effect after a whole page has been drawn.
        if (!progress((page + 1) * 100 / s.pages))
            return;
    }
}

void PrintSchedule(Context& ctx, Printer& printer) {
    RunPrintout(ctx, printer, QStringLiteral("Printing Schedule..."),
                [&ctx](PrintTarget& target, const std::function<bool(int)>& progress) {
                    LayoutSchedule(ctx.t, ctx.regional, target, progress);
                });
}

void PrintSetup(Printer& printer) {
    printer.printSetup();
}

}  // namespace qv
