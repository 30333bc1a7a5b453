// The figures the windows give about the open week: the status panel's
// shortage summary after every change, and the warnings beside the hours and
// the Variance box.

#include "model/tables.h"
#include "schedule/MainSchd.h"
#include "schedule/SchdInfo.h"
#include "schedule/ScheduleModel.h"
#include "schedule/calc.h"
#include "shell/MDIMain.h"
#include "shell/startup.h"
#include "support/UiTestApp.h"
#include "support/small_business.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Row 3 is the coverage row, and columns 1 to 7 are its days. One mark on any day is enough.
bool AnyCoverageMark(const ScheduleGrid& grid) {
    for (int col = 1; col <= 7; ++col) {
        if (grid.text(3, col).contains(kShortMark))
            return true;
    }
    return false;
}

// The same set of checks runs after the filling, the delete, the undo and both redos. A panel or
// mark that was updated only by the direct edits, and not by the history, would fail at one of the
// later stops.
TEST(WeekFiguresUi, TheShortageSummaryIsTheWeekAsItIsAfterUndoEditsAndRedo) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx));
    ASSERT_TRUE(test::NewWeekOfJuly14(ui));
    MainSchd* schd = ui.main.scheduleWindow();
    ASSERT_NE(schd, nullptr);
    QLabel* actual = schd->findChild<QLabel*>(u"Label2_1"_s);
    QAction* undo = ui.main.findChild<QAction*>(u"mnuUndo"_s);
    QAction* redo = ui.main.findChild<QAction*>(u"mnuRedo"_s);
    const Tables& t = ui.app.t;

    // The panel sums up the week shown: the pay it names is the strip's
    // Actual, and each short shift is marked in the coverage row.
    const auto expectSummedUp = [&](const char* when) {
        // The expected text is worked out afresh from the tables on each call, so a panel still
        // showing an earlier state does not match. The pay is also compared with the Actual label,
        // which ties the two displays to each other.
        SCOPED_TRACE(when);
        const QString text = ui.app.status.text();
        EXPECT_EQ(text, ShortageSummary(t, ui.app.regional));
        EXPECT_TRUE(text.contains(u"Pay "_s + actual->text() + u" against"_s))
            << text.toStdString() << " / " << actual->text().toStdString();
        for (int d = 0; d < 7; ++d) {
            const QString coverage = ui.app.grid.text(3, d + 1);
            int marks = 0;
            // The requirements lie in one flat list, three shifts to a day, so shift 1 of day 2 is
            // entry 2 * 3 + 1 = 7. A shift counts as short only when its coverage is below the
            // requirement; equal is enough.
            for (int s = 0; s < 3; ++s)
                marks += t.Coverage[static_cast<size_t>(d)][static_cast<size_t>(s)] <
                         RequiredHeads(t, static_cast<size_t>(d) * 3 + static_cast<size_t>(s));
            // The row carries one sign for each short shift, while the wording appears once for
            // the day and only if at least one shift is short.
            EXPECT_EQ(coverage.count(kShortMark), marks) << d << " " << coverage.toStdString();
            EXPECT_EQ(ui.app.grid.mark(3, d + 1).startsWith(u"Short: "_s), marks > 0) << d;
        }
    };

    ui.app.prompts.answer(Msg::IdOk);  // the week will be cleared
    ui.main.action(u"mnuAutoSched"_s)->trigger();
    expectSummedUp("filled");
    const QString filledPay = actual->text();
    // A short day is said in words; its "!" is the sign the eye sees.
    const QModelIndex sunday = schd->grid()->model()->index(ScheduleModel::ModelRow(3), 1);
    ASSERT_TRUE(ui.app.grid.mark(3, 1).startsWith(u"Short: "_s));
    EXPECT_EQ(sunday.data(Qt::AccessibleDescriptionRole).toString(), ui.app.grid.mark(3, 1));
    EXPECT_FALSE(sunday.data(Qt::DecorationRole).isValid());

    // Finds the first shift the filling made, whoever got it. Both loops also test row < 0, so a
    // hit ends the inner and the outer one. For employee 1 on day 3 the result is FirstEmpRow + 1
    // and column 4, as column 0 is not a day.
    int row = -1;
    int col = -1;
    for (int e = 0; e < t.SchedEmpCount && row < 0; ++e) {
        for (int d = 0; d < 7 && row < 0; ++d) {
            if (t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)].flag != 0) {
                row = t.FirstEmpRow + e;
                col = d + 1;
            }
        }
    }
    ASSERT_GE(row, 0);
    test::ClickCell(schd->grid(), row, col);
    ui.main.action(u"mnuDelete"_s)->trigger();
    // The delete must really change the pay; otherwise the later comparisons with filledPay would
    // hold even if undo did nothing.
    ASSERT_NE(actual->text(), filledPay);
    expectSummedUp("after a shift was deleted");

    undo->trigger();
    EXPECT_EQ(actual->text(), filledPay);
    expectSummedUp("the delete undone");

    // Back before the filling nothing is summed up or marked any more.
    undo->trigger();
    EXPECT_EQ(ui.app.status.text(), u"Ready"_s);
    EXPECT_FALSE(AnyCoverageMark(ui.app.grid));
    for (int col = 1; col <= 7; ++col)
        EXPECT_EQ(ui.app.grid.mark(3, col), QString()) << col;

    // The redos come back in the order the changes were made: the filling first, which restores
    // its pay, and then the delete.
    redo->trigger();
    EXPECT_EQ(actual->text(), filledPay);
    expectSummedUp("the filling done again");
    redo->trigger();
    expectSummedUp("the delete done again");
}

TEST(WeekFiguresUi, OvertimeAndOverBudgetAreMarkedInWordsBesideTheirFigures) {
    test::UiTestApp ui;
    test::BuildWeek(ui.app, 3);  // hourly at $10, a budget of $1,000
    MainSchd* schd = ui.main.scheduleWindow();
    ASSERT_NE(schd, nullptr);
    QTableView* grid = schd->grid();
    Tables& t = ui.app.t;

    // The first row sits exactly on the limit and must stay unmarked. The others are over it by
    // 44.5 - 40 = 4.5 and 40.5 - 40 = 0.5 hours.
    const struct {
        float hours;
        QString mark;
    } rows[] = {
        {40, {}},
        {44.5F, u"Overtime: 44.5 hours, 4.5 over 40"_s},
        {40.5F, u"Overtime: 40.5 hours, 0.5 over 40"_s},
    };
    // The hours are written straight into the table without shifts behind them, so RecalcTotals
    // has to follow before the grid and the labels are read.
    for (size_t e = 0; e < 3; ++e)
        t.EmpHours[e] = rows[e].hours;
    RecalcTotals(ui.app.ctx);
    // Hours over 40 are paid at one and a half times the $10 wage: 40 hours give 400, 44.5 give
    // 400 + 4.5 * 15 = 467.5, and 40.5 give 400 + 0.5 * 15 = 407.5. The sum, 1275, is what the
    // budgets below are measured against.
    ASSERT_DOUBLE_EQ(t.WeekPay, 400 + 467.5 + 407.5);

    // The warnings are read through the accessibility interface as well as the model, since that
    // is the way a screen reader gets them.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    for (size_t e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        const int gridRow = t.FirstEmpRow + static_cast<int>(e);
        // Column 8 holds the hours. The grid's row number has to go through ModelRow, because the
        // model counts its rows differently.
        const QModelIndex hours = grid->model()->index(ScheduleModel::ModelRow(gridRow), 8);
        // The figure itself stays as the program writes it.
        EXPECT_EQ(hours.data().toString(), ui.app.regional.plainNumber(rows[e].hours));
        EXPECT_EQ(hours.data(Qt::DecorationRole).isValid(), !rows[e].mark.isEmpty());
        EXPECT_EQ(hours.data(Qt::ToolTipRole).toString(), rows[e].mark);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(hours.row(), 8);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Description), rows[e].mark);
    }

    QLabel* variance = schd->findChild<QLabel*>(u"Label2_2"_s);
    QLabel* over = schd->findChild<QLabel*>(u"OverBudget"_s);
    ASSERT_NE(variance, nullptr);
    ASSERT_NE(over, nullptr);
    // With 1275 spent, a budget of 1275 is not exceeded, 1274.5 is exceeded by 0.50 and 1000 by
    // 275.
    const struct {
        double budget;
        QString mark;
    } budgets[] = {
        {2000, {}},
        {1275, {}},  // spent to the cent
        {1274.5, u"Over budget by $0.50"_s},
        {1000, u"Over budget by $275.00"_s},
    };
    for (const auto& b : budgets) {
        SCOPED_TRACE(b.budget);
        t.DeptBudgets = {b.budget};
        RecalcTotals(ui.app.ctx);
        EXPECT_EQ(variance->toolTip(), b.mark);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(variance)->text(QAccessible::Description), b.mark);
        // isVisibleTo asks whether the label would show if the schedule window did, so the result
        // does not depend on the window being on screen itself.
        EXPECT_EQ(over->isVisibleTo(schd), !b.mark.isEmpty());
        if (!b.mark.isEmpty())
            EXPECT_EQ(QAccessible::queryAccessibleInterface(over)->text(QAccessible::Name), b.mark);
        // The amount is the variance whether or not it is over.
        EXPECT_EQ(variance->text(), ui.app.grid.summary(2));
    }
}

}  // namespace
}  // namespace qv
