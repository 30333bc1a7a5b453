/*
 * Drives the installer's real windows against a SetupMachine. Two tests answer PathDlg directly,
 * one calls QtSetupScreen step by step, and the last hands the screen to RunSetup and looks at the
 * files it leaves. Prompts don't wait for a user: answers are queued in m.prompts before the
 * action, and what was asked is read back afterwards. A modal dialog is answered by WhenModal,
 * which has to be set up before the call that opens it.
 */
#include "setup/PathDlg.h"
#include "setup/QtSetupScreen.h"
#include "setup/Setup1.h"
#include "setup/StatusDlg.h"
#include "setup/install_flow.h"
#include "setup_fakes.h"
#include "support/UiTestApp.h"
#include "support/find_child.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using test::Find;

const QString kTitle = QStringLiteral("Quorvant Setup");

void Ask(PathDlg& dialog) {
    dialog.setTexts(kTitle, QStringLiteral("If you want to install ..."), QStringLiteral("Install To:"),
                    QStringLiteral("C:"), QStringLiteral("C:\\QUORVANT"));
}

TEST(PathDlgUi, ContinueChecksTheFolder) {
    SetupMachine m;
    PathDlg dialog(m.platform, m.prompts);
    Ask(dialog);
    dialog.show();
    auto* text = Find<QLineEdit>(dialog, QStringLiteral("Text1"));
    auto* go = Find<QPushButton>(dialog, QStringLiteral("Command1"));
    ASSERT_TRUE(text && go);
    // The proposed folder comes up selected, so typing replaces it whole. The last test relies on
    // this when it types a new folder without clearing the old one.
    EXPECT_EQ(text->selectedText(), QStringLiteral("C:\\QUORVANT"));
    EXPECT_TRUE(go->isDefault());
    EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("Label2"))->buddy(), text);

    // Without a drive letter: first the bad default drive, then the refusal.
    text->setText(QStringLiteral("\\APPS"));
    // Both answers are queued before the click, as one click asks twice before it returns.
    m.prompts.answer(Msg::IdOk);
    m.prompts.answer(Msg::IdOk);
    go->click();
    ASSERT_EQ(m.prompts.asked.size(), 2U);
    EXPECT_EQ(m.prompts.asked[0].title, QStringLiteral("Setup Kit Error"));
    EXPECT_EQ(m.prompts.asked[1].text, QStringLiteral("Not a valid path."));
    EXPECT_EQ(m.prompts.asked[1].style, 48);
    EXPECT_EQ(m.prompts.asked[1].title, kTitle);
    EXPECT_TRUE(dialog.isVisible());
    // After a refusal the typed text is kept and selected for another try. inDrive shows its first
    // two characters, \A for \APPS.
    EXPECT_EQ(text->selectedText(), QStringLiteral("\\APPS"));
    EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("inDrive"))->text(), QStringLiteral("\\A"));

    text->setText(QStringLiteral("c:\\apps\\sched"));
    go->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The chosen folder gains a closing backslash that was not typed, and keeps the case of its
    // letters.
    EXPECT_EQ(dialog.chosenFolder(), QStringLiteral("c:\\apps\\sched\\"));
    EXPECT_EQ(dialog.buttonWord(), QStringLiteral("continue"));
}

TEST(PathDlgUi, ExitSetupAndEscape) {
    // Each way out gets a new machine and dialog, so the word exit can't be left over from the
    // pass before.
    for (bool escape : {false, true}) {
        SetupMachine m;
        PathDlg dialog(m.platform, m.prompts);
        Ask(dialog);
        dialog.show();
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            Find<QPushButton>(dialog, QStringLiteral("Command2"))->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.buttonWord(), QStringLiteral("exit"));
    }
}

TEST(SetupScreenUi, AsksShowsProgressAndNotes) {
    SetupMachine m;
    Setup1 main;
    main.show();
    EXPECT_EQ(main.windowTitle(), kTitle);
    QtSetupScreen screen(m.platform, m.prompts, &main);

    bool shown = false;
    WhenModal<PathDlg>(shown, [](PathDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("D:\\APPS\\QUORVANT"));
        dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    EXPECT_EQ(screen.askForPath(kTitle, QStringLiteral("text"), QStringLiteral("Install To:"),
                                QStringLiteral("C:"), QStringLiteral("C:\\QUORVANT")),
              std::optional<QString>(QStringLiteral("D:\\APPS\\QUORVANT\\")));
    EXPECT_TRUE(shown);

    screen.showProgress(kTitle, QStringLiteral(" 1000000"));
    auto* status = main.findChild<StatusDlg*>(QStringLiteral("StatusDlg"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->findChild<QLabel*>(QStringLiteral("total"))->text(), QStringLiteral(" 1000000"));
    // The text arrives with \n\r between its lines, and the label holds a plain \n.
    screen.setProgressFiles(QStringLiteral("Source file: \n\rA"), QStringLiteral("Destination file: \n\rB"));
    EXPECT_EQ(status->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Source file: \nA"));
    screen.setProgress(42, 0.42);
    EXPECT_EQ(status->findChild<ProgressBox*>(QStringLiteral("Picture2"))->percent(), 42);
    // This takes the progress dialog out of main's children, so status must not be used
    // afterwards. hideNote only hides its dialog, and note stays valid.
    screen.hideProgress();
    EXPECT_EQ(main.findChild<StatusDlg*>(QStringLiteral("StatusDlg")), nullptr);

    screen.showNote(kTitle, QStringLiteral("Creating Program Manager Icon..."));
    auto* note = main.findChild<messageDlg*>(QStringLiteral("messageDlg"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->findChild<QLabel*>(QStringLiteral("Label"))->text(),
              QStringLiteral("Creating Program Manager Icon..."));
    screen.hideNote();
    EXPECT_FALSE(note->isVisible());
}

// The whole flow through the real windows, the path a new user takes: the
// folder dialog answered by keyboard, the progress and note dialogs up and
// gone again, and the desktop menu made by the real xdg-desktop-menu in the
// user's own (temporary) folders.
TEST(SetupScreenUi, WholeFlowThroughTheWindows) {
    SetupMachine m;
    m.disks.set(m.root, 50000000, 1);
    m.Pack(QStringLiteral("quorvant.exe"), Stamped("1.0.0"));
    for (const char* name :
         {"quorvant-solver.so", "quorvant.hlp", "quorvant.cfg", "quorvant.dat", "quorvant.ini"})
        m.Pack(QLatin1String(name), "x");
    QProcessEnvironment env = m.env;
    // PATH comes from the test's own process so that the real menu tool can be found. The
    // platform, the screen and the flow are all built on this copy of the environment instead of
    // m.platform.
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    const Platform platform(env);
    ProcessRunner tools;
    Setup1 main;
    main.show();
    QtSetupScreen screen(platform, m.prompts, &main);
    SetupState st(platform, m.prompts, screen, m.disks, m.installer, tools);
    bool shown = false;
    WhenModal<PathDlg>(shown, [](PathDlg& dialog) {
        auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
        QTest::keyClicks(text, QStringLiteral("D:\\QUORVANT"));
        QTest::keyClick(text, Qt::Key_Return);
    });
    // One answer for the one prompt expected, the closing message. The count below shows that no
    // error was asked about on the way.
    m.prompts.answer(Msg::IdOk);
    EXPECT_TRUE(RunSetup(st, m.path(QStringLiteral("dist")), {}));
    EXPECT_TRUE(shown);
    ASSERT_EQ(m.prompts.asked.size(), 1U);
    EXPECT_EQ(m.prompts.asked[0].text, QStringLiteral("Quorvant Installation is Complete!"));
    // D: is the folder d on this machine, and quorvant.exe is installed without its suffix.
    EXPECT_TRUE(QFileInfo(m.path(QStringLiteral("d/QUORVANT/quorvant"))).isFile());
    const QString entry = QString::fromUtf8(
        SetupMachine::Read(m.path(QStringLiteral("c/.local/share/applications/quorvant-quorvant.desktop"))));
    // The space before the path and the line break at its end pin the program as the last word of
    // its line.
    EXPECT_TRUE(entry.contains(u' ' + m.path(QStringLiteral("d/QUORVANT/quorvant\n"))))
        << entry.toStdString();
    EXPECT_TRUE(
        QFileInfo(m.path(QStringLiteral("c/.config/menus/applications-merged/user-quorvant-quorvant.menu")))
            .isFile());
    EXPECT_EQ(main.findChild<StatusDlg*>(QStringLiteral("StatusDlg")), nullptr);
    EXPECT_FALSE(main.findChild<messageDlg*>(QStringLiteral("messageDlg"))->isVisible());
    // Qt keeps override cursors on a stack, so null means that each one set was also restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace qv::test
