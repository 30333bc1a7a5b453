// The open week's labour against the sales expected: typed in the Expected
// Sales dialog, shown beside Variance and day by day under the grid.

#include "model/tables.h"
#include "people/Depart.h"
#include "people/LabTarget.h"
#include "program/database.h"
#include "schedule/ExpSales.h"
#include "schedule/MainSchd.h"
#include "schedule/SchdInfo.h"
#include "schedule/sales.h"
#include "shell/MDIMain.h"
#include "shell/startup.h"
#include "support/UiTestApp.h"
#include "support/small_business.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Follows the labour labels through three states: no sales typed, sales without a target, and
// sales above a target. The expected texts come from WeekLabour and LabourPercentText, called
// directly on the same tables, and the last part checks the layout at several widths.
TEST(SalesUi, TypedSalesGiveEachDayAndTheWeekItsLabourMarkedAboveTheTarget) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx));
    ASSERT_TRUE(test::NewWeekOfJuly14(ui));
    bool shown = false;
    // Answers are queued before the step that asks for them.
    ui.app.prompts.answer(Msg::IdOk);  // the week will be cleared
    ui.main.action(u"mnuAutoSched"_s)->trigger();
    MainSchd* schd = ui.main.scheduleWindow();
    ASSERT_NE(schd, nullptr);
    // Compared again after the reload, which must not move the grid's first employee row.
    const int firstEmpRow = ui.app.t.FirstEmpRow;
    QLabel* week = schd->findChild<QLabel*>(u"LabourWeek"_s);
    QLabel* above = schd->findChild<QLabel*>(u"AboveTarget"_s);
    ASSERT_TRUE(week && above);
    EXPECT_EQ(week->text(), u"not known"_s);
    // Day labels count from 1, but the Amount fields and dayPercent from 0: LabourDay_2 belongs to
    // Amount_1 and dayPercent[1].
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(schd->findChild<QLabel*>(u"LabourDay_%1"_s.arg(d))->text(), u"not known"_s) << d;

    // A text that is no amount keeps the dialog open on its field; an empty
    // one is a day without sales.
    const auto fill = [&](ExpSales& d) {
        // Three decimals are one too many. The other fields are empty or valid, so the focus must
        // come back to this one.
        d.findChild<QLineEdit*>(u"Amount_1"_s)->setText(u"12.345"_s);
        for (int i : {0, 2, 3, 4, 5, 6})
            d.findChild<QLineEdit*>(u"Amount_%1"_s.arg(i))->setText(i == 0 ? QString() : u"10"_s);
        QPushButton* ok = d.findChild<QPushButton*>(u"Command1_0"_s);
        // Answers the message about the refused amount; the second click needs no answer.
        ui.app.prompts.answer(Msg::IdOk);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>(u"Amount_1"_s));
        // The comma is a thousands separator here: the figures below are worked out with 1000.0.
        d.findChild<QLineEdit*>(u"Amount_1"_s)->setText(u"1,000"_s);
        QTest::mouseClick(ok, Qt::LeftButton);
        // Closes a dialog that refused the good amounts too; otherwise trigger() would never
        // return and the test would hang instead of failing.
        if (d.isVisible())
            d.reject();
    };
    test::WhenModal<ExpSales>(shown, std::function<void(ExpSales&)>(fill));
    ui.main.action(u"mnuExpSales"_s)->trigger();
    ASSERT_TRUE(shown);
    ASSERT_FALSE(ui.app.prompts.asked.empty());
    EXPECT_TRUE(ui.app.prompts.asked.back().text.contains(u"at most two decimals"_s))
        << ui.app.prompts.asked.back().text.toStdString();

    // The amounts typed above in field order, with no value for the empty first day and no target
    // yet.
    const LabourFigures f =
        WeekLabour(ui.app.t, {std::nullopt, 1000.0, 10.0, 10.0, 10.0, 10.0, 10.0}, std::nullopt);
    ASSERT_TRUE(f.weekPercent);
    EXPECT_EQ(week->text(), LabourPercentText(f.weekPercent, ui.app.regional));
    EXPECT_EQ(schd->findChild<QLabel*>(u"LabourDay_1"_s)->text(), u"not known"_s);
    EXPECT_EQ(schd->findChild<QLabel*>(u"LabourDay_2"_s)->text(),
              LabourPercentText(f.dayPercent[1], ui.app.regional));
    // isVisibleTo asks whether the label would show if the window did, so the answer does not
    // depend on the window being on screen. Without a target there is nothing to be above.
    EXPECT_FALSE(above->isVisibleTo(schd));

    {
        // The block closes the database again before the window reads the sales and the target.
        Result<std::unique_ptr<Database>> db = Database::Open(DatabaseFile(ui.app.ctx));
        ASSERT_TRUE(db);
        ASSERT_TRUE(SetLabourTarget(**db, u"Sales"_s, 1));
    }
    // The target was written straight to the database, past the window, which has to be told to
    // read again.
    schd->reloadSales();
    EXPECT_TRUE(above->isVisibleTo(schd));
    EXPECT_TRUE(above->accessibleName().contains(u"above the target of 1%"_s))
        << above->accessibleName().toStdString();
    // This day has sales of 10, so its labour is above 1% as well, and the mark must also be there
    // for a screen reader.
    EXPECT_FALSE(schd->findChild<QLabel*>(u"LabourDay_3"_s)->accessibleDescription().isEmpty());
    EXPECT_EQ(ui.app.t.FirstEmpRow, firstEmpRow);
    // Saves a picture for a person to look at, only when the variable is set; no check depends on
    // it.
    if (!qEnvironmentVariableIsEmpty("QUORVANT_SALES_SHOT"))
        schd->grab().save(qEnvironmentVariable("QUORVANT_SALES_SHOT"));

    // However narrow the window, the labour figures stay inside it: on a
    // line below the payroll's once they no longer fit beside it, with the
    // grid below them.
    int oneLine = 0;
    // The widest comes first because its summary height is the one-line measure for the others.
    for (const int wide : {1400, 640, 420}) {
        SCOPED_TRACE(wide);
        schd->resize(wide, 400);
        for (const char* name : {"LabourCaption", "LabourWeek", "AboveTargetIcon", "AboveTarget"}) {
            const QLabel* piece = schd->findChild<QLabel*>(QLatin1String(name));
            // right() is the last column inside the label, x + width - 1, so at 640 it may be at
            // most 639.
            EXPECT_LT(piece->geometry().right(), wide) << name;
            EXPECT_GE(schd->grid()->y(), piece->geometry().bottom()) << name;
        }
        if (wide == 1400)
            oneLine = schd->summaryHeight();
        // At 1400 the height is compared with itself and must not be greater; at 640 and 420 the
        // second line must make it taller.
        EXPECT_EQ(schd->summaryHeight() > oneLine, wide < 1000);
        EXPECT_EQ(schd->grid()->y(), schd->summaryHeight());
        // The grid takes what the summary above and the labour strip below leave of the 400.
        EXPECT_EQ(schd->grid()->height(), 400 - schd->summaryHeight() - schd->labourStripHeight());
        // A file name with %1 for the width.
        if (!qEnvironmentVariableIsEmpty("QUORVANT_SALES_WIDTH_SHOT"))
            schd->grab().save(qEnvironmentVariable("QUORVANT_SALES_WIDTH_SHOT").arg(wide));
    }
}

// Two dialogs are open inside each other. Each handler is set up before the click or action that
// opens its dialog, because that call returns only when the dialog closes.
TEST(SalesUi, TheDepartmentsDialogSetsTheTargetAndRefusesWhatIsNoPercentage) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx));
    bool departments = false;
    bool target = false;
    test::WhenModal<Depart>(departments, std::function<void(Depart&)>([&](Depart& d) {
                                auto* list = d.findChild<QListWidget*>(u"List1"_s);
                                // The target goes to the selected department; the read at the end
                                // expects the first row to be Sales.
                                list->setCurrentRow(0);
                                test::WhenModal<LabTarget>(
                                    target, std::function<void(LabTarget&)>([&](LabTarget& t) {
                                        auto* percent = t.findChild<QLineEdit*>(u"Text1"_s);
                                        auto* ok = t.findChild<QPushButton*>(u"Command1_0"_s);
                                        // Zero is refused with a message, whose answer is queued
                                        // before the click, and the dialog stays open for another
                                        // try.
                                        percent->setText(u"0"_s);
                                        ui.app.prompts.answer(Msg::IdOk);
                                        QTest::mouseClick(ok, Qt::LeftButton);
                                        EXPECT_TRUE(t.isVisible());
                                        // A percent sign may be typed; the stored value is the
                                        // plain number 27.5.
                                        percent->setText(u"27.5%"_s);
                                        QTest::mouseClick(ok, Qt::LeftButton);
                                        // Keeps the test from hanging if the good value is refused
                                        // as well.
                                        if (t.isVisible())
                                            t.reject();
                                    }));
                                QTest::mouseClick(d.findChild<QPushButton*>(u"Command1_6"_s), Qt::LeftButton);
                                // Rejecting the outer dialog does not undo the target, which the
                                // inner dialog's OK has already stored.
                                d.reject();
                            }));
    ui.main.action(u"mnuDept"_s)->trigger();
    ASSERT_TRUE(departments);
    ASSERT_TRUE(target);
    ASSERT_FALSE(ui.app.prompts.asked.empty());
    EXPECT_TRUE(ui.app.prompts.asked.back().text.contains(u"no target labour percentage"_s));
    // Read from the database itself, so the check is on what was stored and not on what a dialog
    // showed.
    Result<std::unique_ptr<Database>> db = Database::Open(DatabaseFile(ui.app.ctx));
    ASSERT_TRUE(db);
    EXPECT_EQ(*ReadLabourTarget(**db, u"Sales"_s), std::optional<double>(27.5));
}

}  // namespace
}  // namespace qv
