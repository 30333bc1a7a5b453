// Edit > Undo and Redo, Copy to Next Week and the exports through the main
// window: each change of the week taken back and done again, the saved
// point, changes made outside the history, and a new history for every week
// opened or made.

#include "model/tables.h"
#include "people/TemAvail.h"
#include "people/TempList.h"
#include "schedule/MainSchd.h"
#include "schedule/SchdInfo.h"
#include "schedule/TimeChng.h"
#include "schedule/week_build.h"
#include "shell/MDIMain.h"
#include "shell/startup.h"
#include "support/UiTestApp.h"
#include "support/small_business.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// The snapshot holds every cell row by row and then the three summary texts, so two states of the
// week compare with one ==. A different number of rows shows up as a list of a different length.
// Marks and the caption are not part of it.
QStringList Shown(const ScheduleGrid& grid) {
    QStringList texts;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < ScheduleGrid::kColumns; ++c)
            texts << grid.text(r, c);
    }
    for (int i = 0; i < 3; ++i)
        texts << grid.summary(i);
    return texts;
}

// A real mouse click is sent, so the dialog's own handling of the button runs instead of a direct
// call to its accept code. The dialog must have a button named Command1_0, since the lookup is not
// checked.
void ClickOk(QWidget& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(u"Command1_0"_s), Qt::LeftButton);
}

// One week passes through empty, filled, changed, saved and deleted states, with a snapshot for
// each that a later undo or redo has to reproduce. The order of the steps matters, because each
// undo is compared with the snapshot taken just before the change it takes back.
TEST(WeekCommandsUi, EveryChangeOfTheWeekIsTakenBackAndDoneAgain) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx));
    // The two actions are looked up once and kept, because the commands change their text and
    // enabled state in place as the history moves.
    QAction* undo = ui.main.findChild<QAction*>(u"mnuUndo"_s);
    QAction* redo = ui.main.findChild<QAction*>(u"mnuRedo"_s);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(redo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)}));

    ASSERT_TRUE(test::NewWeekOfJuly14(ui));
    bool shown = false;
    MainSchd* schd = ui.main.scheduleWindow();
    ASSERT_NE(schd, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    // This is the bottom of the history: the third undo further down has to arrive exactly here.
    const QStringList empty = Shown(ui.app.grid);

    // The answer is queued before the trigger, since the command asks its question while trigger()
    // is still running.
    ui.app.prompts.answer(Msg::IdOk);  // the week will be cleared
    ui.main.action(u"mnuAutoSched"_s)->trigger();
    const QStringList filled = Shown(ui.app.grid);
    ASSERT_NE(filled, empty);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), u"&Undo Auto Schedule"_s);

    // The handler is put in place before the double-click that opens the dialog, because it runs
    // from a timer once the dialog is up. The list positions are half hours from midnight: 18 is
    // 9:00a and 35 is 17.5 hours, or 5:30p.
    test::WhenModal<TimeChng>(shown, [](TimeChng& d) {
        d.findChild<QComboBox*>(u"Combo1_0"_s)->setCurrentIndex(18);
        d.findChild<QComboBox*>(u"Combo1_1"_s)->setCurrentIndex(35);
        ClickOk(d);
    });
    test::ClickCell(schd->grid(), 6, 2, true);
    ASSERT_TRUE(shown);
    const QStringList changed = Shown(ui.app.grid);
    EXPECT_EQ(ui.app.grid.text(6, 2), u"9:00a-5:30p"_s);
    EXPECT_EQ(undo->text(), u"&Undo Change Times"_s);

    // Saved here: undoing away from it and back makes the week unchanged.
    const QString week = ui.app.path(u"week.sch"_s);
    ui.app.prompts.chooseFile(week);
    ui.main.action(u"mnuSave"_s)->trigger();
    EXPECT_FALSE(ui.app.t.Dirty);
    // Saving took away the shortage marks of the filling, as opening the
    // file shows it.
    const QStringList saved = Shown(ui.app.grid);

    // A single click makes the cell the current one, which is the cell mnuDelete then empties.
    test::ClickCell(schd->grid(), 6, 2);
    ui.main.action(u"mnuDelete"_s)->trigger();
    EXPECT_EQ(ui.app.grid.text(6, 2), QString());
    EXPECT_EQ(undo->text(), u"&Undo Delete"_s);
    EXPECT_TRUE(ui.app.t.Dirty);

    // Three changes are held, so three undos walk back: the delete gives the saved week, the time
    // change gives the filled one, and the filling gives the empty one. Only the first stop equals
    // the file, so Dirty is false there and true again one step further back.
    undo->trigger();
    EXPECT_EQ(Shown(ui.app.grid), saved);
    EXPECT_FALSE(ui.app.t.Dirty);
    EXPECT_EQ(redo->text(), u"&Redo Delete"_s);
    undo->trigger();
    EXPECT_EQ(Shown(ui.app.grid), filled);
    EXPECT_TRUE(ui.app.t.Dirty);
    undo->trigger();
    EXPECT_EQ(Shown(ui.app.grid), empty);
    EXPECT_FALSE(undo->isEnabled());
    // Two redos replay the filling and the time change but not the delete, which lands on the
    // saved point again. The texts are compared with the snapshot from before the save, not the
    // one from after it.
    redo->trigger();
    redo->trigger();
    EXPECT_EQ(Shown(ui.app.grid), changed);
    EXPECT_FALSE(ui.app.t.Dirty);

    // Opening a week starts its own history.
    ui.app.prompts.chooseFile(week);
    ui.main.action(u"mnuOpen"_s)->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Nothing queued may be left over: an unused answer or file choice would mean that a question
    // expected above was never asked.
    EXPECT_TRUE(ui.app.prompts.exhausted());
}

// Undo and redo each come in two forms, the menu action and the key, so that the shortcuts are
// tried in the same sequences as the menu.
enum class Step { Delete, Undo, UndoKey, Redo, RedoKey, TempAvail, Save };

struct StateCase {
    const char* label;
    std::vector<Step> steps;
    bool changed;  // the week differs from its file at the end
};

// Schedule > Temporary Availabilities: Friday of the first employee in the
// list switched over, a change the undo history does not hold.
void ToggleTemporaryAvailability(MDIMain& main) {
    // Each dialog reports through its own flag, so the check at the end fails if either the list
    // or the availability dialog never came up.
    bool listShown = false;
    bool availShown = false;
    test::WhenModal<TempList>(listShown, [&availShown](TempList& list) {
        auto* view = list.findChild<QListView*>(u"List1"_s);
        // The click on the middle of the first row selects the employee whom the next button works
        // on.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 0)).center());
        // The inner handler is set only now, from inside the list's own handler. Set together with
        // the outer one, it would run while the list was still the active modal dialog and find no
        // TemAvail.
        test::WhenModal<TemAvail>(availShown, [](TemAvail& avail) {
            auto* friday = avail.findChild<QCheckBox*>(u"Check3D1_5"_s);
            // The box is inverted rather than set to a fixed value, so the step is a real change
            // whatever Friday was before.
            friday->setChecked(!friday->isChecked());
            ClickOk(avail);
        });
        QTest::mouseClick(list.findChild<QPushButton*>(u"Command1_3"_s), Qt::LeftButton);
        ClickOk(list);
    });
    main.action(u"mnuTempAvail"_s)->trigger();
    EXPECT_TRUE(listShown && availShown);
}

// Whatever Undo and Redo walk through, a week is unchanged only where it
// equals its file: a change outside the history after the save makes the
// saved point unreachable. The title's mark and the question on leaving
// follow the same fact after every step.
TEST(WeekCommandsUi, TheWeekIsUnchangedOnlyWhereItEqualsItsFile) {
    // The cases with an outside change are the telling ones. In the third, the delete is undone to
    // the saved point, the availability changes, and another delete is undone. The history stands
    // where it stood at the save, yet the week differs from its file, so true is expected. With a
    // save after the outside change, as in the sixth, the same walk ends at false.
    const StateCase cases[] = {
        {"undo to the saved point", {Step::Delete, Step::UndoKey}, false},
        {"redo away from it", {Step::Delete, Step::Undo, Step::RedoKey}, true},
        {"an outside change after undoing to the saved point",
         {Step::Delete, Step::UndoKey, Step::TempAvail, Step::Delete, Step::UndoKey},
         true},
        {"an outside change while changed", {Step::Delete, Step::TempAvail, Step::Undo}, true},
        {"an outside change, then redo and undo",
         {Step::Delete, Step::Undo, Step::TempAvail, Step::Redo, Step::Undo},
         true},
        {"saved after an outside change",
         {Step::Delete, Step::TempAvail, Step::Save, Step::Delete, Step::Undo},
         false},
        {"undo past the save", {Step::Delete, Step::Save, Step::Undo}, true},
        {"redo back to the save", {Step::Delete, Step::Save, Step::Undo, Step::Redo}, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a program of its own, so no history, file or queued answer carries over
        // from the case before.
        test::UiTestApp ui;
        test::OpenSavedWeek(ui, 3);
        MainSchd* schd = ui.main.scheduleWindow();
        ASSERT_NE(schd, nullptr);
        // Counts the deletes of this case to alternate between two rows. Of the three employees,
        // the first and third work on Monday, so the rows are FirstEmpRow + 0 and then + 2, and a
        // second delete finds a shift still there even when the first was not undone.
        int deleted = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step step = c.steps[i];
            // The keys go to the main window, also after a dialog closed.
            QApplication::setActiveWindow(&ui.main);
            switch (step) {
                case Step::Delete: {
                    // The shifts of Monday, in turn.
                    const int row = ui.app.t.FirstEmpRow + 2 * (deleted++ % 2);
                    test::ClickCell(schd->grid(), row, 2);
                    QTest::keyClick(&ui.main, Qt::Key_Delete);
                    EXPECT_EQ(ui.app.grid.text(row, 2), QString());
                    break;
                }
                case Step::Undo:
                    ui.main.action(u"mnuUndo"_s)->trigger();
                    break;
                case Step::UndoKey:
                    QTest::keyClick(&ui.main, Qt::Key_Z, Qt::ControlModifier);
                    break;
                case Step::Redo:
                    ui.main.action(u"mnuRedo"_s)->trigger();
                    break;
                case Step::RedoKey:
                    QTest::keyClick(&ui.main, Qt::Key_Y, Qt::ControlModifier);
                    break;
                case Step::TempAvail:
                    ToggleTemporaryAvailability(ui.main);
                    break;
                case Step::Save:
                    ui.main.action(u"mnuSave"_s)->trigger();
                    break;
            }
            // The title's mark is compared with the flag after each step and not only at the end,
            // so a failure names the step, counted from 1, at which they parted.
            EXPECT_EQ(ui.main.isWindowModified(), ui.app.t.Dirty) << "after step " << i + 1;
        }
        EXPECT_EQ(ui.app.t.Dirty, c.changed);
        EXPECT_EQ(ui.main.isWindowModified(), c.changed);

        // Cancel is queued only where the question is expected. Queued for an unchanged week, it
        // would stay unused and fail the exhausted() check below.
        if (c.changed)
            ui.app.prompts.answer(Msg::IdCancel);
        const size_t before = ui.app.prompts.asked.size();
        QApplication::setActiveWindow(&ui.main);
        QTest::keyClick(&ui.main, Qt::Key_Q, Qt::ControlModifier);
        // The count is compared first, so that a prompt from an earlier step is not taken for the
        // question on leaving, and back() is not called on an empty list.
        const bool asked = ui.app.prompts.asked.size() > before &&
                           ui.app.prompts.asked.back().text == u"Save changes to file?"_s;
        EXPECT_EQ(asked, c.changed);
        EXPECT_TRUE(ui.app.prompts.exhausted());
    }
}

TEST(WeekCommandsUi, NextWeekAndTheExportsRunFromTheMenus) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx));
    for (const char* name : {"mnuNextWeek", "mnuExportCsv", "mnuExportIcs", "mnuPublish"})
        EXPECT_FALSE(ui.main.action(QLatin1String(name))->isEnabled()) << name;
    // The week is chosen so that the next one falls in another year: 12/27/26 plus seven days is
    // 01/03/27.
    ui.app.t.WeekStart = u"12/27/26"_s;
    NewSchedule(ui.app.ctx);
    ui.app.prompts.answer(Msg::IdOk);
    ui.main.action(u"mnuAutoSched"_s)->trigger();

    // Each export needs two things queued, in the order they are used: the place to write to, then
    // OK for the message that reports the result.
    const QString csv = ui.app.path(u"week.csv"_s);
    ui.app.prompts.chooseFile(csv);
    ui.app.prompts.answer(Msg::IdOk);
    ui.main.action(u"mnuExportCsv"_s)->trigger();
    EXPECT_TRUE(QFile::exists(csv));
    EXPECT_TRUE(ui.app.prompts.asked.back().text.startsWith(u"Exported 3 employees to "_s));
    const QString cal = ui.app.path(u"cal"_s);
    ui.app.prompts.chooseFile(cal);
    ui.app.prompts.answer(Msg::IdOk);
    ui.main.action(u"mnuExportIcs"_s)->trigger();
    EXPECT_EQ(QDir(cal).entryList({u"*.ics"_s}, QDir::Files).size(), 3);
    EXPECT_TRUE(ui.app.prompts.asked.back().text.startsWith(u"Wrote 3 calendar files"_s));
    // Publishing again into the same folder asks before it replaces the page.
    const QString site = ui.app.path(u"site"_s);
    // The first pass writes the page and has its report acknowledged with OK. The second finds the
    // page there and is answered No, so it adds only the overwrite question.
    for (const bool again : {false, true}) {
        ui.app.prompts.chooseFile(site);
        if (again)
            ui.app.prompts.answer(Msg::IdNo);
        else
            ui.app.prompts.answer(Msg::IdOk);
        ui.main.action(u"mnuPublish"_s)->trigger();
    }
    // The last prompt is the overwrite question of the second pass, so the report of the first
    // pass is the one before it.
    const QString published = ui.app.prompts.asked[ui.app.prompts.asked.size() - 2].text;
    EXPECT_TRUE(published.startsWith(u"Published the week of 3 employees and their "_s) &&
                published.endsWith(QDir::toNativeSeparators(QDir(site).filePath(u"index.html"_s))))
        << published.toStdString();
    EXPECT_EQ(ui.app.prompts.asked.back().text, u"Overwrite Existing File?"_s);
    EXPECT_EQ(QDir(site).entryList({u"*.ics"_s}, QDir::Files).size(), 3);
    EXPECT_EQ(ui.app.status.text(), u"Ready"_s);

    ui.app.prompts.answer(Msg::IdNo);  // the filled week is not kept
    ui.app.prompts.answer(Msg::IdOk);
    ui.main.action(u"mnuNextWeek"_s)->trigger();
    EXPECT_EQ(ui.app.t.WeekStart, u"01/03/27"_s);
    EXPECT_TRUE(ui.app.prompts.asked.back().text.startsWith(u"Copied "_s));
    EXPECT_FALSE(ui.main.findChild<QAction*>(u"mnuUndo"_s)->isEnabled());  // a new week, a new history
    EXPECT_TRUE(ui.app.prompts.exhausted());
}

}  // namespace
}  // namespace qv
