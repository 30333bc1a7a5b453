#include "reports/printouts.h"

#include "model/format.h"
#include "model/tables.h"
#include "schedule/sales.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qv {
namespace {

using test::RecordingPrintTarget;
using test::ScriptedPrinter;

// Everyone gets the middle initial Q and the same id, so tests tell people apart by name only.
// Hourly and salaried are always set as opposites. A dept other than the 0 that MakeWeek schedules
// makes the employee a borrowed one, whose name prints with an asterisk.
EmployeeRecord Employee(const char* last, const char* first, float wage, bool hourly, int dept = 0) {
    EmployeeRecord e;
    e.lastName.set(QString::fromLatin1(last));
    e.firstName.set(QString::fromLatin1(first));
    e.middleInitial.set(QStringLiteral("Q"));
    e.wage = wage;
    e.hourly = hourly ? kTrue : kFalse;
    e.salaried = hourly ? kFalse : kTrue;
    e.dept = static_cast<std::int16_t>(dept);
    e.empId = 1;
    return e;
}

// A week of the given employees and hours: department 0 "Main" with a
// budget of 1,000, every day available and unscheduled.
void MakeWeek(Tables& t, const std::vector<std::pair<EmployeeRecord, float>>& rows) {
    // SchedEmp, EmpHours, Sched and AvailFlag are parallel lists with one entry per row. All are
    // rebuilt here to the length of rows, so a test may change single cells afterwards by the
    // row's index.
    t.DeptCount = 2;
    t.DeptNames = {QStringLiteral("Main"), QStringLiteral("Deli")};
    t.DeptBudgets = {1000, 200};
    t.SchedDept = 0;
    t.WeekStart = QStringLiteral("07/14/96");
    t.TimeLabel = SlotTexts();
    t.SchedEmpCount = static_cast<int>(rows.size());
    t.SchedEmp.clear();
    t.EmpHours.clear();
    for (const auto& [e, hours] : rows) {
        t.SchedEmp.push_back(e);
        t.EmpHours.push_back(hours);
    }
    t.Sched.assign(rows.size(), WeekCells{});
    WeekInts available;
    available.fill(kTrue);
    t.AvailFlag.assign(rows.size(), available);
    t.WeekOpen = true;
}

// Drops fonts, rules and page breaks, so that an index into the result counts printed texts alone.
QStringList Texts(const QStringList& calls) {
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith(QLatin1String("text ")))
            out << c;
    return out;
}

// ---- the weekly report (print columns of 120 twips, lines of 240)

TEST(WeeklyReport, NoEmployeesHeaderHeadingsAndZeroTotals) {
    test::TestApp app;
    MakeWeek(app.t, {});
    RecordingPrintTarget target;
    LayoutWeeklyReport(app.t, app.regional, target);
    EXPECT_EQ(target.calls, QStringList({
                                QStringLiteral("font Arial 10 bold"),
                                QStringLiteral("text 0 0 Dept: Main     Week Beginning: 07/14/96"),
                                // actual below budget: a negative variance
                                QStringLiteral("text 0 480 Budget: $1,000.00     Actual: $0.00     "
                                               "Variance: ($1,000.00)"),
                                QStringLiteral("font Arial 10"),
                                QStringLiteral("text 0 1200 Employee"),
                                QStringLiteral("text 4680 1200 Hours"),
                                QStringLiteral("text 5880 1200 Total $"),
                                QStringLiteral("text 0 1920 TOTALS"),
                                QStringLiteral("text 4680 1920  0"),
                                QStringLiteral("text 5880 1920 $0.00"),
                            }));
}

TEST(WeeklyReport, PayOfEveryKindAndTotalsIncludingOtherDepartments) {
    test::TestApp app;
    // Able's 45 hours pay 40 x 10 plus 5 x 15, or 475; Baker's 40 have no overtime. A salaried
    // employee gets the full 500 for as little as half an hour, but nothing for none. Eyre belongs
    // to department 1 and is still paid and totalled.
    MakeWeek(app.t, {{Employee("Able", "Ann", 10, true), 45},
                     {Employee("Baker", "Bob", 10, true), 40},
                     {Employee("Cole", "Cy", 500, false), 0.5},
                     {Employee("Dunn", "Di", 500, false), 0},
                     {Employee("Eyre", "Ed", 10, true, 1), 8}});
    // The header takes its actual pay from WeekPay, so the test sets it to the sum of the rows:
    // 475 + 400 + 500 + 0 + 80.
    app.t.WeekPay = 1455;
    RecordingPrintTarget target;
    LayoutWeeklyReport(app.t, app.regional, target);
    const QStringList texts = Texts(target.calls);
    // Two header texts, three headings, three texts for each of five employees and three totals
    // make 23. The rows therefore begin at index 5 and the totals at index 20.
    ASSERT_EQ(texts.size(), 2 + 3 + 5 * 3 + 3);
    EXPECT_EQ(texts[1],
              QStringLiteral("text 0 480 Budget: $1,000.00     Actual: $1,455.00     Variance: $455.00"));
    EXPECT_EQ(texts.mid(5, 15), QStringList({
                                    QStringLiteral("text 0 1680 Able, Ann Q"),
                                    QStringLiteral("text 4680 1680  45"),
                                    QStringLiteral("text 5880 1680 $475.00"),
                                    QStringLiteral("text 0 1920 Baker, Bob Q"),
                                    QStringLiteral("text 4680 1920  40"),
                                    QStringLiteral("text 5880 1920 $400.00"),
                                    QStringLiteral("text 0 2160 Cole, Cy Q"),
                                    QStringLiteral("text 4680 2160  0.5"),
                                    QStringLiteral("text 5880 2160 $500.00"),
                                    QStringLiteral("text 0 2400 Dunn, Di Q"),
                                    QStringLiteral("text 4680 2400  0"),
                                    QStringLiteral("text 5880 2400 $0.00"),
                                    QStringLiteral("text 0 2640 *Eyre, Ed Q"),
                                    QStringLiteral("text 4680 2640  8"),
                                    QStringLiteral("text 5880 2640 $80.00"),
                                }));
    // The totals follow the last row after one blank line: 2640 + 2 x 240 = 3120.
    EXPECT_EQ(texts.mid(20), QStringList({
                                 QStringLiteral("text 0 3120 TOTALS"),
                                 QStringLiteral("text 4680 3120  93.5"),
                                 QStringLiteral("text 5880 3120 $1,455.00"),
                             }));
}

// The labour block comes after the lines of the report, which stay as they
// are; a day without sales is not known, never a division by zero.
TEST(WeeklyReport, LabourBlockFollowsTheUnchangedLines) {
    test::TestApp app;
    MakeWeek(app.t, {{Employee("Able", "Ann", 10, true), 16}});
    // Slots are half hours, so 16 to 32 is a shift of 8 hours, worth 80 dollars at a wage of 10.
    // Monday and Tuesday get one each.
    app.t.Sched[0][1] = ShiftCell{1, 16, 32, 1};
    app.t.Sched[0][2] = ShiftCell{1, 16, 32, 1};
    app.t.WeekPay = 160;
    RecordingPrintTarget plain;
    LayoutWeeklyReport(app.t, app.regional, plain);

    // The list runs from Sunday: no figure for Sunday, 400 for Monday, a plain zero for Tuesday
    // and nothing after that. The last argument is the target in percent.
    const LabourFigures labour = WeekLabour(app.t, WeekSales{std::nullopt, 400.0, 0.0, {}, {}, {}, {}}, 15.0);
    RecordingPrintTarget withBlock;
    LayoutWeeklyReport(
        app.t, app.regional, withBlock, [](int) { return true; }, &labour);
    ASSERT_GT(withBlock.calls.size(), plain.calls.size());
    // The report printed without labour figures must be the exact beginning of the one printed
    // with them.
    EXPECT_EQ(withBlock.calls.mid(0, plain.calls.size()), plain.calls);
    const QStringList block = Texts(withBlock.calls.mid(plain.calls.size()));
    for (const QString& b : block)
        std::cout << b.toStdString() << "\n";
    // One title, four headings, four texts for each of seven days, four for the week and one for
    // the target make 38. Day d, with Sunday as 0, begins at 5 + 4 x d, which puts Monday at 9 and
    // the week's line at 33.
    ASSERT_EQ(block.size(), 1 + 4 + 7 * 4 + 4 + 1);
    EXPECT_EQ(block[0], QStringLiteral("text 0 2880 Labour against expected sales"));
    EXPECT_EQ(block.mid(9, 8), QStringList({
                                   QStringLiteral("text 0 4080 Monday"),
                                   QStringLiteral("text 2880 4080 $400.00"),
                                   QStringLiteral("text 4680 4080 $80.00"),
                                   QStringLiteral("text 5880 4080 20%"),
                                   QStringLiteral("text 0 4320 Tuesday"),
                                   QStringLiteral("text 2880 4320 $0.00"),
                                   QStringLiteral("text 4680 4320 $80.00"),
                                   QStringLiteral("text 5880 4320 not known"),
                               }));
    // The week's labour is 80 and not 160, because Tuesday has no sales to set its cost against
    // and is left out. 80 / 400 is 20%, above the target of 15%.
    EXPECT_EQ(block.mid(33), QStringList({
                                 QStringLiteral("text 0 5760 WEEK"),
                                 QStringLiteral("text 2880 5760 $400.00"),
                                 QStringLiteral("text 4680 5760 $80.00"),
                                 QStringLiteral("text 5880 5760 20%"),
                                 QStringLiteral("text 0 6240 Target: 15%     Above the target"),
                             }));
}

TEST(WeeklyReport, ANameRunningPastTheHoursColumnPutsTheHoursOnTheNextLine) {
    test::TestApp app;
    // 39 columns reach exactly to the hours column: that name leaves the
    // hours on its line; one of 40 pushes them to the next.
    EmployeeRecord longer = Employee("Abcdefghijklmnopqrst", "Abcdefghijklmno", 10, true);
    // With the second letter the name takes 20 + 2 + 15 + 1 + 2 = 40 columns and ends at 4800,
    // beyond the hours column at 4680.
    longer.middleInitial.set(QStringLiteral("QR"));
    MakeWeek(app.t, {{longer, 1}, {Employee("Abcdefghijklmnopqrst", "Abcdefghijklmno", 10, true), 2}});
    RecordingPrintTarget target;
    LayoutWeeklyReport(app.t, app.regional, target);
    const QStringList texts = Texts(target.calls);
    EXPECT_EQ(texts[5], QStringLiteral("text 0 1680 Abcdefghijklmnopqrst, Abcdefghijklmno QR"));
    // Hours and pay move down together, from 1680 to 1920, and the next employee starts a line
    // below them.
    EXPECT_EQ(texts[6], QStringLiteral("text 4680 1920  1"));
    EXPECT_EQ(texts[7], QStringLiteral("text 5880 1920 $10.00"));
    EXPECT_EQ(texts[8], QStringLiteral("text 0 2160 Abcdefghijklmnopqrst, Abcdefghijklmno Q"));
    EXPECT_EQ(texts[9], QStringLiteral("text 4680 2160  2"));
}

TEST(WeeklyReport, ALineThatDoesNotFitContinuesAtTheTopOfANewPage) {
    test::TestApp app;
    std::vector<std::pair<EmployeeRecord, float>> rows(20, {Employee("Able", "Ann", 10, true), 1});
    MakeWeek(app.t, rows);
    RecordingPrintTarget target;
    target.height = 2400;  // ten lines
    LayoutWeeklyReport(app.t, app.regional, target);
    ASSERT_EQ(target.calls.count(QStringLiteral("page")), 2);
    const qsizetype page = target.calls.indexOf(QStringLiteral("page"));
    EXPECT_EQ(target.calls[page - 1], QStringLiteral("text 5880 2160 $10.00"));
    // The new page goes straight on with the next employee; the column headings are not repeated.
    EXPECT_EQ(target.calls[page + 1], QStringLiteral("text 0 0 Able, Ann Q"));
    // The third field of a text call is its y. The full line height below it must still fit, so
    // 2160 is the lowest place allowed on this page.
    for (const QString& c : Texts(target.calls))
        EXPECT_LE(c.section(QLatin1Char(' '), 2, 2).toInt() + 240, target.height) << c.toStdString();
}

TEST(WeeklyReport, EveryCopyIsItsOwnJobWithTheStatusTextAndHourglass) {
    test::TestApp app;
    MakeWeek(app.t, {{Employee("Able", "Ann", 10, true), 45}});
    app.t.WeekPay = 475;
    ScriptedPrinter printer;
    printer.choose(PrintChoice{3, false});
    PrintWeeklyReport(app.ctx, printer);
    const auto jobs = printer.recorded().jobs();
    // The first field of PrintChoice is the number of copies, the second asks for the preview.
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[1], jobs[0]);
    EXPECT_EQ(jobs[2], jobs[0]);  // each copy's totals start from zero
    EXPECT_TRUE(jobs[0].contains(QStringLiteral("text 4680 1680  45")));
    // The printer is finished once, after the last copy, whereas the status text and the hourglass
    // go on and off with each copy.
    EXPECT_EQ(printer.finishes, 1);
    EXPECT_EQ(app.status.texts,
              QStringList({QStringLiteral("Printing Weekly Report..."), QStringLiteral("Ready"),
                           QStringLiteral("Printing Weekly Report..."), QStringLiteral("Ready"),
                           QStringLiteral("Printing Weekly Report..."), QStringLiteral("Ready")}));
    EXPECT_EQ(app.status.busyChanges, std::vector<bool>({true, false, true, false, true, false}));
}

TEST(Printout, CancelPrintsNothingAndAPreviewPrintsOnlyWhenAsked) {
    test::TestApp app;
    MakeWeek(app.t, {{Employee("Able", "Ann", 10, true), 45}});
    ScriptedPrinter printer;
    // An empty choice stands for a cancelled dialog. It must leave no trace, not even a status
    // text.
    printer.choose(std::nullopt);
    PrintWeeklyReport(app.ctx, printer);
    EXPECT_TRUE(printer.recorded().calls.isEmpty());
    EXPECT_TRUE(app.status.texts.isEmpty());

    // Seen first, then closed unprinted.
    printer.choose(PrintChoice{1, true});
    // The preview draws into a target of its own, so an unprinted preview leaves the recorded jobs
    // empty.
    printer.previewAnswer(false);
    PrintWeeklyReport(app.ctx, printer);
    EXPECT_TRUE(printer.recorded().calls.isEmpty());
    EXPECT_FALSE(printer.previewed.calls.isEmpty());

    // Seen first, then printed: the jobs hold what the preview showed.
    printer.previewed.calls.clear();
    printer.choose(PrintChoice{2, true});
    printer.previewAnswer(true);
    PrintWeeklyReport(app.ctx, printer);
    const auto jobs = printer.recorded().jobs();
    ASSERT_EQ(jobs.size(), 2u);
    // A job ends with one call that the preview does not have, so it is cut off before the two are
    // compared.
    EXPECT_EQ(jobs[0].mid(0, jobs[0].size() - 1), printer.previewed.calls);
}

TEST(Printout, AFailingPrinterIsReportedAndNoFurtherCopyIsTried) {
    test::TestApp app;
    MakeWeek(app.t, {});
    ScriptedPrinter printer;
    printer.recorded().failWith = QStringLiteral("The printer is out of paper.");
    printer.choose(PrintChoice{3, false});
    app.prompts.answer(Msg::IdOk);
    PrintWeeklyReport(app.ctx, printer);
    // Three copies were asked for, but the error ends the run after the first, with a single
    // message for the user.
    EXPECT_EQ(printer.recorded().jobs().size(), 1u);
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(QStringLiteral("out of paper")));
    // The status text and the hourglass must be reset after a failure just as after a success.
    EXPECT_EQ(app.status.text(), QStringLiteral("Ready"));
    EXPECT_FALSE(app.status.busy);
}

// ---- the schedule printout: R = 240 + 100 = 340, W = 12 x 120 + 100 = 1540

TEST(SchedulePrintout, OneEmployeeRowShiftsAsterisksAndHours) {
    test::TestApp app;
    EmployeeRecord ann = Employee("Smith", "Anne", 10, true);
    MakeWeek(app.t, {{ann, 8}});
    // The fields are scheduled, start slot, end slot and department. With half hour slots from
    // midnight, 18 is 9:00a and 34 is 5:00p. The day index starts with Sunday at 0.
    app.t.Sched[0][1] = {kTrue, 18, 34, 1};  // Monday 9:00a-5:00p
    app.t.AvailFlag[0][0] = kFalse;          // not available on Sunday
    app.t.AvailFlag[0][2] = kFalse;          // Tuesday: works though marked unavailable
    app.t.Sched[0][2] = {kTrue, 14, 30, 1};
    RecordingPrintTarget target;
    LayoutSchedule(app.t, app.regional, target, [](int) { return true; });

    const QStringList texts = Texts(target.calls);
    // Sunday stands at 50 + 1.5 x 1540 = 2360 and each later column 1540 further, which brings
    // Hours to 13140. The department and the dates lie one row lower, at 200 + 340 = 540.
    const QStringList headings{
        QStringLiteral("text 50 200 Employee"),    QStringLiteral("text 2360 200 Sunday"),
        QStringLiteral("text 3900 200 Monday"),    QStringLiteral("text 5440 200 Tuesday"),
        QStringLiteral("text 6980 200 Wednesday"), QStringLiteral("text 8520 200 Thursday"),
        QStringLiteral("text 10060 200 Friday"),   QStringLiteral("text 11600 200 Saturday"),
        QStringLiteral("text 13140 200 Hours"),    QStringLiteral("text 50 540 MAIN"),
        QStringLiteral("text 2360 540 7/14/96"),   QStringLiteral("text 3900 540 7/15/96"),
        QStringLiteral("text 5440 540 7/16/96"),   QStringLiteral("text 6980 540 7/17/96"),
        QStringLiteral("text 8520 540 7/18/96"),   QStringLiteral("text 10060 540 7/19/96"),
        QStringLiteral("text 11600 540 7/20/96"),
    };
    EXPECT_EQ(texts.mid(0, headings.size()), headings);
    // The first row's text lies 49 twips below the fourth rule (201 + 3 x 340).
    EXPECT_EQ(texts.mid(headings.size()), QStringList({
                                              QStringLiteral("text 13090 1270  8"),
                                              QStringLiteral("text 51 1270 Smith, Anne Q"),
                                              QStringLiteral("text 2360 1270           **"),
                                              QStringLiteral("text 3900 1270 9:00a-5:00p"),
                                              QStringLiteral("text 5440 1270 7:00a-3:00p"),
                                          }));
    EXPECT_TRUE(target.calls.contains(QStringLiteral("line 0 1221 11520 1221")));
    EXPECT_EQ(target.calls.front(), QStringLiteral("font Arial 8.25 bold"));
}

TEST(SchedulePrintout, NoEmployeesOnePageOfHeadingsFourRulesAndShortColumns) {
    test::TestApp app;
    MakeWeek(app.t, {});
    RecordingPrintTarget target;
    LayoutSchedule(app.t, app.regional, target, [](int) { return true; });
    EXPECT_FALSE(target.calls.contains(QStringLiteral("page")));
    QStringList lines;
    for (const QString& c : target.calls)
        if (c.startsWith(QLatin1String("line ")))
            lines << c;
    // Vertical rules at 0, 1.5 W, 2.5 W ... up to the page's width of 11520.
    EXPECT_EQ(lines, QStringList({
                         QStringLiteral("line 0 201 11520 201"),
                         QStringLiteral("line 0 541 11520 541"),
                         QStringLiteral("line 0 881 11520 881"),
                         QStringLiteral("line 0 1221 11520 1221"),
                         QStringLiteral("line 0 200 0 1290"),
                         QStringLiteral("line 2310 200 2310 1290"),
                         QStringLiteral("line 3850 200 3850 1290"),
                         QStringLiteral("line 5390 200 5390 1290"),
                         QStringLiteral("line 6930 200 6930 1290"),
                         QStringLiteral("line 8470 200 8470 1290"),
                         QStringLiteral("line 10010 200 10010 1290"),
                     }));
    // Nine column headings, the department name and seven dates; without employees there is
    // nothing else.
    EXPECT_EQ(Texts(target.calls).size(), 17);
}

TEST(SchedulePrintout, EveryEmployeePrintsInOrderAndNoRowFallsBelowThePage) {
    const struct {
        int employees;
        int height;
    } cases[] = {{38, 14400}, {39, 14400}, {100, 14400}, {5, 1700}, {3, 600}};
    // 38 employees fill a page exactly and 39 need a second. The heights of 1700 and 600 leave
    // little or no room under the headings, yet every employee must still print and the layout
    // must come to an end.
    for (const auto& c : cases) {
        test::TestApp app;
        std::vector<std::pair<EmployeeRecord, float>> rows;
        for (int i = 0; i < c.employees; ++i) {
            EmployeeRecord e = Employee("", "X", 1, true);
            // Numbered names make a row that is missing, doubled or out of order visible in the
            // comparison below.
            e.lastName.set(QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')));
            rows.push_back({e, 1});
        }
        MakeWeek(app.t, rows);
        RecordingPrintTarget target;
        target.height = c.height;
        LayoutSchedule(app.t, app.regional, target, [](int) { return true; });

        const SchedulePages s = ScheduleLayoutFor(target, c.employees);
        QStringList names;
        // A page call marks a break between pages, so the count begins at one.
        int pages = 1;
        int deepest = 0;
        for (const QString& call : target.calls) {
            if (call == QLatin1String("page"))
                ++pages;
            // Employee names are the texts placed at x 51. The section from field 3 on keeps the
            // blanks inside the name.
            if (call.startsWith(QLatin1String("text 51 ")))
                names << call.section(QLatin1Char(' '), 3);
            // A line call reads "line x1 y1 x2 y2". Rules across the page start at 0 and end
            // elsewhere; the vertical rule at the left edge has 0 for both and is left out. What
            // remains gives the depth of the lowest rule.
            if (call.startsWith(QLatin1String("line 0 ")) &&
                call.section(QLatin1Char(' '), 3, 3) != QLatin1String("0"))
                deepest = std::max(deepest, call.section(QLatin1Char(' '), 2, 2).toInt());
        }
        EXPECT_EQ(pages, s.pages) << c.employees;
        EXPECT_EQ(target.calls.count(QStringLiteral("text 50 200 Employee")), pages) << c.employees;
        ASSERT_EQ(names.size(), c.employees);
        for (int i = 0; i < c.employees; ++i)
            EXPECT_EQ(names[i], QStringLiteral("E%1, X Q").arg(i, 3, 10, QLatin1Char('0')));
        // Only full height pages must hold all their rules. With the fourth rule at 1221, the one
        // under row 38 lies at 1221 + 38 x 340 = 14141, while a further row would reach 14481.
        if (c.height >= 14400) {
            EXPECT_LT(deepest, c.height) << c.employees;
            EXPECT_EQ(s.rowsPerPage, 38);
        }
    }
}

TEST(SchedulePrintout, CopiesAreJobsAndAStoppedPrintoutIsDropped) {
    test::TestApp app;
    std::vector<std::pair<EmployeeRecord, float>> rows(100, {Employee("Able", "Ann", 10, true), 1});
    MakeWeek(app.t, rows);
    ScriptedPrinter printer;
    printer.choose(PrintChoice{2, false});
    PrintSchedule(app.ctx, printer);
    const auto jobs = printer.recorded().jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0], jobs[1]);
    // 100 employees at 38 to a page take three pages, so two copies make six steps. Progress runs
    // over all copies together, as 100 x n / 6 rounded down.
    EXPECT_EQ(printer.progressSeen, std::vector<int>({16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(app.status.texts.front(), QStringLiteral("Printing Schedule..."));

    // Stopped on the second page of the first copy: that job is dropped and
    // no second copy starts.
    ScriptedPrinter stopped;
    stopped.choose(PrintChoice{2, false});
    stopped.stopAt = 2;
    PrintSchedule(app.ctx, stopped);
    EXPECT_EQ(stopped.aborts, 1);
    // An aborted job has no closing call. The single page break shows that drawing stopped on the
    // second page.
    EXPECT_FALSE(stopped.recorded().calls.contains(QStringLiteral("end")));
    EXPECT_EQ(stopped.recorded().calls.count(QStringLiteral("page")), 1);
    EXPECT_EQ(app.status.text(), QStringLiteral("Ready"));
}

TEST(PrintSetup, ShowsThePrinterSetupOnly) {
    ScriptedPrinter printer;
    PrintSetup(printer);
    EXPECT_EQ(printer.setups, 1);
    EXPECT_EQ(printer.dialogs, 0);
}

}  // namespace
}  // namespace qv
