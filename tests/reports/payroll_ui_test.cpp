/*
 * Works the payroll export window through its own buttons and lists, then reads the file it wrote.
 * SaveWeek supplies the week files, and scripted prompts stand in for the file choosers and the
 * closing message, so each answer must be set before the click that needs it. A second window,
 * opened after the first is gone, shows that the choice of columns was kept.
 */
#include "model/schedule_file.h"
#include "reports/ExpPay.h"
#include "support/UiTestApp.h"
#include "support/find_child.h"
#include "support/people_fixture.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::Person;

using test::Find;

// Writes a week with one row for the first employee, so someone must be hired before it is called.
// It works on a copy of the tables and leaves the open week alone.
QString SaveWeek(test::TestApp& app, const QString& name, const QString& start, float hours) {
    Tables t = app.t;
    t.SchedEmpCount = 1;
    t.SchedEmp = {t.EmpTable[0]};
    t.Sched.assign(1, WeekCells{});
    t.EmpHours = {hours};
    t.WeekStart = start;
    const QString path = app.path(name);
    EXPECT_TRUE(WriteScheduleFile(t, path));
    return path;
}

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The open week is listed, another is added; the columns are put in another
// order and some left out; Export writes them so, and the next window starts
// from that choice.
TEST(PayrollUi, WeeksAndColumnsChosenAreExportedAndRemembered) {
    test::UiTestApp ui;
    test::Hire(ui.app, {Person(u"Adams", u"Ann", 1)}, 1);
    // Both settings must be in place before the window is built, since the open week is its first
    // entry.
    ui.app.t.HasFile = true;
    ui.app.t.SchedFile = SaveWeek(ui.app, u"w1.sch"_s, u"03/01/26"_s, 45);
    const QString second = SaveWeek(ui.app, u"w2.sch"_s, u"03/08/26"_s, 8);
    // Neither needs an open week.
    for (const char* name : {"mnuExportPayroll", "mnuImportEmp"}) {
        auto* action = ui.find<QAction>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }

    {
        // The block ends this window's life before the second one is created.
        ExpPay dialog(ui.app.ctx);
        dialog.show();
        auto* weeks = Find<QListWidget>(dialog, u"lstWeeks"_s);
        EXPECT_EQ(weeks->count(), 1);
        ui.app.prompts.chooseFile(second);
        QTest::mouseClick(Find<QPushButton>(dialog, u"cmdAddWeek"_s), Qt::LeftButton);
        EXPECT_EQ(weeks->count(), 2);

        auto* columns = Find<QListWidget>(dialog, u"lstColumns"_s);
        // Unticking leaves the items in the list, so the positions used below don't shift.
        for (int i = 0; i < columns->count(); ++i) {
            const QString heading = columns->item(i)->text();
            if (heading != u"Name"_s && heading != u"Total Pay"_s && heading != u"Week"_s)
                columns->item(i)->setCheckState(Qt::Unchecked);
        }
        columns->setCurrentRow(columns->count() - 1);  // Total Pay, to the top
        // Ten moves bring the last of eleven columns to the top; the remaining clicks must leave
        // it there.
        for (int i = 0; i < 12; ++i)
            QTest::mouseClick(Find<QPushButton>(dialog, u"cmdUp"_s), Qt::LeftButton);
        EXPECT_EQ(columns->item(0)->text(), u"Total Pay"_s);
        // A picture is saved only if the environment variable names a folder; otherwise this has
        // no effect.
        if (const QString folder = qEnvironmentVariable("QV_SCREENSHOTS"); !folder.isEmpty())
            dialog.grab().save(folder + u"/payroll.png"_s);

        const QString out = ui.app.path(u"pay.csv"_s);
        // The export asks for the file first and reports afterwards, all within the one click
        // below, so both answers are queued here.
        ui.app.prompts.chooseFile(out);
        ui.app.prompts.answer(Msg::IdOk);
        QTest::mouseClick(Find<QPushButton>(dialog, u"Command1_0"_s), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(ui.app.prompts.asked.back().text.startsWith(u"Exported 2 payroll rows to "_s));
        // At a wage of 10, 45 hours give 400 + 75 = 475 and 8 hours give 80, together 555. "Total"
        // stands under Week, the first column without a sum.
        EXPECT_EQ(
            QString::fromUtf8(test::FileBytes(out)),
            u"Total Pay,Week,Name\r\n475.00,2026-03-01,\"Adams, Ann\"\r\n80.00,2026-03-08,\"Adams, Ann\"\r\n"
            "555.00,Total,\r\n"_s);
    }
    ExpPay again(ui.app.ctx);
    // The remembered columns lead the list in their chosen order; any left out come after them.
    EXPECT_EQ(Texts(Find<QListWidget>(again, u"lstColumns"_s)).mid(0, 3),
              (QStringList{u"Total Pay"_s, u"Week"_s, u"Name"_s}));
    // Only ticked columns are returned, so this also shows that the others start unticked.
    EXPECT_EQ(again.columns(), (std::vector<PayrollColumn>{PayrollColumn::TotalPay, PayrollColumn::Week,
                                                           PayrollColumn::Name}));
}

}  // namespace
}  // namespace qv
