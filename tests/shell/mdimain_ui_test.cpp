/*
 * Drives the main window as a user would, by menu, toolbar, shortcut and grid, with scripted
 * prompts in place of real ones, and checks that the window follows the application's state. Each
 * test builds its own UiTestApp, and BuildWeek then opens a week, which brings up the schedule
 * window and enables its commands. Answers to questions are queued before the action that asks
 * them, and code for modal dialogs is set up beforehand too, because the action returns only once
 * the dialog is closed. Grid rows count the header as row 0, while rows of the table's model start
 * just below it.
 */
#include "shell/MDIMain.h"

#include "program/HelpViewer.h"
#include "schedule/FindEmp.h"
#include "shell/MainCommands.h"

#include "model/tables.h"
#include "program/QtPrompts.h"
#include "schedule/MainSchd.h"
#include "shell/commands.h"
#include "support/UiTestApp.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::UiTestApp;

// One expected menu item. An empty shortcut means it has none, and a help value of 0 also fits an
// item without the property, since toInt gives 0 for an unset one.
struct MenuCase {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool enabled;
    int help;
};

// The menu items as the program shows them before a week is open.
const MenuCase kItems[] = {
    {"mnuNew", "&New Schedule", "Ctrl+N", true, 76},
    {"mnuOpen", "&Open Schedule...", "Ctrl+O", true, 53},
    {"mnuSave", "&Save Schedule", "Ctrl+S", false, 53},
    {"mnuSaveAs", "Save Schedule &As...", "Ctrl+Shift+S", false, 53},
    {"mnuPrint", "&Print Schedule...", "Ctrl+P", false, 54},
    {"mnuEmpList", "Print &Employee List...", "", true, 42},
    {"mnuWeekStat", "Print &Weekly Report...", "", false, 65},
    {"mnuEmpSched", "Print Employee Sc&hedules...", "", false, 120},
    {"mnuPublish", "Pu&blish Week...", "", false, 121},
    {"mnuPrintSetup", "P&rint Setup...", "", true, 0},
    {"mnuExit", "&Exit", "Ctrl+Q", true, 0},
    {"mnuCut", "Cu&t", "Ctrl+X", false, 79},
    {"mnuCopy", "&Copy", "Ctrl+C", false, 80},
    {"mnuPaste", "&Paste", "Ctrl+V", false, 79},
    {"mnuDelete", "&Delete", "Del", false, 78},
    {"mnuFindEmp", "&Find Employee...", "Ctrl+F", false, 81},
    {"mnuEditEmp", "&Edit Employees...", "Ctrl+E", true, 7},
    {"mnuTempAvail", "&Temporary Availabilities...", "", false, 60},
    {"mnuAutoSched", "&Auto Schedule", "Ctrl+A", false, 61},
    {"mnuOptimize", "&Optimize Schedule", "Ctrl+Shift+A", false, 61},
    {"mnuCalc", "&Calculator", "", true, 0},
    {"mnuDeptBudgets", "Department &Budgets", "", true, 51},
    {"mnuDeptGraph", "&Department Employees", "", true, 50},
    {"mnuEmpHours", "&Employee Hours", "", false, 46},
    {"mnuEmpPay", "Employee &Pay", "", false, 45},
    {"mnuShiftCoverage", "Shift &Coverage", "", false, 48},
    {"mnuShiftReqGraph", "&Shift Requirements", "", false, 47},
    {"mnuShiftReqCov", "Shift &Req. vs. Coverage", "", false, 49},
    {"mnuDept", "&Departments...", "", true, 2},
    {"mnuEmpDefaults", "&Employee Defaults...", "", true, 30},
    {"mnuProgSettings", "&Program Settings...", "", true, 55},
    {"mnuContents", "&Contents", "F1", true, 0},
    {"mnuHelpSearch", "&Search For Help On...", "", true, 0},
    {"mnuAbout", "&About Quorvant...", "", true, 0},
};

TEST(MDIMainUi, MenuItemsCarryTheirCaptionsShortcutsStatesAndTopics) {
    UiTestApp ui;
    for (const MenuCase& c : kItems) {
        SCOPED_TRACE(c.name);
        QAction* a = ui.main.action(QLatin1String(c.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QLatin1String(c.caption));
        // The portable form reads the same on every platform and in every language, so the table
        // can hold plain text such as Ctrl+Shift+S.
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QLatin1String(c.shortcut));
        EXPECT_EQ(a->isEnabled(), c.enabled);
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->property("helpTopic").toInt(), c.help);
    }
}

TEST(MDIMainUi, MenuBarHoldsTheSixMenusInOrderWithTheirItemsAndSeparators) {
    UiTestApp ui;
    // The object names and the captions run in parallel: entry i of both describes menu i of the
    // bar.
    const QStringList names{u"mnuFile"_s,   u"mnuEdit"_s,    u"mnuSched"_s,
                            u"mnuGraphs"_s, u"mnuOptions"_s, u"mnuHelp"_s};
    const QStringList captions{u"&File"_s, u"&Edit"_s, u"&Schedule"_s, u"&Graphs"_s, u"Se&tup"_s, u"&Help"_s};
    const QList<QAction*> bar = ui.main.menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bar[i]->text(), captions[i]);
        ASSERT_NE(bar[i]->menu(), nullptr);
        EXPECT_EQ(bar[i]->menu()->objectName(), names[i]);
    }
    // The File menu: separators where the program has them, recent entries
    // and mnuSep9 hidden until there is a recent file.
    QStringList file;
    // A separator without a name is listed as a dash, one with a name by that name, so mnuSep9 can
    // be told from the others.
    for (QAction* a : bar[0]->menu()->actions())
        file << (a->isSeparator() && a->objectName().isEmpty() ? u"-"_s : a->objectName());
    EXPECT_EQ(file, (QStringList{u"mnuNew"_s,           u"mnuOpen"_s,       u"mnuSave"_s,
                                 u"mnuSaveAs"_s,        u"mnuExportCsv"_s,  u"mnuExportIcs"_s,
                                 u"mnuExportPayroll"_s, u"mnuPublish"_s,    u"-"_s,
                                 u"mnuPrint"_s,         u"mnuEmpList"_s,    u"mnuWeekStat"_s,
                                 u"mnuEmpSched"_s,      u"mnuPrintSetup"_s, u"-"_s,
                                 u"mnuSelect_0"_s,      u"mnuSelect_1"_s,   u"mnuSelect_2"_s,
                                 u"mnuSelect_3"_s,      u"mnuSep9"_s,       u"mnuExit"_s}));
    // They are in the menu from the start and only hidden, so filling the recent list does not
    // change the order checked above.
    for (const char* name : {"mnuSelect_0", "mnuSelect_1", "mnuSelect_2", "mnuSelect_3", "mnuSep9"})
        EXPECT_FALSE(ui.main.action(QLatin1String(name))->isVisible()) << name;
}

// The buttons are named by their position on the toolbar, from 0 to 9.
QAbstractButton* Button(const UiTestApp& ui, int i) {
    return ui.find<QAbstractButton>(QStringLiteral("GroupPush3D1_%1").arg(i));
}

TEST(MDIMainUi, ToolbarButtonsFollowTheirCommandsBeforeAndAfterAWeekIsShown) {
    UiTestApp ui;
    ASSERT_EQ(ui.find<StatusPanelWidget>(u"Panel3D2"_s), ui.main.statusPanel());
    EXPECT_EQ(ui.main.statusPanel()->text(), u"Ready"_s);
    EXPECT_EQ(ui.main.windowTitle(), u"Quorvant"_s);
    // Without a week, only buttons 0, 1, 7 and 9 can be used. A week adds 2, 3 and 8 in the second
    // table; 4 to 6 stay off there because no cell has been chosen.
    const bool before[10] = {true, true, false, false, false, false, false, true, false, true};
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(Button(ui, i), nullptr) << i;
        EXPECT_EQ(Button(ui, i)->isEnabled(), before[i]) << i;
        EXPECT_FALSE(Button(ui, i)->toolTip().isEmpty()) << i;
    }

    test::BuildWeek(ui.app, 3);
    ASSERT_NE(ui.main.scheduleWindow(), nullptr);
    const bool after[10] = {true, true, true, true, false, false, false, true, true, true};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Button(ui, i)->isEnabled(), after[i]) << i;
    for (const char* name :
         {"mnuSave", "mnuSaveAs", "mnuPrint", "mnuWeekStat", "mnuTempAvail", "mnuAutoSched", "mnuEmpHours",
          "mnuEmpPay", "mnuShiftCoverage", "mnuShiftReqGraph", "mnuShiftReqCov", "mnuOptimize", "mnuEmpSched",
          "mnuPublish"})
        EXPECT_TRUE(ui.main.action(QLatin1String(name))->isEnabled()) << name;
    // These need a cell to work on, so opening a week is not enough to enable them.
    for (const char* name : {"mnuCut", "mnuCopy", "mnuPaste", "mnuDelete"})
        EXPECT_FALSE(ui.main.action(QLatin1String(name))->isEnabled()) << name;
}

TEST(MDIMainUi, ToolbarGroupsFollowTheLeftEdges) {
    UiTestApp ui;
    // 0 | 1 2 | 3 | 4 5 6 | 7 | 8 | 9: a group gap is wider than the gap
    // between neighbours of one group.
    const bool newGroup[10] = {false, true, false, true, true, false, false, true, true, true};
    // Buttons 1 and 2 belong to one group, so their gap is the measure for the others. QRect's
    // right edge is the last pixel inside, so each gap comes out one larger than the blank space:
    // touching buttons give 1. The comparisons hold, as all gaps are taken this way.
    const int inGroup = Button(ui, 2)->x() - Button(ui, 1)->geometry().right();
    for (int i = 1; i < 10; ++i) {
        const int gap = Button(ui, i)->x() - Button(ui, i - 1)->geometry().right();
        // A group gap must be clearly wider, by at least 4 pixels: with a gap of 1 inside a group,
        // 5 is the least that passes.
        if (newGroup[i])
            EXPECT_GT(gap, inGroup + 3) << i;
        else
            EXPECT_EQ(gap, inGroup) << i;
    }
}

TEST(MDIMainUi, RecentFilesShowTheirPathsAndTheSeparator) {
    UiTestApp ui;
    ui.app.recent.AddRecentFile(u"/data/a.sch"_s);
    EXPECT_TRUE(ui.main.action(u"mnuSelect_0"_s)->isVisible());
    // Numbered from 1, the number the access key, as in desktop programs.
    EXPECT_EQ(ui.main.action(u"mnuSelect_0"_s)->text(), u"&1 /data/a.sch"_s);
    // One file fills one entry; the others stay hidden while the separator already shows.
    EXPECT_FALSE(ui.main.action(u"mnuSelect_1"_s)->isVisible());
    EXPECT_TRUE(ui.main.action(u"mnuSep9"_s)->isVisible());

    // An ampersand of a path is shown, not taken as an access key.
    ui.app.recent.AddRecentFile(u"/data/R&D.sch"_s);
    // The newest file takes the first entry and moves the older one down, so a.sch changes its
    // number from 1 to 2.
    EXPECT_EQ(ui.main.action(u"mnuSelect_0"_s)->text(), u"&1 /data/R&&D.sch"_s);
    EXPECT_EQ(ui.main.action(u"mnuSelect_1"_s)->text(), u"&2 /data/a.sch"_s);
    EXPECT_TRUE(ui.main.action(u"mnuSelect_1"_s)->isVisible());
}

TEST(MDIMainUi, PressingAToolbarButtonRunsItsCommandOnceAndLeavesItRaised) {
    UiTestApp ui;
    ui.app.prompts.chooseFile(std::nullopt);  // the open dialog, cancelled
    QAbstractButton* open = Button(ui, 1);
    QTest::mousePress(open, Qt::LeftButton);
    // The button is already up again while the mouse is still pressed. The release must then
    // neither press it nor run the command a second time, which the single file dialog at the end
    // shows.
    EXPECT_FALSE(open->isDown());
    QTest::mouseRelease(open, Qt::LeftButton);
    EXPECT_FALSE(open->isDown());
    EXPECT_FALSE(open->isChecked());
    EXPECT_EQ(ui.app.prompts.fileDialogs.size(), 1U);
}

TEST(MDIMainUi, CtrlAOnlyRunsAutoScheduleOnceAWeekIsOpen) {
    UiTestApp ui;
    QTest::keyClick(&ui.main, Qt::Key_A, Qt::ControlModifier);
    // The command is disabled without a week, so the shortcut asks nothing and marks nothing as
    // changed.
    EXPECT_TRUE(ui.app.prompts.asked.empty());
    EXPECT_FALSE(ui.app.t.Dirty);

    test::BuildWeek(ui.app, 3);
    // Qt delivers a window's shortcuts only while that window is active, so this must come before
    // the key.
    QApplication::setActiveWindow(&ui.main);
    ui.app.prompts.answer(Msg::IdCancel);  // the clearing question
    QTest::keyClick(&ui.main, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ui.app.prompts.asked.size(), 1U);
    EXPECT_TRUE(ui.app.t.Dirty);  // marked changed even when declined
}

// One way to end the program with unsaved changes, the answer given, and what must follow.
struct EndCase {
    const char* label;
    bool viaExit;  // File > Exit, else closing the main window
    int answer;
    bool ends;
    bool writesRecentFiles;
};

TEST(MDIMainUi, ExitAndCloseAskAboutUnsavedChanges) {
    // Cancel keeps the program running either way. Only the menu's Exit writes the recent files to
    // the settings; closing the window ends the program without doing so.
    const EndCase cases[] = {
        {"exit yes", true, Msg::IdYes, true, true},
        {"exit no", true, Msg::IdNo, true, true},
        {"exit cancel", true, Msg::IdCancel, false, false},
        {"close yes", false, Msg::IdYes, true, false},
        {"close no", false, Msg::IdNo, true, false},
        {"close cancel", false, Msg::IdCancel, false, false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new application for each case, since a case may close the window, save the week or
        // write settings.
        UiTestApp ui;
        test::BuildWeek(ui.app, 3);
        ui.app.recent.AddRecentFile(u"/data/a.sch"_s);
        ui.app.t.Dirty = true;
        // The window only asks to quit, through this signal, so the test can count the requests
        // and go on.
        QSignalSpy quit(&ui.main, &MDIMain::quitRequested);
        ui.app.prompts.answer(c.answer);
        if (c.viaExit)
            ui.main.action(u"mnuExit"_s)->trigger();
        else
            ui.main.close();
        EXPECT_EQ(quit.count(), c.ends ? 1 : 0);
        EXPECT_EQ(ui.main.isVisible(), !c.ends);
        // Only a save clears the mark: after No the program ends with the week still marked as
        // changed.
        EXPECT_EQ(ui.app.t.Dirty, c.answer == Msg::IdCancel || c.answer == Msg::IdNo);
        EXPECT_EQ(QFile::exists(ui.app.t.SchedFile), c.answer == Msg::IdYes);
        // A completed save puts its file at the top of the list.
        const QString top = c.answer == Msg::IdYes ? ui.app.t.SchedFile : u"/data/a.sch"_s;
        // The first recent file is stored under a key with a blank before the 0. The default text
        // comes back when nothing was written: exit with Yes gives the week's file, exit with No
        // gives a.sch, and closing with Yes gives none although the week was saved.
        EXPECT_EQ(ui.app.settings.ReadINIString(u" 0"_s, u"none"_s), c.writesRecentFiles ? top : u"none"_s);
        // The queued answer was used, so the question was really asked.
        EXPECT_TRUE(ui.app.prompts.exhausted());
    }
}

TEST(MDIMainUi, CutCopyAndPasteThroughTheEditMenu) {
    UiTestApp ui;
    test::BuildWeek(ui.app, 3);
    MainSchd* schd = ui.main.scheduleWindow();
    ASSERT_NE(schd, nullptr);
    QTableView* grid = schd->grid();
    // The grid counts its header row and the model does not, so grid row r is model row r - 1.
    // ClickCell takes grid rows and index takes model rows: the cell clicked at 7, 4 is read back
    // at 6, 4.
    EXPECT_EQ(ui.app.grid.rowCount(), 13);
    EXPECT_EQ(grid->model()->rowCount(), 12);  // row 0 is the header

    // Copy Smith's Monday shift, paste it into Brown's Wednesday.
    test::ClickCell(grid, 5, 2);
    EXPECT_TRUE(ui.main.action(u"mnuCopy"_s)->isEnabled());
    EXPECT_TRUE(Button(ui, 4)->isEnabled());
    ui.main.action(u"mnuCopy"_s)->trigger();
    EXPECT_EQ(ui.app.clipboard.value, u"9:00a-5:30p"_s);
    EXPECT_TRUE(ui.main.action(u"mnuPaste"_s)->isEnabled());
    EXPECT_TRUE(Button(ui, 6)->isEnabled());
    // Copying must not mark the week as changed; the paste below must.
    EXPECT_FALSE(ui.app.t.Dirty);

    test::ClickCell(grid, 7, 4);
    ui.main.action(u"mnuPaste"_s)->trigger();
    EXPECT_EQ(grid->model()->index(6, 4).data().toString(), u"9:00a-5:30p"_s);
    // From 9:00a to 5:30p is 8.5 hours. Brown had 8.5 in the rest of the week, and the pasted
    // shift makes 17.
    EXPECT_EQ(ui.app.t.EmpHours[2], 17.0F);
    EXPECT_TRUE(ui.app.t.Dirty);

    // Cut empties the cell and takes the hours away.
    test::ClickCell(grid, 5, 2);
    ui.main.action(u"mnuCut"_s)->trigger();
    // Grid row 5 is model row 4. The cut shift was the only one with hours for Smith, so 8.5 goes
    // down to 0.
    EXPECT_EQ(grid->model()->index(4, 2).data().toString(), QString());
    EXPECT_EQ(ui.app.t.EmpHours[0], 0.0F);

    // The emptied cell: nothing to cut, copy or delete, but a place to paste.
    for (const char* name : {"mnuCut", "mnuCopy", "mnuDelete"})
        EXPECT_FALSE(ui.main.action(QLatin1String(name))->isEnabled()) << name;
    // The clipboard still holds the shift that was cut.
    EXPECT_TRUE(ui.main.action(u"mnuPaste"_s)->isEnabled());
    // Outside the day cells none of the four does anything.
    test::ClickCell(grid, 5, 0);
    // Column 0 lies outside the days, so even Paste is off here although the clipboard is full.
    for (const char* name : {"mnuCut", "mnuCopy", "mnuDelete", "mnuPaste"})
        EXPECT_FALSE(ui.main.action(QLatin1String(name))->isEnabled()) << name;
}

// The file's name and a modified marker, as desktop programs show them.
TEST(MDIMainUi, TheTitleNamesTheWeeksFileAndMarksUnsavedChanges) {
    UiTestApp ui;
    EXPECT_EQ(ui.main.windowTitle(), u"Quorvant"_s);
    test::BuildWeek(ui.app, 3);
    ui.main.action(u"mnuSave"_s)->trigger();
    // The [*] is Qt's place for the modified marker. windowTitle returns it as it was set, and Qt
    // shows a marker there, or nothing, according to isWindowModified, so the text is the same in
    // both states.
    EXPECT_EQ(ui.main.windowTitle(), u"week.sch[*] - Quorvant"_s);
    EXPECT_FALSE(ui.main.isWindowModified());

    test::ClickCell(ui.main.scheduleWindow()->grid(), 5, 2);
    ui.main.action(u"mnuDelete"_s)->trigger();
    EXPECT_TRUE(ui.main.isWindowModified());
    ui.main.action(u"mnuSave"_s)->trigger();
    EXPECT_FALSE(ui.main.isWindowModified());

    // Dirty is a plain field, so it is set first and the update that comes with the new caption
    // finds it.
    ui.app.t.Dirty = true;
    ui.app.grid.setCaption(u"Untitled"_s);
    EXPECT_EQ(ui.main.windowTitle(), u"Untitled[*] - Quorvant"_s);
    EXPECT_TRUE(ui.main.isWindowModified());
    // A name kept from an old settings file.
    ui.app.grid.setCaption(u"C:\\QUORVANT\\JUNE.SCH"_s);
    // The folder is cut off at the backslashes too, whatever separator the platform itself uses.
    EXPECT_EQ(ui.main.windowTitle(), u"JUNE.SCH[*] - Quorvant"_s);
}

// The accessibility tree as a screen reader walks it: "role name" lines.
void DumpAccessible(QAccessibleInterface* iface, QStringList& out, int depth = 0) {
    // An interface may be null, or may have lost its object, and is then skipped with its
    // children. The depth limit ends the walk should the tree lead back into itself; the root is
    // depth 0, so at most 21 levels are listed.
    if (!iface || !iface->isValid() || depth > 20)
        return;
    // The role is written as its number. The search in the test below builds its lines in the same
    // form, so the two must change together.
    out << QStringLiteral("%1 %2").arg(int(iface->role())).arg(iface->text(QAccessible::Name));
    for (int i = 0; i < iface->childCount(); ++i)
        DumpAccessible(iface->child(i), out, depth + 1);
}

TEST(MDIMainUi, TheWindowReadsAloudWithNamesTiedToWhatTheEyeSees) {
    UiTestApp ui;
    test::BuildWeek(ui.app, 3);
    QStringList tree;
    DumpAccessible(QAccessible::queryAccessibleInterface(&ui.main), tree);
    const auto has = [&](QAccessible::Role role, const QString& name) {
        // Looks for a whole line, so the name must match exactly, and a stray blank in it would
        // fail.
        return tree.contains(QStringLiteral("%1 %2").arg(int(role)).arg(name));
    };
    EXPECT_TRUE(has(QAccessible::Table, u"Schedule"_s));
    // A cell: the employee, the day and its text, without padding blanks.
    EXPECT_TRUE(has(QAccessible::Cell, u"Smith, Ann, Monday, 9:00a-5:30p"_s));
    EXPECT_TRUE(has(QAccessible::Cell, u"Jones, Ann, Friday, not available"_s));
    EXPECT_TRUE(has(QAccessible::Cell, u"Requirements, Sunday, 1 / 1 / 1"_s));
    for (const char* button : {"New Schedule", "Open Schedule", "Save Schedule", "Cut", "Copy", "Paste",
                               "Auto Schedule", "Calculator"})
        EXPECT_TRUE(has(QAccessible::Button, QLatin1String(button))) << button;
    // Taken from the grid and not written out, so the test checks that the label is tied to the
    // amount shown, whatever the amount is.
    const QString budget = ui.app.grid.summary(0);
    EXPECT_TRUE(has(QAccessible::StaticText, u"Payroll budget: "_s + budget))
        << tree.join(u'\n').toStdString();
}

// In a week of any size an employee is reached by name from the keyboard.
TEST(MDIMainUi, FindEmployeeMovesTheCurrentCellToTheRowFound) {
    UiTestApp ui;
    test::BuildWeek(ui.app, 5);
    QTableView* grid = ui.main.scheduleWindow()->grid();
    ASSERT_TRUE(ui.main.action(u"mnuFindEmp"_s)->isEnabled());
    // Model row 4 is Smith and column 2 is Monday. The search must change the row and keep this
    // column.
    grid->setCurrentIndex(grid->model()->index(4, 2));

    bool shown = false;
    // Set up before the key is pressed, because the dialog is modal: the key press returns only
    // after the dialog has closed.
    test::WhenModal<FindEmp>(shown, [](FindEmp& d) {
        auto* text = d.findChild<QLineEdit*>(u"Text1_0"_s);
        ASSERT_NE(text, nullptr);
        // Typed in small letters while the employee is Clark, so the search must not depend on
        // case.
        QTest::keyClicks(text, u"clark"_s);
        QTest::keyClick(text, Qt::Key_Return);
    });
    QApplication::setActiveWindow(&ui.main);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(grid->currentIndex().row(), 8);  // Clark, grid row 9
    EXPECT_EQ(grid->currentIndex().column(), 2);

    // The text is offered again; "o" goes on from Clark round to Jones, then Brown.
    for (const int row : {5, 6}) {
        // The search starts below the current row and goes round to the top. From Clark it passes
        // Smith, who has no o, and reaches Jones in model row 5; the next search goes on to Brown
        // in row 6.
        shown = false;
        test::WhenModal<FindEmp>(shown, [](FindEmp& d) {
            // The first round finds the last search text and replaces it. The second finds the o
            // already there and leaves it, which shows that the dialog keeps the text from one
            // opening to the next.
            d.setText(d.text() == u"clark"_s ? u"o"_s : d.text());
            d.findChild<QPushButton*>(u"Command1_0"_s)->click();
        });
        ui.main.action(u"mnuFindEmp"_s)->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(grid->currentIndex().row(), row);
    }
    // Back on Clark, so that the check after the failed search can show that the current cell did
    // not move.
    grid->setCurrentIndex(grid->model()->index(8, 2));

    // No such name: a message, and the dialog stays for another try.
    shown = false;
    test::WhenModal<FindEmp>(shown, [&ui](FindEmp& d) {
        // Queued before the click, as the message is asked for while the click is being handled.
        ui.app.prompts.answer(Msg::IdOk);
        d.findChild<QLineEdit*>(u"Text1_0"_s)->setText(u"nobody"_s);
        d.findChild<QPushButton*>(u"Command1_0"_s)->click();
        EXPECT_TRUE(d.isVisible());
        // The dialog is still open after the failed search and must be closed here, or the trigger
        // below would not return.
        d.reject();
    });
    ui.main.action(u"mnuFindEmp"_s)->trigger();
    EXPECT_TRUE(shown);
    ASSERT_EQ(ui.app.prompts.asked.size(), 1u);
    EXPECT_EQ(grid->currentIndex().row(), 8);
}

TEST(MDIMainUi, ScheduleWindowAppearsWithTheFirstWeekInsideTheMainWindow) {
    UiTestApp ui;
    // The schedule window does not exist until a week is opened, so code that uses it must allow
    // for null.
    EXPECT_EQ(ui.main.scheduleWindow(), nullptr);
    test::BuildWeek(ui.app, 3);
    MainSchd* schd = ui.main.scheduleWindow();
    ASSERT_NE(schd, nullptr);
    EXPECT_TRUE(ui.main.isAncestorOf(schd));
    // The inner window carries the full path, while the main window's title shows only the file's
    // name.
    EXPECT_EQ(schd->windowTitle(), ui.app.path(u"week.sch"_s));
    EXPECT_EQ(ui.main.findChildren<MainSchd*>().size(), 1);
    test::BuildWeek(ui.app, 4);
    // A second week is shown in the same window object, so a pointer to it stays good across
    // weeks.
    EXPECT_EQ(ui.main.scheduleWindow(), schd);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(MDIMainUi, HelpOpensAtContentsSearchOrTheHighlightedItemsTopic) {
    UiTestApp ui;
    const QString path = ui.app.path(u"quorvant.hlp"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A small help file with two topics, 1 and 53, of which 1 is named as the contents. Topic 53
    // is the one the File menu's open item refers to.
    file.write("@contents 1\n= 1 Contents\ntext\n= 53 Files\n@keywords open\ntext\n");
    file.close();
    // Set before the first help command, which needs it to find the file.
    ui.app.t.HelpFile = path;

    ui.main.action(u"mnuContents"_s)->trigger();
    // Asked for only after a help command has run. The same viewer is then used to the end of the
    // test, since later commands must reuse it.
    HelpViewer* help = ui.main.commands()->helpViewer();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->currentTopic(), 1);

    ui.main.action(u"mnuHelpSearch"_s)->trigger();
    auto* search = help->findChild<QLineEdit*>(u"HelpSearch"_s);
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());

    // F1 on File > Open Schedule (topic 53).
    QMenu* menu = ui.main.findChild<QMenu*>(u"mnuFile"_s);
    // popup returns at once where exec would wait for a choice, so the test can highlight an item
    // and press the key itself.
    menu->popup(QPoint(0, 0));
    menu->setActiveAction(ui.main.action(u"mnuOpen"_s));
    QTest::keyClick(menu, Qt::Key_F1);
    // The topic comes from the highlighted item's helpTopic, and the key also closes the menu.
    EXPECT_EQ(help->currentTopic(), 53);
    EXPECT_FALSE(menu->isVisible());

    // Escape and Ctrl+W close the help window; F1 outside the menus opens
    // the contents again.
    for (const QKeySequence& close : {QKeySequence(Qt::Key_Escape), QKeySequence(u"Ctrl+W"_s)}) {
        help->activateWindow();
        QApplication::setActiveWindow(help);
        QTest::keySequence(help, close);
        EXPECT_FALSE(help->isVisible()) << close.toString().toStdString();
        // The main window must be active again before the key, or its shortcut would not be found.
        QApplication::setActiveWindow(&ui.main);
        QTest::keyClick(&ui.main, Qt::Key_F1);
        EXPECT_TRUE(help->isVisible());
        // In the first round the viewer was closed at topic 53, so this shows that it opens at the
        // contents and not at the topic last read.
        EXPECT_EQ(help->currentTopic(), 1);
    }
}

}  // namespace
}  // namespace qv
