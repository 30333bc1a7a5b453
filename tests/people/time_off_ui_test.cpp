/*
 * Drives the time off and employee dialogs through the real main window, with keys and clicks, and
 * checks what they leave in the schedule grid, the tables and the database. Each test writes a
 * small business, starts the program and loads its tables before it triggers a menu action. The
 * dialogs are modal, so the code that works them is handed to WhenModal beforehand and runs while
 * the trigger or click is still waiting. The shown flags are checked afterwards, because a dialog
 * that never opened would otherwise skip its checks unnoticed.
 */
#include "people/TimeOff.h"

#include "people/EditEmp.h"
#include "people/EmpData.h"
#include "schedule/archived_employees.h"

#include "model/format.h"
#include "model/tables.h"
#include "program/database.h"
#include "schedule/grid_window.h"
#include "schedule/week_build.h"
#include "shell/startup.h"
#include "support/UiTestApp.h"
#include "support/find_child.h"
#include "support/small_business.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Closes the dialog however the checks of its answer end, so that a failed
// check fails the test instead of leaving it waiting.
struct Closer {
    QDialog& dialog;
    ~Closer() {
        // A dialog that the test has already accepted or rejected is hidden by now, so its result
        // is left alone.
        if (dialog.isVisible())
            dialog.reject();
    }
};

using test::Find;

// Schedule > Time Off... over the small business's year's last week: a
// period entered by keyboard shows at once in the open week, an overlapping
// one is refused with a message and leaves the list as it was.
TEST(TimeOffUi, APeriodEnteredByKeyboardShowsInTheOpenWeekAndAnOverlapIsRefused) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx).ok());
    ScheduleWindowLoad(ui.app.ctx);
    Tables& t = ui.app.t;
    // The week must be set before NewSchedule builds the grid from it. It starts on Sunday,
    // December 27, 2026, so day 4 is Thursday the 31st and day 5 is Friday, January 1.
    t.WeekStart = u"12/27/26"_s;
    t.SchedDept = 0;
    NewSchedule(ui.app.ctx);

    bool shown = false;
    test::WhenModal<TimeOff>(shown, [&](TimeOff& dialog) {
        // A failed ASSERT returns from this lambda only, not from the test; the destructor then
        // ends the dialog so that the trigger below can return.
        const Closer closer{dialog};
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w) || qobject_cast<QLineEdit*>(w) ||
                qobject_cast<QTableView*>(w))
                if (w->parentWidget() == &dialog)
                    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
        auto* employee = Find<QComboBox>(dialog, u"cboEmployee"_s);
        ASSERT_EQ(employee->count(), 3);
        employee->setFocus();
        QTest::keyClicks(employee, u"B"_s);  // Baker
        ASSERT_EQ(employee->currentText(), u"Baker, Pat"_s);
        Find<QDateEdit>(dialog, u"dtpFrom"_s)->setDate(QDate(2026, 12, 31));
        Find<QDateEdit>(dialog, u"dtpTo"_s)->setDate(QDate(2027, 1, 1));
        Find<QComboBox>(dialog, u"cboKind"_s)->setCurrentIndex(1);
        auto* note = Find<QLineEdit>(dialog, u"txtNote"_s);
        note->setFocus();
        QTest::keyClicks(note, u"dentist"_s);
        QTest::keyClick(note, Qt::Key_Return);  // Add is the default button
        // The model is fetched once and its rows are read after each change, so the dialog has to
        // keep the same model object while it is open.
        const QAbstractItemModel* list = Find<QTableView>(dialog, u"lstPeriods"_s)->model();
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->index(0, 0).data().toString(), u"Baker, Pat"_s);
        EXPECT_EQ(list->index(0, 3).data().toString(), u"Sick"_s);

        // The answer has to be ready before the click, since the message is asked while the click
        // is being handled.
        ui.app.prompts.answer(Msg::IdOk);
        // January 1 is the last day of the stored period. Sharing that single day is already an
        // overlap, because both ends of a period count as off.
        Find<QDateEdit>(dialog, u"dtpFrom"_s)->setDate(QDate(2027, 1, 1));
        QTest::mouseClick(Find<QPushButton>(dialog, u"cmdAdd"_s), Qt::LeftButton);
        EXPECT_EQ(list->rowCount(), 1);
        ASSERT_FALSE(ui.app.prompts.asked.empty());
        EXPECT_TRUE(ui.app.prompts.asked.back().text.contains(u"overlaps"_s));

        // A second period, taken away again by the Delete key.
        Find<QDateEdit>(dialog, u"dtpFrom"_s)->setDate(QDate(2027, 1, 2));
        // January 2 is the day after the stored period ends, so adjoining periods are accepted.
        Find<QDateEdit>(dialog, u"dtpTo"_s)->setDate(QDate(2027, 1, 2));
        QTest::mouseClick(Find<QPushButton>(dialog, u"cmdAdd"_s), Qt::LeftButton);
        ASSERT_EQ(list->rowCount(), 2);
        auto* view = Find<QTableView>(dialog, u"lstPeriods"_s);
        view->setFocus();
        view->selectRow(1);
        QTest::keyClick(view, Qt::Key_Delete);
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->index(0, 1).data().toString(), ui.app.regional.shortDate(QDate(2026, 12, 31)));
        // Escape closes the dialog but does not undo the period already added; the grid checks
        // below rely on that.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ui.main.action(u"mnuTimeOff"_s)->trigger();
    ASSERT_TRUE(shown);

    // Grid rows follow the position in SchedEmp, not the employee id, so Baker, id 2, is looked up
    // first; -1 means he is not in the schedule.
    int baker = -1;
    for (int e = 0; e < t.SchedEmpCount; ++e)
        baker = t.SchedEmp[static_cast<size_t>(e)].empId == 2 ? e : baker;
    ASSERT_GE(baker, 0);
    const int row = t.FirstEmpRow + baker;
    // Compares both ways: days 4 and 5 must carry the mark and the other five must not, including
    // day 6, whose period was deleted. Column 0 is not a day, hence d + 1.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(ui.app.grid.text(row, d + 1) == kDayOffMark, d >= 4 && d <= 5) << d;
    EXPECT_EQ(ui.app.grid.note(row, 5), u"Time off on Thursday: Sick (dentist)"_s);
}

QStringList Names(QListView* view) {
    QStringList names;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        names << view->model()->index(r, 0).data().toString().trimmed();
    return names;
}

// Selects by a real click, as a user would. The row is scrolled into view first, since a click
// outside the viewport would miss it. An unknown name records a failure but does not stop the
// caller.
void Choose(QListView* view, const QString& name) {
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QModelIndex index = view->model()->index(r, 0);
        if (index.data().toString().trimmed() == name) {
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            return;
        }
    }
    ADD_FAILURE() << name.toStdString();
}

// Archive leaves the employee in the file but out of the list; shown again,
// the same button restores him.
TEST(TimeOffUi, EditEmployeesArchivesAndRestores) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx).ok());
    ScheduleWindowLoad(ui.app.ctx);

    bool shown = false;
    test::WhenModal<EditEmp>(shown, [&](EditEmp& list) {
        const Closer closer{list};
        auto* view = Find<QListView>(list, u"List1"_s);
        auto* archive = Find<QPushButton>(list, u"Command1_5"_s);
        // Nothing is chosen yet, so there is nobody to archive.
        EXPECT_FALSE(archive->isEnabled());
        Choose(view, u"Chen, Pat"_s);
        EXPECT_EQ(archive->text(), u"A&rchive"_s);
        QTest::mouseClick(archive, Qt::LeftButton);
        EXPECT_EQ(Names(view), (QStringList{u"Adams, Pat"_s, u"Baker, Pat"_s}));

        Find<QCheckBox>(list, u"chkArchived"_s)->setChecked(true);
        EXPECT_EQ(Names(view).size(), 3);
        // The caption follows the chosen employee: Restore for an archived one, Archive for the
        // others.
        Choose(view, u"Chen, Pat"_s);
        EXPECT_EQ(archive->text(), u"Res&tore"_s);
        Choose(view, u"Adams, Pat"_s);
        EXPECT_EQ(archive->text(), u"A&rchive"_s);
        Choose(view, u"Chen, Pat"_s);
        QTest::mouseClick(archive, Qt::LeftButton);
        // The caption turns back at once, without a new choice.
        EXPECT_EQ(archive->text(), u"A&rchive"_s);
        Find<QCheckBox>(list, u"chkArchived"_s)->setChecked(false);
        // With archived employees hidden again, a count of three shows that Chen really was
        // restored.
        EXPECT_EQ(Names(view).size(), 3);

        // Baker stays archived, so that the database has something to show after the dialog
        // closes.
        Choose(view, u"Baker, Pat"_s);
        QTest::mouseClick(archive, Qt::LeftButton);
        list.accept();
    });
    ui.main.action(u"mnuEditEmp"_s)->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(ui.app.t.EmpCount, 3);  // still in the employee file
    // Reads the file through a separate Database, so the check sees what was stored and not what
    // the window holds. Only Baker's id 2 may remain; Chen's must be gone after the restore.
    auto db = Database::Open(ui.app.dataPath(u"quorvant.db"_s));
    ASSERT_TRUE(db);
    EXPECT_EQ(*ArchivedEmployees(**db), (std::unordered_set<int>{2}));
}

// The data sheet's Time Off is that employee's alone, and its access key
// is no other control's.
TEST(TimeOffUi, TheDataSheetOpensTheTimeOffOfItsEmployee) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx).ok());
    ScheduleWindowLoad(ui.app.ctx);

    bool listShown = false, sheetShown = false, timeOffShown = false;
    test::WhenModal<EditEmp>(listShown, [&](EditEmp& list) {
        const Closer closer{list};
        Choose(Find<QListView>(list, u"List1"_s), u"Baker, Pat"_s);
        test::WhenModal<EmpData>(sheetShown, [&](EmpData& sheet) {
            const Closer closer{sheet};
            QStringList keys;
            for (QAbstractButton* b : sheet.findChildren<QAbstractButton*>()) {
                // The access key is the character after the ampersand: "Res&tore" has it at 3, so
                // mid(4, 1) gives "t". A trailing ampersand has no key and is passed over.
                const qsizetype amp = b->text().indexOf(u'&');
                if (amp >= 0 && amp + 1 < b->text().size())
                    keys << b->text().mid(amp + 1, 1).toLower();
            }
            EXPECT_EQ(keys.count(u"t"_s), 1) << keys.join(u' ').toStdString();
            // Each inner handler is set up just before the click that opens its dialog, and the
            // dialogs close from the inside out.
            test::WhenModal<TimeOff>(timeOffShown, [&](TimeOff& dialog) {
                const Closer closer{dialog};
                auto* employee = Find<QComboBox>(dialog, u"cboEmployee"_s);
                EXPECT_FALSE(employee->isEnabled());
                ASSERT_EQ(employee->count(), 1);
                EXPECT_EQ(employee->currentText(), u"Baker, Pat"_s);
                dialog.accept();
            });
            // Both dialogs have a Command1_5: on the list it archives, on this sheet it opens Time
            // Off. The dialog passed to Find decides which is meant.
            QTest::mouseClick(Find<QPushButton>(sheet, u"Command1_5"_s), Qt::LeftButton);
            sheet.reject();
        });
        QTest::mouseClick(Find<QPushButton>(list, u"Command1_3"_s), Qt::LeftButton);
        list.accept();
    });
    ui.main.action(u"mnuEditEmp"_s)->trigger();
    EXPECT_TRUE(listShown && sheetShown && timeOffShown);
}

}  // namespace
}  // namespace qv
