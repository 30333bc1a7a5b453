#include "program/database.h"
#include "schedule/MainSchd.h"
#include "schedule/ScheduleModel.h"
#include "schedule/WarningsPanel.h"
#include "schedule/grid_window.h"
#include "schedule/labour_rules.h"
#include "schedule/rule_checks.h"
#include "schedule/time_change.h"
#include "settings/LabRules.h"
#include "support/UiTestApp.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::UiTestApp;

void SetRules(const Context& ctx, const LabourRules& rules) {
    auto db = OpenRulesDatabase(ctx);
    ASSERT_TRUE(db) << db.error().message().toStdString();
    ASSERT_TRUE(WriteLabourRules(**db, rules));
}

// Changes the times of a cell as a double-click on it does.
void ChangeTimes(UiTestApp& ui, int e, int d, int start, int end) {
    Context& ctx = ui.app.ctx;
    ctx.grid.currentRow = ctx.t.FirstEmpRow + e;
    ctx.grid.currentCol = d + 1;
    GridDoubleClick(ctx, [&] { TimeChange(ctx).accept(start, end); });
}

QString Cell(const QTableView* list, int row, int col) {
    return list->model()->index(row, col).data().toString();
}

// Smith works Monday 9:00a-5:30p; a Tuesday from 12:00a leaves him 6.5
// hours of rest, a Friday he is not available on is told too. The panel
// lists both as the manager edits, goes to the cell, and keeps an accepted
// warning listed as accepted while its cell loses the mark.
TEST(WarningsUi, ListsTheWeeksBrokenRulesAsItIsEditedGoesToTheCellAndAccepts) {
    UiTestApp ui;
    LabourRules rules;
    rules[Rule::MinRest] = {true, 11};
    SetRules(ui.app.ctx, rules);
    test::BuildWeek(ui.app, 3);
    WarningsPanel* panel = ui.main.warnings();
    ASSERT_NE(panel, nullptr);
    QCoreApplication::processEvents();
    QTableView* list = panel->list();
    auto* summary = panel->findChild<QLabel*>(u"WarningsSummary"_s);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(summary->text(), u"No warnings."_s);

    ChangeTimes(ui, 0, 2, 0, 8);
    ChangeTimes(ui, 1, 5, 18, 26);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(Cell(list, 0, 0),
              u"Smith, Ann: Tuesday: Too little rest: 6.5 hours since the shift before (at least 11)"_s);
    EXPECT_EQ(Cell(list, 0, 1), u"Open"_s);
    EXPECT_EQ(Cell(list, 1, 0), u"Jones, Ann: Friday: Scheduled on a day not available"_s);
    EXPECT_EQ(summary->text(), u"2 warnings."_s);
    const int row = ui.app.t.FirstEmpRow;
    EXPECT_EQ(ui.app.grid.mark(row, 3), u"Too little rest: 6.5 hours since the shift before (at least 11)"_s);
    EXPECT_EQ(ui.app.grid.mark(row + 1, 6), u"Scheduled on a day not available"_s);
    // The window's cell says it to a screen reader and in its tool tip.
    const QModelIndex marked = ui.main.scheduleWindow()->model()->index(ScheduleModel::ModelRow(row), 3);
    EXPECT_EQ(marked.data(Qt::AccessibleDescriptionRole).toString(), ui.app.grid.mark(row, 3));
    EXPECT_FALSE(marked.data(Qt::DecorationRole).isNull());

    // Enter on a warning makes its cell the grid's current one.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    const QModelIndex current = ui.main.scheduleWindow()->grid()->currentIndex();
    EXPECT_EQ(current.row() + 1, row + 1);
    EXPECT_EQ(current.column(), 6);

    auto* accept = panel->findChild<QPushButton*>(u"AcceptWarning"_s);
    list->setCurrentIndex(list->model()->index(0, 0));
    ASSERT_TRUE(accept->isEnabled());
    accept->click();
    EXPECT_EQ(Cell(list, 0, 1), u"Accepted"_s);
    EXPECT_EQ(accept->text(), u"&Reopen"_s);
    EXPECT_EQ(summary->text(), u"1 of 2 warnings open."_s);
    EXPECT_EQ(ui.app.grid.mark(row, 3), QString());
    {
        auto db = OpenRulesDatabase(ui.app.ctx);
        const auto key = KeyOfWeek(ui.app.t);
        ASSERT_TRUE(db && key);
        EXPECT_EQ(ReadAcceptedWarnings(**db, *key)->size(), 1u);
    }

    // A mended shift drops its warning, accepted or not.
    ChangeTimes(ui, 0, 2, 14, 22);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_TRUE(Cell(list, 0, 0).startsWith(u"Jones"_s));

    // The panel is a dock the manager can hide from the Schedule menu.
    QAction* shown = ui.main.action(u"mnuWarnings"_s);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isChecked());
    shown->trigger();
    EXPECT_FALSE(panel->isVisible());
    shown->trigger();
    EXPECT_TRUE(panel->isVisible());
}

// Keyboard alone: the preset fills the minors' limits, a school week below
// a school day is refused with a message, and OK stores what is shown.
TEST(WarningsUi, LaborRulesDialogOffersTheFederalPresetAndStoresTheRules) {
    UiTestApp ui;
    LabRules dialog(ui.app.ctx);
    ASSERT_FALSE(dialog.problem());
    auto* rest = dialog.findChild<QCheckBox*>(u"RestRule"_s);
    auto* restValue = dialog.findChild<QDoubleSpinBox*>(u"RestRuleValue"_s);
    ASSERT_TRUE(rest && restValue);
    EXPECT_FALSE(rest->isChecked());
    EXPECT_FALSE(restValue->isEnabled());
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QDoubleSpinBox*>(w) || qobject_cast<QComboBox*>(w))
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
    rest->setChecked(true);
    EXPECT_TRUE(restValue->isEnabled());
    restValue->setValue(10.5);
    dialog.findChild<QPushButton*>(u"UsFederalPreset"_s)->click();
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(u"SchoolDayRule"_s)->isChecked());
    EXPECT_EQ(dialog.findChild<QComboBox*>(u"LatestEndValue"_s)->currentText(), u"7:00p"_s);

    dialog.findChild<QDoubleSpinBox*>(u"SchoolWeekRuleValue"_s)->setValue(2);
    ui.app.prompts.answer(Msg::IdOk);
    dialog.findChild<QPushButton*>(u"RulesOK"_s)->click();
    ASSERT_EQ(ui.app.prompts.asked.size(), 1u);
    EXPECT_TRUE(ui.app.prompts.asked[0].text.contains(u"school week"_s));
    EXPECT_EQ(dialog.result(), 0);
    {
        auto db = OpenRulesDatabase(ui.app.ctx);
        EXPECT_EQ(*ReadLabourRules(**db), LabourRules{});
    }

    dialog.findChild<QDoubleSpinBox*>(u"SchoolWeekRuleValue"_s)->setValue(18);
    dialog.findChild<QPushButton*>(u"RulesOK"_s)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    LabourRules expected = LabourRules::UsFederalMinors({});
    expected[Rule::MinRest] = {true, 10.5};
    auto db = OpenRulesDatabase(ui.app.ctx);
    EXPECT_EQ(*ReadLabourRules(**db), expected);
}

}  // namespace
}  // namespace qv
