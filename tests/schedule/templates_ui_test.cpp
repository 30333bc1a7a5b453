/*
 * Drives the template dialogs through their controls, as a user would: applying a template to
 * several weeks, renaming and deleting templates, and saving the current week under a name already
 * in use. The fixture starts a small business with two stored templates. Message boxes take their
 * answers from a queue in app.prompts, and modal dialogs are handled by a callback set with
 * WhenModal; both have to be prepared before the click or call that opens them, because that call
 * does not return until they are closed.
 */
#include "schedule/ApplyTmpl.h"

#include "model/tables.h"
#include "program/database.h"
#include "schedule/grid_window.h"
#include "schedule/week_templates.h"
#include "shell/startup.h"
#include "support/UiTestApp.h"
#include "support/find_child.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Find;

class TemplatesUi : public ::testing::Test {
protected:
    TemplatesUi() {
        // The order matters: the business has to be written before the program starts on it, and
        // the tables loaded before the schedule window is set up from them.
        test::WriteSmallBusiness(app);
        EXPECT_TRUE(StartProgram(app.ctx));
        EXPECT_TRUE(LoadStartupTables(app.ctx).ok());
        ScheduleWindowLoad(app.ctx);
        auto db = Database::Open(app.dataPath(u"quorvant.db"_s));
        EXPECT_TRUE(db);
        // Each template holds a single shift, which is the "1 shift" in the summary and the size 1
        // in the test of saving. The database is closed when the constructor ends.
        for (const QString& name : {u"Summer"_s, u"Winter"_s})
            EXPECT_TRUE(SaveTemplate(**db, name, {{1, 1, 14, 30}}, false, 0));
        // A folder of its own, so that its listing shows exactly which week files were made.
        out = app.path(u"weeks"_s);
        QDir().mkpath(out);
    }

    QStringList Names(ApplyTmpl& dialog) {
        QStringList names;
        auto* list = Find<QListWidget>(dialog, u"List1"_s);
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    test::TestApp app;
    QString out;
};

TEST_F(TemplatesUi, ApplyMakesTheWeeksAndShowsWhatCameOfThem) {
    ApplyTmpl dialog(app.ctx);
    // Each input needs an accessible name, or a screen reader could not tell the user what it is
    // for.
    for (const char16_t* name : {u"List1", u"Combo1", u"Date1", u"Spin1", u"Text1"}) {
        QWidget* w = Find<QWidget>(dialog, QString::fromUtf16(name));
        ASSERT_TRUE(w);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(Names(dialog), (QStringList{u"Summer"_s, u"Winter"_s}));
    Find<QListWidget>(dialog, u"List1"_s)->setCurrentRow(1);
    Find<QDateEdit>(dialog, u"Date1"_s)->setDate(QDate(2027, 1, 4));
    Find<QSpinBox>(dialog, u"Spin1"_s)->setValue(2);
    Find<QLineEdit>(dialog, u"Text1"_s)->setText(QDir::toNativeSeparators(out));

    // A Monday is refused before anything is made.
    app.prompts.answer(Msg::IdOk);
    Find<QPushButton>(dialog, u"Command1_0"_s)->click();
    // Checked with ASSERT because the next line reads the first entry.
    ASSERT_EQ(app.prompts.asked.size(), 1U);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(u"Sunday"_s));
    EXPECT_TRUE(QDir(out).isEmpty());

    Find<QDateEdit>(dialog, u"Date1"_s)->setDate(QDate(2027, 1, 3));
    bool shown = false;
    QString summary;
    // The callback has to close the box; otherwise the click below would never return.
    test::WhenModal<QDialog>(shown, [&summary](QDialog& box) {
        summary = Find<QPlainTextEdit>(box, u"Text1"_s)->toPlainText();
        box.accept();
    });
    Find<QPushButton>(dialog, u"Command1_0"_s)->click();
    ASSERT_TRUE(shown);
    // Spin1 asked for 2 weeks, so the second starts 7 days after the first. The file names carry
    // the department and the date of the Sunday.
    EXPECT_EQ(
        summary,
        u"Week of 01/03/27: Sales 2027-01-03.sch, 1 shift\nWeek of 01/10/27: Sales 2027-01-10.sch, 1 shift"_s);
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{u"Sales 2027-01-03.sch"_s, u"Sales 2027-01-10.sch"_s}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(TemplatesUi, TemplatesAreRenamedAndDeletedInTheDialog) {
    ApplyTmpl dialog(app.ctx);
    Find<QListWidget>(dialog, u"List1"_s)->setCurrentRow(0);
    bool shown = false;
    test::WhenModal<TmplName>(shown, [](TmplName& name) {
        Find<QLineEdit>(name, u"Text1"_s)->setText(u"  Gabi not here "_s);
        Find<QPushButton>(name, u"Command1_0"_s)->click();
    });
    Find<QPushButton>(dialog, u"Command2_0"_s)->click();
    ASSERT_TRUE(shown);
    // The blanks around the typed name are dropped.
    EXPECT_EQ(Names(dialog), (QStringList{u"Gabi not here"_s, u"Winter"_s}));
    // The renamed template stays selected, and the later steps rely on that: they rename and
    // delete the current row.
    EXPECT_EQ(Find<QListWidget>(dialog, u"List1"_s)->currentItem()->text(), u"Gabi not here"_s);

    // Renamed onto another's name: refused, and said.
    test::WhenModal<TmplName>(shown, [](TmplName& name) {
        // Differs from "Winter" only in case, which still counts as the same name.
        Find<QLineEdit>(name, u"Text1"_s)->setText(u"winter"_s);
        Find<QPushButton>(name, u"Command1_0"_s)->click();
    });
    app.prompts.answer(Msg::IdOk);
    Find<QPushButton>(dialog, u"Command2_0"_s)->click();
    ASSERT_EQ(app.prompts.asked.size(), 1U);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(u"exists already"_s));

    // Deleting asks first: No keeps both templates, Yes removes the selected one.
    app.prompts.answer(Msg::IdNo);
    Find<QPushButton>(dialog, u"Command2_1"_s)->click();
    EXPECT_EQ(Names(dialog).size(), 2);
    app.prompts.answer(Msg::IdYes);
    Find<QPushButton>(dialog, u"Command2_1"_s)->click();
    EXPECT_EQ(Names(dialog), QStringList{u"Winter"_s});
    // No answer is left over, so no expected question was skipped.
    EXPECT_TRUE(app.prompts.exhausted());
}

TEST_F(TemplatesUi, SavingUnderANameInUseAsksFirst) {
    // Without employees the week has no shifts, so a replaced template can be told from the old
    // one by its size: 0 instead of 1.
    app.t.SchedEmpCount = 0;
    // No has to come first: after Yes the stored shift is gone and a refusal could no longer be
    // seen.
    for (int answer : {Msg::IdNo, Msg::IdYes}) {
        bool shown = false;
        test::WhenModal<TmplName>(shown, [](TmplName& name) {
            Find<QLineEdit>(name, u"Text1"_s)->setText(u"SUMMER"_s);
            Find<QPushButton>(name, u"Command1_0"_s)->click();
        });
        app.prompts.answer(answer);
        // Agreeing leads to a second message, which needs an answer too.
        if (answer == Msg::IdYes)
            app.prompts.answer(Msg::IdOk);
        SaveAsTemplate(app.ctx, nullptr);
        ASSERT_TRUE(shown);
        auto db = Database::Open(app.dataPath(u"quorvant.db"_s));
        // The empty week replaced the one shift only when the user agreed.
        EXPECT_EQ(ReadTemplate(**db, u"Summer"_s)->size(), answer == Msg::IdYes ? 0U : 1U);
    }
    EXPECT_TRUE(app.prompts.exhausted());
}

}  // namespace
}  // namespace qv
