/*
 * Drives the employee, department and availability dialogs with simulated clicks and keys on
 * widgets found by object name, then compares what the widgets show with the shared tables, the
 * data file and the configuration. Answers to modal dialogs and prompts are set up before the
 * action that brings them up, because that action may not return until the dialog has closed.
 * Dialogs opened from other dialogs are answered from inside the outer answer, so the nesting of
 * the lambdas mirrors the nesting of the windows. Flags set by those answers are checked
 * afterwards, since a dialog that never appeared would otherwise skip its expectations unnoticed.
 */
#include "people/Depart.h"
#include "people/EditEmp.h"
#include "people/EmpData.h"
#include "people/EmpDef.h"
#include "people/PerAvail.h"
#include "people/Shiftreq.h"
#include "people/TemAvail.h"
#include "people/TempList.h"
#include "people/WorkRule.h"
#include "schedule/FindEmp.h"
#include "schedule/MainSchd.h"
#include "schedule/SchdInfo.h"
#include "shell/startup.h"
#include "support/small_business.h"

#include "people/AddJob.h"
#include "people/departments.h"
#include "people/employees.h"
#include "program/HelpViewer.h"
#include "program/data_lock.h"
#include "reports/Payroll.h"
#include "support/UiTestApp.h"
#include "support/find_child.h"
#include "support/people_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSysInfo>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::Person;

using test::Find;

// Qt drops mouse clicks on a disabled button, so the enabled check turns a click without effect
// into a failure that names the button. The ASSERT macros return from this helper only; the
// calling test goes on after a failure here.
void Click(QWidget& dialog, const QString& button) {
    auto* b = Find<QPushButton>(dialog, button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << button.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Item views take mouse events on their viewport, not on the view itself, so both the target and
// the coordinates belong to the viewport. Scrolling comes first because the rectangle of a row
// outside the visible part would put the click outside the viewport. The row must exist in the
// model.
void ClickRow(QListView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Answers the modal dialog of type D once it shows, however long that takes.
template <class D>
void WhenShown(std::function<void(D&)> answer) {
    // The timer has no parent and must outlive this function, which returns at once. It keeps the
    // answer alive in its connection and deletes itself after the dialog has been found.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        // Only the topmost modal window is looked at. While a dialog of another type is on top the
        // cast gives null and the next tick tries again.
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            // Deletion is deferred because this lambda belongs to the timer's connection and is
            // still running. Stopping as well matters: the answer may run a nested event loop, for
            // instance by opening another dialog, and a further tick there would answer the same
            // dialog twice.
            timer->deleteLater();
            timer->stop();
            answer(*dialog);
        }
    });
    // The timer repeats every 10 ms until it is stopped, which lets a dialog appear well after
    // this call.
    timer->start(10);
}

QString Row(QListView* view, int row) {
    return view->model()->index(row, 0).data().toString();
}

// Ctrl+E and the toolbar's employees button open the list; Add opens the
// data sheet, which opens the scheduling options and the permanent
// availability of the new employee; OK on all of them keeps it.
TEST(PeopleUi, AnEmployeeIsAddedThroughTheWindowsFromTheMainWindow) {
    test::UiTestApp ui;
    test::Hire(ui.app, {Person(u"Young", u"Yan", 1)}, 1);
    Tables& t = ui.app.t;
    t.DeptCount = 2;
    t.DeptNames = {u"Front"_s, u"Kitchen"_s};
    t.DeptBudgets = {0, 0};
    // The new employee's dialogs must start from these defaults. Box numbers are not indexes into
    // the texts: the options window shows texts[2], "30", in Text1_1 and texts[5], "4", in
    // Text1_5, and it has no Text1_4 at all.
    t.EmpDefaults.texts = {u"8.50"_s, u"0"_s, u"30"_s, u"2"_s, u"6"_s, u"4"_s};
    t.EmpDefaults.dept = 1;
    t.EmpDefaults.options = {kTrue, kFalse, kTrue, kFalse, kFalse};

    bool listShown = false, sheetShown = false, rulesShown = false, availShown = false;
    // The answer for the list has to be in place before Ctrl+E is sent further down. The answers
    // for the data sheet, the options and the availability are then registered one level deeper,
    // each just before the click that opens its window.
    test::WhenModal<EditEmp>(listShown, [&](EditEmp& list) {
        auto* view = Find<QListView>(list, u"List1"_s);
        EXPECT_EQ(view->model()->rowCount(), 1);
        // Edit (Command1_3) and Delete (Command1_2) need a chosen entry, and nothing is chosen
        // when the list opens.
        EXPECT_FALSE(Find<QPushButton>(list, u"Command1_3"_s)->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(list, u"Command1_2"_s)->isEnabled());
        test::WhenModal<EmpData>(sheetShown, [&](EmpData& sheet) {
            EXPECT_EQ(sheet.windowTitle(), u"Employee Data Sheet"_s);
            EXPECT_EQ(Find<QLineEdit>(sheet, u"Text1_12"_s)->text(), u"8.50"_s);
            EXPECT_TRUE(Find<QRadioButton>(sheet, u"Option3D1_0"_s)->isChecked());
            EXPECT_TRUE(Find<QRadioButton>(sheet, u"Option3D2_0"_s)->isChecked());
            EXPECT_EQ(Find<QGroupBox>(sheet, u"Frame3D2_0"_s)->title(), u"&Last Name"_s);
            Find<QLineEdit>(sheet, u"Text1_0"_s)->setText(u"Adams"_s);
            Find<QLineEdit>(sheet, u"Text1_1"_s)->setText(u"Ann"_s);
            test::WhenModal<WorkRule>(rulesShown, [&](WorkRule& rules) {
                EXPECT_TRUE(Find<QCheckBox>(rules, u"Check3D1_0"_s)->isChecked());
                EXPECT_EQ(Find<QComboBox>(rules, u"Combo1"_s)->currentText(), u"Kitchen"_s);
                EXPECT_EQ(Find<QLineEdit>(rules, u"Text1_1"_s)->text(), u"30"_s);
                EXPECT_EQ(Find<QLineEdit>(rules, u"Text1_5"_s)->text(), u"4"_s);
                EXPECT_EQ(rules.findChild<QLineEdit*>(u"Text1_4"_s), nullptr);
                // Changes the default of 4 to 3, so the stored maxDays shows that the edited value
                // was kept and not the default.
                Find<QLineEdit>(rules, u"Text1_5"_s)->setText(u"3"_s);
                Click(rules, u"Command1_0"_s);
            });
            Click(sheet, u"Command1_3"_s);
            test::WhenModal<PerAvail>(availShown, [&](PerAvail& avail) {
                // Until it is filled in, a new employee's availability has its seven days
                // unchecked, with 9:00a to 5:00p as the proposed times.
                for (int d = 0; d < 7; ++d) {
                    EXPECT_FALSE(Find<QCheckBox>(avail, u"Check3D1_%1"_s.arg(d))->isChecked());
                    EXPECT_EQ(Find<QComboBox>(avail, u"Combo1_%1"_s.arg(d))->currentText(), u"9:00a"_s);
                    EXPECT_EQ(Find<QComboBox>(avail, u"Combo2_%1"_s.arg(d))->currentText(), u"5:00p"_s);
                }
                // The last entry of a To list is the midnight that ends the day.
                Find<QCheckBox>(avail, u"Check3D1_0"_s)->setChecked(true);
                // The lists run in half-hour steps from midnight, so an index is a time: 12 is
                // 6:00a, 40 is 8:00p and 0 is the start of the day.
                Find<QComboBox>(avail, u"Combo1_0"_s)->setCurrentIndex(0);
                auto* to = Find<QComboBox>(avail, u"Combo2_0"_s);
                // The marks 0 to 48 make 49 entries, 24 hours of two steps and one more for the
                // end. Since 12:00a can mean either end of the day, the index has to tell them
                // apart: 0 to 48 is the whole day, stored below as {kTrue, 0, 48}.
                ASSERT_EQ(to->count(), 49);
                EXPECT_EQ(to->itemText(48), u"12:00a"_s);
                to->setCurrentIndex(48);
                Click(avail, u"Command1_0"_s);
            });
            Click(sheet, u"Command1_4"_s);
            Click(sheet, u"Command1_0"_s);
        });
        Click(list, u"Command1_4"_s);
        // The new employee is listed, sorted, at once.
        EXPECT_EQ(view->model()->rowCount(), 2);
        // The list text is last name, comma, first name and a trailing space; the comparison is
        // exact, so the space counts.
        EXPECT_EQ(Row(view, 0), u"Adams, Ann "_s);
        Click(list, u"Command1_0"_s);
    });
    QTest::keyClick(&ui.main, Qt::Key_E, Qt::ControlModifier);
    // An ASSERT inside one of the lambdas leaves only that lambda. These flags are what shows that
    // the four windows really came up.
    ASSERT_TRUE(listShown && sheetShown && rulesShown && availShown);

    const auto stored = test::Stored(ui.app, 2);
    ASSERT_EQ(stored.size(), 2U);
    // Storage keeps the order in which employees were added, so the new one is entry 1 here
    // although the sorted list shows the name in row 0.
    EXPECT_EQ(stored[1].lastName.text(), u"Adams"_s);
    // The text "8.50" from the defaults is stored as a number. 8.5 has an exact float value, so
    // comparing for equality is sound.
    EXPECT_EQ(stored[1].wage, 8.5F);
    EXPECT_EQ(stored[1].dept, 1);
    EXPECT_EQ(stored[1].maxDays, 3);
    EXPECT_EQ(stored[1].permAvail[0], (DayAvailability{kTrue, 0, 48}));
    // His week starts from the availability his sheet gave him.
    EXPECT_EQ(stored[1].weekAvail, stored[1].permAvail);
    EXPECT_EQ(stored[1].empId, 2);
    EXPECT_EQ(test::CfgRecord(ui.app, CfgRec::EmpCount).toInt16(), 2);

    // The toolbar button opens the same list.
    bool again = false;
    // Leaves the list through Command1_1 this time, where the first visit used Command1_0.
    test::WhenModal<EditEmp>(again, [](EditEmp& list) { Click(list, u"Command1_1"_s); });
    auto* button = ui.find<QAbstractButton>(u"GroupPush3D1_7"_s);
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_TRUE(again);
}

// Of two employees of one name, Edit and Delete act on the entry chosen.
TEST(PeopleUi, EditAndDeleteActOnTheChosenOfTwoEmployeesOfOneName) {
    test::TestApp app;
    // The two records show the same text in the list. The social security numbers are there to
    // tell which one a data sheet has opened.
    EmployeeRecord first = Person(u"Smith", u"Ann", 1);
    first.socialSecurity.set(u"111-11-1111");
    EmployeeRecord second = Person(u"Smith", u"Ann", 2);
    second.socialSecurity.set(u"222-22-2222");
    // Three numberings differ here on purpose. Entries are 0, 1, 2 in the order given, with ids 1,
    // 3, 2, while the sorted list puts entry 1 in row 0 and the two of the same name, entries 0
    // and 2, in rows 1 and 2.
    test::Hire(app, {first, Person(u"Baker", u"Bob", 3), second}, 3);

    EditEmp list(app.ctx);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto* view = Find<QListView>(list, u"List1"_s);
    ASSERT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(Row(view, 1), u"Smith, Ann "_s);
    EXPECT_EQ(Row(view, 2), u"Smith, Ann "_s);

    ClickRow(view, 1);
    // selectedEntry gives the position in the employee table, not the row: row 1 was clicked and
    // entry 0 is chosen.
    EXPECT_EQ(list.selectedEntry(), 0);
    // Choosing an entry by mouse moves the focus to Edit.
    EXPECT_TRUE(Find<QPushButton>(list, u"Command1_3"_s)->hasFocus());
    bool shown = false;
    test::WhenModal<EmpData>(shown, [](EmpData& sheet) {
        EXPECT_EQ(Find<QLineEdit>(sheet, u"Text1_3"_s)->text(), u"111-11-1111"_s);
        Find<QLineEdit>(sheet, u"Text1_1"_s)->setText(u"Anna"_s);
        Click(sheet, u"Command1_0"_s);
    });
    Click(list, u"Command1_3"_s);
    ASSERT_TRUE(shown);
    auto stored = test::Stored(app, 3);
    EXPECT_EQ(stored[0].firstName.text(), u"Anna"_s);
    EXPECT_EQ(stored[2].firstName.text(), u"Ann"_s);
    // The changed name shows at once, in its sorted place, still chosen.
    EXPECT_EQ(Row(view, 1), u"Smith, Ann "_s);
    EXPECT_EQ(Row(view, 2), u"Smith, Anna "_s);
    // With the longer first name entry 0 sorts behind its former twin and moves from row 1 to row
    // 2. The choice follows the employee, not the row.
    EXPECT_EQ(list.selectedEntry(), 0);

    // Delete asks first, naming the employee; No keeps it.
    ClickRow(view, 1);
    app.prompts.answer(Msg::IdNo);
    Click(list, u"Command1_2"_s);
    EXPECT_EQ(app.t.EmpCount, 3);
    // The refused deletion left the choice in place, so a second click on Delete asks about the
    // same employee without choosing again.
    app.prompts.answer(Msg::IdYes);
    Click(list, u"Command1_2"_s);
    ASSERT_EQ(app.prompts.asked.size(), 2U);
    EXPECT_EQ(app.prompts.asked[0].text, u"Delete the employee \"Smith, Ann\"?"_s);
    // DefaultButton2 makes No the default of the question, so a hasty Enter does not delete.
    EXPECT_EQ(app.prompts.asked[0].style, Msg::YesNo | Msg::Question | Msg::DefaultButton2);
    stored = test::Stored(app, 2);
    ASSERT_EQ(stored.size(), 2U);
    // The record with id 2 has gone. The remaining ones move up and keep their ids, so position
    // and id differ from here on: entry 1 has id 3.
    EXPECT_EQ(stored[0].empId, 1);
    EXPECT_EQ(stored[1].empId, 3);
    EXPECT_EQ(view->model()->rowCount(), 2);
    // Deleting leaves nothing chosen, which disables Delete until another entry is picked.
    EXPECT_FALSE(Find<QPushButton>(list, u"Command1_2"_s)->isEnabled());
}

TEST(PeopleUi, TheEmployeeListWorksByKeyboard) {
    test::TestApp app;
    test::Hire(app, {Person(u"Baker", u"Bob", 1), Person(u"Adams", u"Ann", 2)}, 2);
    EditEmp list(app.ctx);
    list.show();
    // Keyboard focus exists only in the active window. Without activation and the wait for it, the
    // focus check and the access key below would fail whatever the dialog does.
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    auto* view = Find<QListView>(list, u"List1"_s);
    auto* edit = Find<QPushButton>(list, u"Command1_3"_s);
    ASSERT_TRUE(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE(edit->isEnabled());
    // The test does not fix which entry the Down key chooses. It remembers the entry and compares
    // its name with the one the data sheet shows.
    const int chosen = list.selectedEntry();
    EXPECT_GE(chosen, 0);

    // The access key, then Enter on the focused button, open the chosen one.
    int sheets = 0;
    QString shownName;
    const auto answer = [&](EmpData& sheet) {
        ++sheets;
        shownName = Find<QLineEdit>(sheet, u"Text1_0"_s)->text().trimmed();
        QTest::keyClick(&sheet, Qt::Key_Escape);
    };
    // The polling helper is used because the access key opens the sheet only after a delay.
    WhenShown<EmpData>(answer);
    QTest::keyClick(&list, Qt::Key_E, Qt::AltModifier);
    // An access key clicks its button a moment later, as a mouse click shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheets == 1; }));
    EXPECT_EQ(shownName, app.t.EmpTable[static_cast<size_t>(chosen)].lastName.text());
    edit->setFocus();
    // The helper answers a single dialog and then stops, so the second opening needs its own
    // registration.
    WhenShown<EmpData>(answer);
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter on the focused button clicks it at once, so the second sheet has come and gone when
    // keyClick returns and no wait is needed.
    EXPECT_EQ(sheets, 2);
    EXPECT_TRUE(list.isVisible());
}

TEST(PeopleUi, CancelOnTheDataSheetOfANewEmployeeLeavesNoEntry) {
    test::TestApp app;
    test::Hire(app, {Person(u"Baker", u"Bob", 1)}, 1);
    // Taken after the fixture has written its employee, as the state that Cancel has to leave
    // untouched byte for byte.
    const QByteArray dat = test::FileBytes(app.t.DatFile);
    EditEmp list(app.ctx);
    list.show();
    bool shown = false;
    test::WhenModal<EmpData>(shown, [](EmpData& sheet) {
        Find<QLineEdit>(sheet, u"Text1_0"_s)->setText(u"Gone"_s);
        QTest::keyClick(&sheet, Qt::Key_Escape);
    });
    Click(list, u"Command1_4"_s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Find<QListView>(list, u"List1"_s)->model()->rowCount(), 1);
    EXPECT_EQ(app.t.EmpCount, 1);
    EXPECT_EQ(test::FileBytes(app.t.DatFile), dat);
    // The id given to the cancelled employee is not taken back. The only employee has id 1, yet
    // the counter reads 2, so the next one added cannot receive the cancelled id.
    EXPECT_EQ(test::CfgRecord(app, CfgRec::LastEmpId).toInt16(), 2);
}

TEST(PeopleUi, AddWhileAnotherProgramHoldsTheDataFolderSaysWhoAndAddsNothing) {
    test::TestApp app;
    test::Hire(app, {Person(u"Baker", u"Bob", 1)}, 1);
    const QByteArray dat = test::FileBytes(app.t.DatFile);
    const QByteArray cfg = test::FileBytes(app.t.CfgFile);
    EditEmp list(app.ctx);
    list.show();
    DataLock other;
    // A second lock object plays the other program. The hold lasts to the end of the test, so the
    // folder is still in use when Add is clicked.
    const DataLockHold held(other, app.t);
    ASSERT_TRUE(held);

    app.prompts.answer(Msg::IdOk);
    // The data sheet never opens: nothing is added that could not be stored.
    Click(list, u"Command1_4"_s);
    ASSERT_EQ(app.prompts.asked.size(), 1U);
    const QString text = app.prompts.asked[0].text;
    EXPECT_TRUE(text.contains(u"is in use by"_s)) << text.toStdString();
    // The holder named in the message is this very process, hence the name of the local machine.
    EXPECT_TRUE(text.contains(QSysInfo::machineHostName())) << text.toStdString();
    EXPECT_EQ(Find<QListView>(list, u"List1"_s)->model()->rowCount(), 1);
    EXPECT_EQ(app.t.EmpCount, 1);
    EXPECT_EQ(test::FileBytes(app.t.DatFile), dat);
    // The configuration must be unchanged too, unlike after a cancelled Add, which uses up an id.
    // The refusal therefore has to come before an id is given out.
    EXPECT_EQ(test::FileBytes(app.t.CfgFile), cfg);
}

// Employees > Add, then Cancel on the data sheet, with a week open in the
// main window: the week is as it was, its rows, its changed state and the
// saved point that Undo goes back to.
TEST(PeopleUi, CancelOnANewEmployeeLeavesTheOpenWeekAsItWas) {
    // The second pass starts with an unsaved edit, so that taking back the new row is told apart
    // from simply clearing the changed state. A fresh program is built for each pass because the
    // second one ends with an Undo.
    for (const bool editedBefore : {false, true}) {
        SCOPED_TRACE(editedBefore ? "after an edit" : "as opened");
        test::UiTestApp ui;
        test::OpenSavedWeek(ui, 3);
        QTableView* grid = ui.main.scheduleWindow()->grid();
        if (editedBefore) {
            // Deleting the shift in one cell of the first employee's row makes the week changed
            // and gives Undo one step.
            test::ClickCell(grid, ui.app.t.FirstEmpRow, 2);
            ui.main.action(u"mnuDelete"_s)->trigger();
        }
        const int rows = ui.app.grid.rowCount();
        // The row count is captured by value as it was before the dialogs, so both calls read the
        // same range of cells. A row added or lost is caught by the separate counts below.
        const auto cells = [&ui, rows] {
            QStringList texts;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < ScheduleGrid::kColumns; ++c)
                    texts << ui.app.grid.text(r, c);
            return texts.join(u'|');
        };
        const QString before = cells();
        const int modelRows = grid->model()->rowCount();

        bool listShown = false;
        bool sheetShown = false;
        // The title follows while the dialogs are still open: the new row
        // changes the week, Cancel takes the change back.
        test::WhenModal<EditEmp>(listShown, [&](EditEmp& list) {
            test::WhenModal<EmpData>(sheetShown, [&ui](EmpData& sheet) {
                // The new employee's row is already in the week while the sheet is open, so the
                // title shows a change even in the pass that began without one.
                EXPECT_TRUE(ui.main.isWindowModified());
                Click(sheet, u"Command1_1"_s);
            });
            Click(list, u"Command1_4"_s);
            // Checked while the list is still open: Cancel on the sheet has to restore the state
            // itself, not the closing of the list.
            EXPECT_EQ(ui.main.isWindowModified(), editedBefore);
            Click(list, u"Command1_0"_s);
        });
        ui.main.action(u"mnuEditEmp"_s)->trigger();
        ASSERT_TRUE(listShown && sheetShown);
        EXPECT_EQ(ui.app.t.SchedEmpCount, 3);
        EXPECT_EQ(ui.app.grid.rowCount(), rows);
        EXPECT_EQ(grid->model()->rowCount(), modelRows);
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(ui.app.t.Dirty, editedBefore);
        EXPECT_EQ(ui.main.isWindowModified(), editedBefore);

        QAction* undo = ui.main.action(u"mnuUndo"_s);
        // A cancelled Add must not leave a step of its own. Undo is available only where the
        // earlier edit made one.
        EXPECT_EQ(undo->isEnabled(), editedBefore);
        if (editedBefore) {
            // A single Undo has to reach the saved point. If Cancel had lost that point or added a
            // step, the week would still count as changed here.
            undo->trigger();
            EXPECT_FALSE(ui.app.t.Dirty);
            EXPECT_FALSE(ui.main.isWindowModified());
        }
        EXPECT_TRUE(ui.app.prompts.exhausted());
    }
}

TEST(PeopleUi, DepartmentsAddRefusesAnEmptyNameAndDeleteAsksNamingIt) {
    test::TestApp app;
    test::Hire(app, {}, 0);
    Depart dialog(app.ctx);
    dialog.show();
    auto* list = Find<QListWidget>(dialog, u"List1"_s);
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(Find<QPushButton>(dialog, u"Command1_3"_s)->isEnabled());

    bool shown = false;
    test::WhenModal<AddJob>(shown, [&app](AddJob& add) {
        EXPECT_EQ(add.windowTitle(), u"Add Department"_s);
        // The refusal of the empty name shows one message, whose answer must be waiting before OK
        // is clicked.
        app.prompts.answer(Msg::IdOk);
        Click(add, u"Command1_0"_s);  // no name yet: refused, the dialog stays
        EXPECT_TRUE(add.isVisible());
        QTest::keyClicks(Find<QLineEdit>(add, u"Text1"_s), u"Sales"_s);
        // Enter in the text box acts as OK, so the department is added without a second click.
        QTest::keyClick(Find<QLineEdit>(add, u"Text1"_s), Qt::Key_Return);
    });
    Click(dialog, u"Command1_4"_s);
    ASSERT_TRUE(shown);
    ASSERT_EQ(app.prompts.asked.size(), 1U);
    EXPECT_EQ(app.prompts.asked[0].style, Msg::Exclamation);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), u"Sales"_s);

    list->setCurrentRow(0);
    // The assignment yields the flag itself, so it is reset and handed over in one expression.
    test::WhenModal<Shiftreq>(shown = false, [](Shiftreq& req) {
        EXPECT_EQ(req.windowTitle(), u"Shift Requirements - Sales"_s);
        // Days count from Sunday as 0, which makes frame 4 Thursday.
        EXPECT_EQ(Find<QGroupBox>(req, u"Frame3D1_4"_s)->title(), u"T&hursday"_s);
        Find<QLineEdit>(req, u"Text1_10"_s)->setText(u"3"_s);
        Click(req, u"Command1_0"_s);
    });
    Click(dialog, u"Command1_2"_s);
    // The key is the box number plus one: box 10 is written as "ShiftReq 11". With three shifts a
    // day, box 10 is day 3, shift 2, since 3 * 3 + 1 = 10.
    EXPECT_EQ(app.settings.ReadINIString(u"ShiftReq 11"_s, {}), u"3"_s);

    app.prompts.answer(Msg::IdYes);
    Click(dialog, u"Command1_5"_s);
    EXPECT_EQ(app.prompts.asked.back().text, u"Delete the department \"Sales\"?"_s);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::DeptCount).toInt16(), 0);
}

// Undo steps name rows by position: a cancelled Add keeps the week's
// history, a removed employee's row starts a new one.
TEST(PeopleUi, AnEmployeeRemovedFromTheOpenWeekEndsItsUndoHistory) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    // The sample business is read from its files, so they must be written before the program
    // starts, and the tables loaded before a week can be made.
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx));
    bool shown = false;
    test::WhenModal<SchdInfo>(shown, [](SchdInfo& d) { Click(d, u"Command1_0"_s); });
    ui.main.action(u"mnuNew"_s)->trigger();
    ASSERT_TRUE(shown);
    ui.app.prompts.answer(Msg::IdOk);  // the week will be cleared
    // Automatic scheduling fills the new week and gives Undo the step whose survival the rest of
    // the test follows.
    ui.main.action(u"mnuAutoSched"_s)->trigger();
    QAction* undo = ui.main.findChild<QAction*>(u"mnuUndo"_s);
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());

    test::WhenModal<EditEmp>(shown, [](EditEmp& list) {
        WhenShown<EmpData>([](EmpData& sheet) { QTest::keyClick(&sheet, Qt::Key_Escape); });
        Click(list, u"Command1_4"_s);
        Click(list, u"Command1_0"_s);
    });
    ui.main.action(u"mnuEditEmp"_s)->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(undo->isEnabled());
    // The row of the cancelled employee is gone again and the week has its three employees.
    EXPECT_EQ(ui.app.t.SchedEmpCount, 3);

    test::WhenModal<EditEmp>(shown, [&ui](EditEmp& list) {
        ClickRow(Find<QListView>(list, u"List1"_s), 0);
        ui.app.prompts.answer(Msg::IdYes);
        Click(list, u"Command1_2"_s);
        Click(list, u"Command1_0"_s);
    });
    ui.main.action(u"mnuEditEmp"_s)->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(ui.app.t.SchedEmpCount, 2);
    EXPECT_FALSE(undo->isEnabled());
    // Losing a row is a change to the week that still has to be saved, even though Undo can no
    // longer take it back.
    EXPECT_TRUE(ui.app.t.Dirty);
}

// The payroll dialog stands over the departments, wherever they are.
TEST(PeopleUi, TheDepartmentsOfTheMainWindowOpenThePayrollOfTheChosenDepartment) {
    test::UiTestApp ui;
    test::Hire(ui.app, {}, 0);
    ASSERT_TRUE(AddDepartment(ui.app.ctx, u"Front"_s));
    ASSERT_TRUE(AddDepartment(ui.app.ctx, u"Kitchen"_s));
    bool listShown = false;
    bool payrollShown = false;
    test::WhenModal<Depart>(listShown, [&](Depart& dialog) {
        auto* list = Find<QListWidget>(dialog, u"List1"_s);
        ASSERT_EQ(list->count(), 2);
        // The second department is chosen, so the final check on SelectedDept expects 1, a value
        // distinct from the first entry's 0.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        WhenShown<Payroll>([&](Payroll& payroll) {
            payrollShown = true;
            // Over the dialog that opened it, not at a place of the screen.
            EXPECT_EQ(payroll.parentWidget(), &dialog);
            const QPoint offset = payroll.geometry().center() - dialog.geometry().center();
            // The centers may differ by 4 pixels in all, adding both directions: an offset of (2,
            // -2) passes and (3, 2) does not.
            EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ", " << offset.y();
            QTest::keyClick(&payroll, Qt::Key_Escape);
        });
        Click(dialog, u"Command1_3"_s);
        // The dialog may appear only after the click has returned. Waiting lets the polling timer
        // find it before the department list is closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return payrollShown; }));
        Click(dialog, u"Command1_1"_s);
    });
    ui.main.action(u"mnuDept"_s)->trigger();
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(payrollShown);
    EXPECT_EQ(ui.app.t.SelectedDept, 1);
}

TEST(PeopleUi, TemporaryAvailabilityIsWrittenAndTheWeekMarkedChanged) {
    test::UiTestApp ui;
    test::BuildWeek(ui.app, 2);
    // The week was built in memory only. The employees and their count are written out so that the
    // file can be read back at the end.
    ASSERT_TRUE(EmployeeFile(ui.app.t.DatFile).write(0, ui.app.t.EmpTable));
    ASSERT_TRUE(ConfigFile(ui.app.t.CfgFile).write(CfgRec::EmpCount, TaggedValue::FromInt16(2)));
    // The week's file does not exist: the list keeps the table's availability.
    bool listShown = false, availShown = false;
    test::WhenModal<TempList>(listShown, [&](TempList& list) {
        auto* view = Find<QListView>(list, u"List1"_s);
        ASSERT_EQ(view->model()->rowCount(), 2);
        EXPECT_EQ(Row(view, 0), u"Jones, Ann "_s);
        EXPECT_FALSE(Find<QPushButton>(list, u"Command1_3"_s)->isEnabled());
        // Row 0 of the sorted list is entry 1 of the table, which is why the change is expected in
        // stored[1] below.
        ClickRow(view, 0);
        test::WhenModal<TemAvail>(availShown, [](TemAvail& avail) {
            EXPECT_EQ(avail.windowTitle(), u"Temporary Availability"_s);
            EXPECT_FALSE(Find<QCheckBox>(avail, u"Check3D1_5"_s)->isChecked());
            EXPECT_EQ(Find<QComboBox>(avail, u"Combo2_0"_s)->currentIndex(), 48);
            Find<QCheckBox>(avail, u"Check3D1_5"_s)->setChecked(true);
            // Index 20 is 10:00a in half-hour steps. The To list is left alone at 48, so the day
            // becomes {kTrue, 20, 48}.
            Find<QComboBox>(avail, u"Combo1_5"_s)->setCurrentIndex(20);
            Click(avail, u"Command1_0"_s);
        });
        Click(list, u"Command1_3"_s);
        Click(list, u"Command1_0"_s);
    });
    // Queued before the menu is triggered, because the message about the week file comes up during
    // that call.
    ui.app.prompts.answer(Msg::IdOk);  // the week file that cannot be read
    ui.main.action(u"mnuTempAvail"_s)->trigger();
    ASSERT_TRUE(listShown && availShown);
    EXPECT_TRUE(ui.app.t.Dirty);
    const auto stored = test::Stored(ui.app, 2);
    EXPECT_EQ(stored[1].weekAvail[5], (DayAvailability{kTrue, 20, 48}));
    // The other employee's day is still as built, which shows that only the chosen one was
    // written.
    EXPECT_EQ(stored[0].weekAvail[5], (DayAvailability{kFalse, 0, 48}));
}

// F1 in every dialog of employees and departments, and in the week's and
// the budget's small dialogs, shows its own page of the help file the
// program ships.
TEST(PeopleUi, F1InEachDialogShowsItsHelpTopic) {
    test::TestApp app;
    // One employee and one selected department give the dialogs below something to show when they
    // are constructed.
    test::Hire(app, {Person(u"Baker", u"Bob", 1)}, 1);
    app.t.DeptCount = 1;
    app.t.DeptNames = {u"Front"_s};
    app.t.DeptBudgets = {1000};
    app.t.SelectedDept = 0;
    const QString shipped = QDir(QStringLiteral(QV_SOURCE_DIR)).filePath(u"data/quorvant.hlp"_s);
    // QFile::copy does not overwrite an existing file, so an earlier help file has to go first.
    QFile::remove(app.t.HelpFile);
    ASSERT_TRUE(QFile::copy(shipped, app.t.HelpFile));
    // Declared before the table because the data sheet's factory captures it by reference, and it
    // must outlive that dialog.
    EmployeeDialogs sheets;
    // Each row holds a factory instead of a dialog, so only one dialog exists at a time, and its
    // topic comes from the class's own constant.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        int topic;
    } cases[] = {
        {"EditEmp", [&] { return std::make_unique<EditEmp>(app.ctx); }, EditEmp::kHelpTopic},
        {"EmpData", [&] { return std::make_unique<EmpData>(app.ctx, sheets); }, EmpData::kHelpTopic},
        {"PerAvail", [&] { return std::make_unique<PerAvail>(app.ctx); }, PerAvail::kHelpTopic},
        {"WorkRule", [&] { return std::make_unique<WorkRule>(app.ctx); }, WorkRule::kHelpTopic},
        {"EmpDef", [&] { return std::make_unique<EmpDef>(app.ctx); }, EmpDef::kHelpTopic},
        {"Depart", [&] { return std::make_unique<Depart>(app.ctx); }, Depart::kHelpTopic},
        {"AddJob", [&] { return std::make_unique<AddJob>(app.ctx); }, AddJob::kHelpTopic},
        {"Shiftreq", [&] { return std::make_unique<Shiftreq>(app.ctx, 0); }, Shiftreq::kHelpTopic},
        {"TempList", [&] { return std::make_unique<TempList>(app.ctx); }, TempList::kHelpTopic},
        {"TemAvail", [&] { return std::make_unique<TemAvail>(app.ctx); }, TemAvail::kHelpTopic},
        {"Payroll", [&] { return std::make_unique<Payroll>(app.ctx); }, Payroll::kHelpTopic},
        {"SchdInfo", [&] { return std::make_unique<SchdInfo>(app.ctx); }, SchdInfo::kHelpTopic},
        {"FindEmp", [&] { return std::make_unique<FindEmp>(app.ctx); }, FindEmp::kHelpTopic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        // From whichever control has the focus.
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
        QTest::keyClick(focus, Qt::Key_F1);
        // The help window is looked up as a child of the dialog, so one opened by an earlier
        // dialog of the loop cannot be mistaken for it.
        auto* help = dialog->findChild<HelpViewer*>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->currentTopic(), c.topic);
        EXPECT_TRUE(help->isVisible());
    }
}

TEST(PeopleUi, ShiftRequirementsRefuseATextThatIsNoNumberAndStoreNothing) {
    test::TestApp app;
    app.t.DeptCount = 1;
    app.t.DeptNames = {u"Front"_s};
    Shiftreq dialog(app.ctx, 0);
    dialog.show();
    // Three boxes a day from Sunday: Monday is day 1, so its second shift is box 1 * 3 + 1 = 4.
    auto* monday2 = Find<QLineEdit>(dialog, u"Text1_4"_s);
    monday2->setText(u"abc"_s);
    // A valid value in a box before the wrong one. If boxes were stored as they are read, this one
    // would already be written when the refusal comes.
    Find<QLineEdit>(dialog, u"Text1_0"_s)->setText(u"2"_s);
    app.prompts.answer(Msg::IdOk);
    Click(dialog, u"Command1_0"_s);
    ASSERT_EQ(app.prompts.asked.size(), 1U);
    EXPECT_TRUE(
        app.prompts.asked[0].text.startsWith(u"\"abc\" is not a number of employees (Monday, Shift 2)."_s))
        << app.prompts.asked[0].text.toStdString();
    EXPECT_EQ(app.prompts.asked[0].style, Msg::Exclamation);
    // The dialog stays, at the box to mend, and the file is as it was.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), monday2);
    EXPECT_EQ(monday2->selectedText(), u"abc"_s);
    // The fallback text comes back only if the key was never written, which proves that the valid
    // box was held back as well.
    EXPECT_EQ(app.settings.ReadINIString(u"ShiftReq 1"_s, u"(missing)"_s), u"(missing)"_s);

    monday2->setText(u"3"_s);
    Click(dialog, u"Command1_0"_s);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Box 4 goes to key 5 and box 0 to key 1. Both are stored now that the whole dialog can be
    // read.
    EXPECT_EQ(app.settings.ReadINIString(u"ShiftReq 5"_s, {}), u"3"_s);
    EXPECT_EQ(app.settings.ReadINIString(u"ShiftReq 1"_s, {}), u"2"_s);
}

// Every label leads to its box by its access key, every option and OK has
// one, and no two share a key.
TEST(PeopleUi, EmployeeDefaultsReachEveryControlByItsAccessKey) {
    test::TestApp app;
    app.t.DeptCount = 1;
    app.t.DeptNames = {u"Front"_s};
    EmpDef dialog(app.ctx);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    std::vector<std::pair<QString, QWidget*>> keyed;  // caption, the control its key reaches
    // The labels cannot take focus themselves. Their access key goes to the buddy, so the buddy is
    // recorded as the control to reach.
    for (int i = 0; i < 7; ++i) {
        auto* label = Find<QLabel>(dialog, u"Label1_%1"_s.arg(i));
        keyed.emplace_back(label->text(), label->buddy());
    }
    for (int k = 0; k < 5; ++k) {
        auto* option = Find<QRadioButton>(dialog, u"Option3D1_%1"_s.arg(k));
        keyed.emplace_back(option->text(), option);
    }
    // OK has no control to reach, so null marks it as an entry whose key is only checked for
    // presence and uniqueness.
    keyed.emplace_back(Find<QPushButton>(dialog, u"Command1_0"_s)->text(), nullptr);
    QSet<QString> keys;
    for (const auto& [caption, control] : keyed) {
        SCOPED_TRACE(caption.toStdString());
        // The mnemonic is Alt with the letter after the ampersand, and it is empty when the
        // caption has none.
        const QKeySequence key = QKeySequence::mnemonic(caption);
        ASSERT_FALSE(key.isEmpty());
        EXPECT_FALSE(keys.contains(key.toString())) << key.toString().toStdString();
        keys.insert(key.toString());
        // Keys of option buttons and OK are not pressed: they would click, changing a choice or
        // closing the dialog in the middle of the loop.
        if (!control || qobject_cast<QRadioButton*>(control))
            continue;
        ASSERT_NE(control, nullptr);
        QTest::keySequence(&dialog, key);
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
    // The captions' words are kept.
    EXPECT_EQ(Find<QLabel>(dialog, u"Label1_2"_s)->text().remove(u'&'), u"Max. Hours/Week:"_s);
    EXPECT_EQ(Find<QRadioButton>(dialog, u"Option3D1_1"_s)->text().remove(u'&'), u"Part Time"_s);
}

TEST(PeopleUi, EmployeeDefaultsShowAndWriteAllTwelveValues) {
    test::TestApp app;
    app.t.DeptCount = 2;
    app.t.DeptNames = {u"Front"_s, u"Kitchen"_s};
    app.t.EmpDefaults.texts = {u"9"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    app.t.EmpDefaults.dept = 1;
    app.t.EmpDefaults.options = {kFalse, kTrue, kFalse, kTrue, kFalse};
    // Written first so that the configuration holds the old values and the later checks can tell
    // that OK replaced them.
    ASSERT_TRUE(SaveEmployeeDefaults(static_cast<const Tables&>(app.t)));

    EmpDef dialog(app.ctx);
    EXPECT_EQ(Find<QLineEdit>(dialog, u"Text1_5"_s)->text(), u"5"_s);
    EXPECT_EQ(Find<QComboBox>(dialog, u"Combo1"_s)->currentText(), u"Kitchen"_s);
    // Options 0 and 1 exclude each other, and so do 2 to 4 as a separate group; that is why
    // buttons 1 and 3 can both be checked.
    EXPECT_TRUE(Find<QRadioButton>(dialog, u"Option3D1_1"_s)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(dialog, u"Option3D1_3"_s)->isChecked());
    Find<QLineEdit>(dialog, u"Text1_5"_s)->setText(u"6"_s);
    Find<QComboBox>(dialog, u"Combo1"_s)->setCurrentIndex(0);
    // Checking option 0 clears option 1, so two stored values change: record 13 becomes true and
    // record 14 false.
    Find<QRadioButton>(dialog, u"Option3D1_0"_s)->setChecked(true);
    Click(dialog, u"Command1_0"_s);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(test::CfgRecord(app, 8).toText(), u"6"_s);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::DefaultDept).toInt16(), 0);
    EXPECT_EQ(test::CfgRecord(app, 13).toInt16(), kTrue);
    EXPECT_EQ(test::CfgRecord(app, 14).toInt16(), kFalse);
    // OK must also update the defaults in memory, not just the file, so that the running program
    // uses the new value.
    EXPECT_EQ(app.t.EmpDefaults.texts[5], u"6"_s);
}

}  // namespace
}  // namespace qv
