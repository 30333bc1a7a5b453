/*
 * Drives the program settings dialog, the set-password dialog and the password prompt with clicks
 * and keys on widgets found by object name, then compares the configuration and settings files and
 * the program's shift times with what the input should have left. Tests that open a modal dialog
 * queue their answer first, because the dialog blocks the caller until that answer closes it.
 * Message boxes go to a scripted prompt object, which is given its reply before the action that
 * raises them. Password waits follow a fake clock moved by hand, so the tests need not sit through
 * them.
 */
#include "settings/GetPass.h"
#include "settings/ProgSet.h"
#include "settings/SetPas.h"

#include "model/tables.h"
#include "program/database.h"
#include "program/optimize_setting.h"
#include "settings/password.h"
#include "settings/password_tries.h"
#include "support/UiTestApp.h"
#include "support/cfg_bytes.h"
#include "support/fake_clock.h"
#include "support/find_child.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::CfgBytes;
using test::UiTestApp;

using test::Find;

// Lists 0 and 1 are the start and end of shift 1 on the chosen day, and list 5 is the last one. An
// entry's index is the value stored in the file.
QComboBox* List(QWidget& d, int i) {
    return Find<QComboBox>(d, u"Combo1_%1"_s.arg(i));
}

QSpinBox* Seconds(QWidget& d) {
    return Find<QSpinBox>(d, u"OptimizeSeconds"_s);
}

// Sunday's shift 1 runs 9:00a to 5:00p (values 19 and 35), with a third
// value; Monday's shifts are unset; a password is set.
CfgBytes Settings() {
    // Entry e of the shift times is day * 9 + shift * 3 + part, kept in record 20 + e. A value v
    // from 1 to 49 means (v - 1) * 30 minutes after midnight: 19 gives 540, which is 9:00a, and 35
    // gives 1020, 5:00p. Record 100 is the protection flag, 0 for off and -1 for on. Tests that
    // need a password set it after saving these bytes.
    CfgBytes cfg;
    cfg.i16(20, 19).i16(21, 35).i16(22, 77).f64(99, 1.5).i16(100, 0).i16(101, 4);
    return cfg;
}

bool RunProgSet(UiTestApp& ui, std::function<void(ProgSet&)> answer) {
    bool shown = false;
    test::WhenModal<ProgSet>(shown, std::move(answer));
    ui.main.action(u"mnuProgSettings"_s)->trigger();
    // When no dialog came up the answer is still waiting: run it now, while
    // shown is alive.
    QCoreApplication::processEvents();
    return shown;
}

TEST(ProgSetUi, ShowsTheSettingsAndStoresTheVisitedDaysOnOk) {
    UiTestApp ui;
    ASSERT_TRUE(Settings().save(ui.app.t.CfgFile));
    const bool shown = RunProgSet(ui, [](ProgSet& d) {
        EXPECT_EQ(d.windowTitle(), u"Program Settings"_s);
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_EQ(Find<QGroupBox>(d, u"Frame3D1"_s)->title(), u"Password"_s);
        EXPECT_EQ(Find<QGroupBox>(d, u"Frame3D2"_s)->title(), u"Shift Times"_s);
        EXPECT_EQ(Find<QGroupBox>(d, u"Frame3D3_2"_s)->title(), u"Shift 3:"_s);
        auto* check = Find<QCheckBox>(d, u"Check3D1"_s);
        auto* setPassword = Find<QPushButton>(d, u"Command1_0"_s);
        ASSERT_TRUE(check && setPassword);
        EXPECT_FALSE(check->isChecked());
        EXPECT_FALSE(setPassword->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(d, u"Command1_1"_s)->isDefault());
        EXPECT_TRUE(Find<QRadioButton>(d, u"Option3D1_0"_s)->isChecked());
        for (int i = 0; i < 6; ++i) {
            // Index 0 is (none), 1 to 48 are the half hours and 49 is the midnight that ends the
            // day. Entries 1 and 49 share the text "12:00a", so they are chosen by index and not
            // by text.
            ASSERT_EQ(List(d, i)->count(), 50);
            EXPECT_EQ(List(d, i)->itemText(49), u"12:00a"_s);
        }
        EXPECT_EQ(List(d, 0)->currentText(), u"9:00a"_s);
        EXPECT_EQ(List(d, 1)->currentText(), u"5:00p"_s);
        EXPECT_EQ(List(d, 2)->currentText(), u"(none)"_s);

        // The check box enables Set Password... at once.
        check->click();
        EXPECT_TRUE(setPassword->isEnabled());

        // Monday from the first "12:00a" to the last, then Tuesday, then OK.
        Find<QRadioButton>(d, u"Option3D1_1"_s)->click();
        EXPECT_EQ(List(d, 0)->currentText(), u"(none)"_s);
        List(d, 0)->setCurrentIndex(1);
        List(d, 1)->setCurrentIndex(49);
        Find<QRadioButton>(d, u"Option3D1_2"_s)->click();
        // Choosing Tuesday keeps Monday's lists in memory before Tuesday's own times are shown.
        // Index 0 here proves that Monday's 1 was not carried over to the next day.
        EXPECT_EQ(List(d, 0)->currentIndex(), 0);
        Find<QPushButton>(d, u"Command1_1"_s)->click();
    });
    ASSERT_TRUE(shown);
    CfgBytes expected = Settings();
    // Monday's shift 1 begins at entry 1 * 9 + 0 = 9, so its start and end are records 29 and 30.
    // Record 100 turns to -1 because the box was checked.
    expected.i16(29, 1).i16(30, 49).i16(100, -1);
    // OK writes all 63 shift records as integers, days never visited included. Slots the fixture
    // left as zero bytes, such as record 23, therefore come back as a stored 0 and have to be
    // expected that way.
    for (int e = 0; e < 63; ++e)
        if (expected.record(20 + e) == QByteArray(CfgBytes::kRec, '\0'))
            expected.i16(20 + e, 0);
    EXPECT_EQ(CfgBytes::FromFile(ui.app.t.CfgFile).b, expected.b);
    // The program's copy is indexed by entry, the record number minus 20, and is updated together
    // with the file. The third value in entry 2 has no list in the dialog but must survive as
    // well.
    EXPECT_EQ(ui.app.t.ShiftTimes[9], 1);
    EXPECT_EQ(ui.app.t.ShiftTimes[10], 49);
    EXPECT_EQ(ui.app.t.ShiftTimes[2], 77);
    EXPECT_TRUE(ui.app.prompts.asked.empty());
}

TEST(ProgSetUi, CancelAfterChangingADayWritesNothing) {
    UiTestApp ui;
    ASSERT_TRUE(Settings().save(ui.app.t.CfgFile));
    const bool shown = RunProgSet(ui, [](ProgSet& d) {
        Find<QRadioButton>(d, u"Option3D1_1"_s)->click();
        List(d, 0)->setCurrentIndex(20);
        Find<QRadioButton>(d, u"Option3D1_2"_s)->click();
        Find<QCheckBox>(d, u"Check3D1"_s)->click();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(CfgBytes::FromFile(ui.app.t.CfgFile).b, Settings().b);
    EXPECT_EQ(ui.app.t.ShiftTimes[9], 0);
}

// The keyboard alone: arrows choose the day, Tab reaches the lists, a
// letter picks an entry and Enter is OK.
TEST(ProgSetUi, WorksByKeyboardAlone) {
    UiTestApp ui;
    ASSERT_TRUE(Settings().save(ui.app.t.CfgFile));
    const bool shown = RunProgSet(ui, [](ProgSet& d) {
        // Qt reports a focus widget only while one of its windows is active, so the dialog is made
        // active before the focus checks.
        QApplication::setActiveWindow(&d);
        ASSERT_EQ(QApplication::focusWidget(), Find<QRadioButton>(d, u"Option3D1_0"_s));
        // Down moves the focus and the check mark together within the radio buttons, so Tab from
        // there leaves the group for the first list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(Find<QRadioButton>(d, u"Option3D1_1"_s)->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), List(d, 0));
        QTest::keyClick(List(d, 0), Qt::Key_End);
        EXPECT_EQ(List(d, 0)->currentIndex(), 49);
        // A closed list does not use Return itself; the key passes up to the dialog, which presses
        // its default button, OK.
        QTest::keyClick(List(d, 0), Qt::Key_Return);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(CfgBytes::FromFile(ui.app.t.CfgFile).record(29), CfgBytes::Int16Record(49));
}

// The time limit shows as Optimize Schedule takes it: a key that is
// missing, not above 0 or no number gives the default, one above the most
// gives the most. Cancel stores nothing, even after the box was changed.
TEST(ProgSetUi, ShowsTheTimeLimitWithinItsBoundsAndCancelStoresNothing) {
    const struct {
        const char* stored;
        int shown;
    } cases[] = {{nullptr, 5}, {"0", 5}, {"-3", 5}, {"soon", 5}, {"42", 42}, {"9999", 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no key");
        test::TestApp app;
        ASSERT_TRUE(Settings().save(app.t.CfgFile));
        QByteArray ini = "[Quorvant]\r\nDirectory=C:\\QUORVANT\r\n";
        if (c.stored)
            ini += QByteArray("OptimizeSeconds=") + c.stored + "\r\n";
        ASSERT_TRUE(app.saveIni(ini));
        ProgSet d(app.ctx);
        ASSERT_TRUE(d.loaded());
        QSpinBox* seconds = Seconds(d);
        ASSERT_NE(seconds, nullptr);
        EXPECT_EQ(seconds->value(), c.shown);
        // 77 differs from every value shown above, so the box really changes and the byte
        // comparison below would catch it being stored. That comparison also catches an
        // out-of-range value being rewritten within its bounds.
        seconds->setValue(77);
        Find<QPushButton>(d, u"Command1_2"_s)->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(app.iniBytes(), ini);
    }
}

// By keyboard: Tab leads from the last list to the time limit and on to OK,
// Alt+L reaches it, Enter is OK; the settings file's key takes the typed
// seconds and its other lines stay as they were.
TEST(ProgSetUi, OkStoresTheTimeLimitTypedIntoItsBox) {
    UiTestApp ui;
    ASSERT_TRUE(Settings().save(ui.app.t.CfgFile));
    const QByteArray before =
        "[Quorvant]\r\nDirectory=C:\\QUORVANT\r\nOptimizeSeconds=9999\r\nDept1=Sales\r\n";
    ASSERT_TRUE(ui.app.saveIni(before));
    const bool shown = RunProgSet(ui, [](ProgSet& d) {
        QSpinBox* seconds = Seconds(d);
        ASSERT_NE(seconds, nullptr);
        EXPECT_EQ(Find<QLabel>(d, u"OptimizeSecondsLabel"_s)->buddy(), seconds);
        EXPECT_EQ(seconds->minimum(), 1);
        EXPECT_EQ(seconds->maximum(), 600);
        EXPECT_EQ(seconds->text(), u"600 s"_s);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(seconds);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), u"Optimize Schedule time limit in seconds"_s);
        EXPECT_TRUE(seconds->toolTip().contains(u"Optimize Schedule"_s));

        QApplication::setActiveWindow(&d);
        List(d, 5)->setFocus();
        QTest::keyClick(List(d, 5), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), seconds);
        QTest::keyClick(seconds, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Find<QPushButton>(d, u"LabourRulesButton"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Find<QPushButton>(d, u"Command1_1"_s));
        QTest::keyClick(&d, Qt::Key_L, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), seconds);
        // Selecting leaves out the " s" suffix, so the typed digits replace 600 and are not added
        // to it. Return then makes the box take its text before the key goes on to OK.
        seconds->selectAll();
        QTest::keyClicks(seconds, u"90"_s);
        QTest::keyClick(seconds, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    ASSERT_TRUE(shown);
    QByteArray expected = before;
    expected.replace("=9999", "=90");
    EXPECT_EQ(ui.app.iniBytes(), expected);
    EXPECT_EQ(OptimizeSeconds(ui.app.settings), 90);
    EXPECT_TRUE(ui.app.prompts.asked.empty());
}

TEST(ProgSetUi, AFileThatCannotBeReadIsReportedAndNoDialogOpens) {
    UiTestApp ui;
    QDir().mkpath(ui.app.t.CfgFile);  // a folder where the file should be
    ui.app.prompts.answer(Msg::IdOk);
    // The answer closes the dialog should one appear, so a failure here shows up as a failed
    // expectation and not as a test that hangs.
    EXPECT_FALSE(RunProgSet(ui, [](ProgSet& d) { d.reject(); }));
    ASSERT_EQ(ui.app.prompts.asked.size(), 1u);
    EXPECT_TRUE(ui.app.prompts.asked[0].text.contains(u"quorvant.cfg"_s));
    EXPECT_EQ(ui.app.prompts.asked[0].style, Msg::Exclamation);
}

// Set Password... stores the password by itself, even when the settings are
// then cancelled; the next Set Password asks for the old one.
TEST(ProgSetUi, SetPasswordSetsChangesAndRemovesThePassword) {
    UiTestApp ui;
    ASSERT_TRUE(Settings().save(ui.app.t.CfgFile));
    const bool shown = RunProgSet(ui, [](ProgSet& d) {
        Find<QCheckBox>(d, u"Check3D1"_s)->click();
        bool setPasShown = false;
        test::WhenModal<SetPas>(setPasShown, [](SetPas& s) {
            EXPECT_EQ(s.windowTitle(), u"Set Password"_s);
            EXPECT_EQ(Find<QLabel>(s, u"Label1_2"_s)->text(), u"&Retype New Password:"_s);
            EXPECT_FALSE(Find<QLineEdit>(s, u"Text1_0"_s)->isEnabled());
            QTest::keyClicks(Find<QLineEdit>(s, u"Text1_1"_s), u"Pear"_s);
            QTest::keyClicks(Find<QLineEdit>(s, u"Text1_2"_s), u"Pear"_s);
            EXPECT_EQ(Find<QLineEdit>(s, u"Text1_1"_s)->displayText(), u"****"_s);
            QTest::keyClick(Find<QLineEdit>(s, u"Text1_2"_s), Qt::Key_Return);
            EXPECT_EQ(s.result(), QDialog::Accepted);
        });
        Find<QPushButton>(d, u"Command1_0"_s)->click();
        EXPECT_TRUE(setPasShown);
        Find<QPushButton>(d, u"Command1_2"_s)->click();
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(CheckPassword(ui.app.t, u"Pear"_s).value());
    // Cancel dropped the check mark, so protection is still off although the password was stored.
    EXPECT_EQ(CfgBytes::FromFile(ui.app.t.CfgFile).record(100), CfgBytes::Int16Record(0));

    bool setPasShown = false;
    test::FakeClock clock;
    test::WhenModal<SetPas>(setPasShown, [&ui, &clock](SetPas& s) {
        auto* old = Find<QLineEdit>(s, u"Text1_0"_s);
        auto* ok = Find<QPushButton>(s, u"Command1_0"_s);
        EXPECT_TRUE(old->isEnabled());
        EXPECT_EQ(s.focusWidget(), old);
        // The lower-case p makes this a wrong password: case counts.
        QTest::keyClicks(old, u"pear"_s);
        ui.app.prompts.answer(Msg::IdOk);
        ok->click();
        ASSERT_EQ(ui.app.prompts.asked.size(), 1u);
        EXPECT_EQ(ui.app.prompts.asked[0].text, kIncorrectPassword);
        EXPECT_EQ(ui.app.prompts.asked[0].style, Msg::Exclamation);
        EXPECT_TRUE(s.isVisible());
        // A wrong old password holds OK back, as at start-up.
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(Find<QLabel>(s, u"Label2"_s)->text(), u"Wrong password: try again in 1 second."_s);
        // Moving the clock does not change the button by itself. The event loop has to run until
        // the dialog looks at the clock again, which qWaitFor sees to.
        clock.advance(1000);
        EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }));
        // The right old password and two empty new texts remove it.
        old->clear();
        QTest::keyClicks(old, u"Pear"_s);
        ok->click();
        EXPECT_EQ(s.result(), QDialog::Accepted);
    });
    // Returns once the lambda above has closed the dialog, so the clock and the flag it holds by
    // reference are still alive when it runs.
    SetPasswordDialog(ui.app.ctx, &ui.main, &clock);
    ASSERT_TRUE(setPasShown);
    EXPECT_FALSE(PasswordIsSet(ui.app.t).value());
}

TEST(GetPassUi, ShowsStarsAndKeepsTheTextAfterAWrongPassword) {
    test::TestApp app;
    // The file is saved before the password is set, because saving these bytes afterwards would
    // overwrite it.
    ASSERT_TRUE(Settings().i16(100, -1).save(app.t.CfgFile));
    ASSERT_TRUE(SetPassword(app.t, u"Pear"_s));
    test::FakeClock clock;
    PasswordTries tries(DatabaseFile(app.ctx), clock);
    ASSERT_FALSE(tries.problem());
    GetPass prompt(app.ctx, tries);
    EXPECT_EQ(prompt.windowTitle(), u"Password"_s);
    EXPECT_EQ(Find<QLabel>(prompt, u"Label1"_s)->text(), u"Enter Password:"_s);
    auto* text = Find<QLineEdit>(prompt, u"Text1"_s);
    prompt.show();
    QTest::keyClicks(text, u"Peach"_s);
    EXPECT_EQ(text->displayText(), u"*****"_s);
    app.prompts.answer(Msg::IdOk);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(text->text(), u"Peach"_s);
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].text, u"Incorrect Password"_s);
    EXPECT_EQ(app.prompts.asked[0].style, Msg::Exclamation);
    EXPECT_EQ(app.prompts.asked[0].title, QString());
}

// After a wrong password OK waits, saying for how long, while the text box
// and Cancel stay usable; the wait follows the clock, not the event loop.
TEST(GetPassUi, AWrongPasswordHoldsOkBackForTheWaitAndSaysWhy) {
    test::TestApp app;
    ASSERT_TRUE(Settings().i16(100, -1).save(app.t.CfgFile));
    ASSERT_TRUE(SetPassword(app.t, u"Pear"_s));
    test::FakeClock clock;
    PasswordTries tries(DatabaseFile(app.ctx), clock);
    GetPass prompt(app.ctx, tries);
    // The window is shown first because isVisible() is false for a child of a hidden window,
    // whatever the state of the label itself.
    prompt.show();
    auto* text = Find<QLineEdit>(prompt, u"Text1"_s);
    auto* ok = Find<QPushButton>(prompt, u"Command1_0"_s);
    auto* wait = Find<QLabel>(prompt, u"Label2"_s);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(wait->isVisible());

    // One failed try, from typing to message. Call it with no wait owed, or the click does nothing
    // and the queued reply stays behind for a later message.
    const auto wrong = [&](const char* expected) {
        text->clear();
        QTest::keyClicks(text, u"Peach"_s);
        app.prompts.answer(Msg::IdOk);
        ok->click();
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(wait->isVisible());
        EXPECT_EQ(wait->text(), QLatin1String(expected));
        EXPECT_TRUE(text->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(prompt, u"Command1_1"_s)->isEnabled());
    };
    wrong("Wrong password: try again in 1 second.");
    // Return does nothing while OK waits.
    QTest::keyClick(text, Qt::Key_Return);
    // Still one message: the key press led to no try. Nor was one counted, as the next failure
    // below waits 2 seconds and not 4.
    EXPECT_EQ(app.prompts.asked.size(), 1u);
    clock.advance(1000);
    EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }));
    EXPECT_FALSE(wait->isVisible());

    wrong("Wrong password: try again in 2 seconds.");
    // Half of the 2000 ms is gone, so the label counts down to 1 second while OK stays disabled.
    clock.advance(1000);
    EXPECT_TRUE(
        QTest::qWaitFor([wait] { return wait->text() == u"Wrong password: try again in 1 second."_s; }));
    EXPECT_FALSE(ok->isEnabled());
    clock.advance(1000);
    EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }));

    text->clear();
    QTest::keyClicks(text, u"Pear"_s);
    ok->click();
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(app.prompts.asked.size(), 2u);
    EXPECT_EQ(tries.waitLeft(), 0);
}

}  // namespace
}  // namespace qv
