/*
 * Runs the install routines against a throwaway machine whose drives are folders in a temporary
 * directory and whose prompts, screen and installer results follow scripts. A typical test builds
 * a SetupMachine, puts files into its folders, calls one routine and compares the return value
 * with what the disk, the prompts and the screen show afterwards. Answers and installer results
 * must be queued before the call, because the routine uses them up while it runs. Destinations
 * appear both as drive-letter paths and as native ones, and both must end up in the same temporary
 * tree.
 */
#include "setup/install_routines.h"
#include "setup/file_version.h"
#include "setup_fakes.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QFileInfo>

namespace qv::test {
namespace {

// Names follow the rule of eight characters, a dot and three more. The path goes in by reference,
// and an accepted one comes back in a normal form: outer blanks gone, a backslash after the drive
// and one at the end, letter case as typed. So "C:APPS" turns into "C:\APPS\".
TEST(IsValidPath, DriveLetterRules) {
    SetupMachine m;
    // Among the refused names, LONGFOLDERX has eleven characters, ABCDEFGHI nine before the dot,
    // DATA four after it, and A.B.C a second dot. QUORVANT alone is refused although a default
    // drive is given, because it has no leading backslash.
    const struct {
        QString typed;
        bool valid;
        QString normal;
    } cases[] = {
        {QStringLiteral("c:\\apps\\sched"), true, QStringLiteral("c:\\apps\\sched\\")},
        {QStringLiteral("  C:\\QUORVANT  "), true, QStringLiteral("C:\\QUORVANT\\")},
        {QStringLiteral("C:"), true, QStringLiteral("C:\\")},
        {QStringLiteral("C:APPS"), true, QStringLiteral("C:\\APPS\\")},
        {QStringLiteral("D:\\DATA\\WEEK.SCH"), true, QStringLiteral("D:\\DATA\\WEEK.SCH\\")},
        {QStringLiteral("C:\\ÄRGER\\ß"), true, QStringLiteral("C:\\ÄRGER\\ß\\")},
        {QStringLiteral("C:\\LONGFOLDERX"), false, {}},
        {QStringLiteral("C:\\A.B.C"), false, {}},
        {QStringLiteral("C:\\A B"), false, {}},
        {QStringLiteral("C:\\QUORVANT.DATA"), false, {}},
        {QStringLiteral("C:\\ABCDEFGHI.TX"), false, {}},
        {QStringLiteral("C:\\A\\\\B"), false, {}},
        {QStringLiteral("C:\\A*"), false, {}},
        {QStringLiteral("C:\\A+B"), false, {}},
        {QStringLiteral("E:\\APPS"), false, {}},  // no such drive
        {QStringLiteral("QUORVANT"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString path = c.typed;
        EXPECT_EQ(IsValidPath(path, QStringLiteral("C:"), m.platform, m.prompts), c.valid);
        if (c.valid)
            EXPECT_EQ(path, c.normal);
    }
    // Refusing what was typed is silent: the routine just returns false. The prompt is kept for a
    // bad default drive.
    EXPECT_TRUE(m.prompts.asked.empty());
}

// Native folders follow this system's rules: blanks are fine, patterns and
// climbing names are not.
TEST(IsValidPath, NativeRules) {
    SetupMachine m;
    // An accepted folder gets a closing slash only where it lacks one, so "/opt/quorvant/" stays
    // as it is and "/" does not become "//".
    const struct {
        QString typed;
        bool valid;
        QString normal;
    } cases[] = {
        {QStringLiteral("/home/ann/My Apps/Quor$vant"), true, QStringLiteral("/home/ann/My Apps/Quor$vant/")},
        {QStringLiteral("/opt/quorvant/"), true, QStringLiteral("/opt/quorvant/")},
        {QStringLiteral("/"), true, QStringLiteral("/")},
        {QStringLiteral("/home/a*"), false, {}},
        {QStringLiteral("/home/a?"), false, {}},
        {QStringLiteral("/home/../etc"), false, {}},
        {QStringLiteral("/home//ann"), false, {}},
        {QStringLiteral("/home/a\tb"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString path = c.typed;
        // The default drive passed here is the start of the path itself, such as "/h", which is no
        // drive at all. Native paths must be accepted all the same, so the default drive may not
        // be judged for them.
        EXPECT_EQ(IsValidPath(path, path.left(2), m.platform, m.prompts), c.valid);
        if (c.valid)
            EXPECT_EQ(path, c.normal);
    }
}

TEST(IsValidPath, BadDefaultDriveIsReported) {
    SetupMachine m;
    m.prompts.answer(Msg::IdOk);
    QString path = QStringLiteral("\\APPS");
    // The path has no drive of its own, so the default is needed, and its first two characters
    // "\A" are no drive letter and colon. The failed call must leave the path usable, since the
    // second call below completes the same variable.
    EXPECT_FALSE(IsValidPath(path, path.left(2), m.platform, m.prompts));
    ASSERT_EQ(m.prompts.asked.size(), 1U);
    EXPECT_EQ(m.prompts.asked[0].text,
              QStringLiteral(
                  "Bad default drive parameter specified in IsValidPath Function.  You passed,  \"\\A\".  "
                  "Must be one drive letter and \":\".  For example, \"C:\", \"D:\"..."));
    EXPECT_EQ(m.prompts.asked[0].style, 64);
    EXPECT_EQ(m.prompts.asked[0].title, QStringLiteral("Setup Kit Error"));
    // With a good default drive the same text gets it in front.
    EXPECT_TRUE(IsValidPath(path, QStringLiteral("C:"), m.platform, m.prompts));
    EXPECT_EQ(path, QStringLiteral("C:\\APPS\\"));
}

// Follows one packed file from dist to the destination. The folder is given without a closing
// backslash and has to exist first. The screen shows the destination in capitals, while the file
// on disk keeps the small letters it was given.
TEST(InstallFile, ExpandsIntoTheDestination) {
    SetupMachine m;
    m.Pack(QStringLiteral("quorvant.hlp"), QByteArray(5000, 'h'));
    m.st.total = QStringLiteral(" 1000000");
    ASSERT_TRUE(CreateFolderPath(m.st, QStringLiteral("C:\\QUORVANT")));
    EXPECT_TRUE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\QUORVANT"),
                            QStringLiteral("quorvant.hl_"), QStringLiteral("quorvant.hlp")));
    EXPECT_EQ(SetupMachine::Read(m.path(QStringLiteral("c/QUORVANT/quorvant.hlp"))), QByteArray(5000, 'h'));
    ASSERT_EQ(m.screen.files.size(), 1U);
    EXPECT_EQ(m.screen.files[0].second, QStringLiteral("Destination file: \n\rC:\\QUORVANT\\QUORVANT.HLP"));
    // The bar moves by the expanded size, not by that of the packed source: 5000 / 1000000 * 100 =
    // 0.5.
    EXPECT_DOUBLE_EQ(m.st.progress, 0.5);  // 5000 of 1000000 bytes
    EXPECT_FALSE(m.screen.busy);
}

// Versions have to be compared number by number: 10 is more than 9, so 1.10.0 is newer than 1.9.0,
// whereas a comparison as text would put it first and overwrite the newer program.
TEST(InstallFile, NewerInstalledCopyIsKept) {
    SetupMachine m;
    m.Pack(QStringLiteral("quorvant.exe"), Stamped("1.9.0"));
    const QString installed = m.path(QStringLiteral("c/QUORVANT/quorvant.exe"));
    SetupMachine::Write(installed, Stamped("1.10.0"));
    EXPECT_TRUE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\QUORVANT\\"),
                            QStringLiteral("quorvant.ex_"), QStringLiteral("quorvant.exe")));
    EXPECT_EQ(SetupMachine::Read(installed), Stamped("1.10.0"));
    // The versions are compared before the installer is called at all, so the source's version has
    // to be found while it is still packed.
    EXPECT_EQ(m.scripted.calls, 0);
    // The progress moves by the source's size all the same.
    EXPECT_DOUBLE_EQ(m.st.progress,
                     QFileInfo(m.path(QStringLiteral("dist/quorvant.ex_"))).size() / 10000000.0 * 100);

    // An older installed copy is replaced, and the program can be started.
    SetupMachine::Write(installed, Stamped("1.2.0"));
    EXPECT_TRUE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\QUORVANT\\"),
                            QStringLiteral("quorvant.ex_"), QStringLiteral("quorvant.exe")));
    EXPECT_EQ(SetupMachine::Read(installed), Stamped("1.9.0"));
    // The old copy was written as an ordinary file, so the right to run it has to come from the
    // installation.
    EXPECT_TRUE(QFileInfo(installed).isExecutable());
}

// The last argument, true, protects a file that is already there: the call succeeds without
// copying. Here the source is empty, so overwriting would wipe the 512 bytes.
TEST(InstallFile, UsersDataOutlivesASecondInstallation) {
    SetupMachine m;
    m.Pack(QStringLiteral("quorvant.dat"), QByteArray());
    const QString installed = m.path(QStringLiteral("c/QUORVANT/QUORVANT.DAT"));
    SetupMachine::Write(installed, QByteArray(512, 'e'));
    EXPECT_TRUE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\QUORVANT\\"),
                            QStringLiteral("quorvant.da_"), QStringLiteral("quorvant.dat"), true));
    EXPECT_EQ(SetupMachine::Read(installed), QByteArray(512, 'e'));
    // The installed name differs from the wanted one in capitals only. It must still count as the
    // same file, or an empty second one would appear beside it on a file system that tells them
    // apart.
    EXPECT_FALSE(QFileInfo::exists(m.path(QStringLiteral("c/QUORVANT/quorvant.dat"))));

    // The settings file the scheduler wrote, in the native Windows folder.
    m.Pack(QStringLiteral("quorvant.ini"), "[Quorvant]\r\n");
    const QString settings = m.path(QStringLiteral("c/WINDOWS/QUORVANT.INI"));
    SetupMachine::Write(settings, "[Quorvant]\r\nDirectory=D:\\DATA\r\n");
    EXPECT_TRUE(InstallFile(m.st, m.path(QStringLiteral("dist")), WindowsFolder(m.platform),
                            QStringLiteral("quorvant.in_"), QStringLiteral("quorvant.ini"), true));
    EXPECT_EQ(SetupMachine::Read(settings), QByteArray("[Quorvant]\r\nDirectory=D:\\DATA\r\n"));
}

// Retry looks for the source again and, as it is still missing, asks a second time. Then both
// Ignore and Abort make the call fail, unlike the case of a file in use, where Ignore counts as
// success. Each answer gets a new machine, so that the count of two prompts starts from nothing.
TEST(InstallFile, MissingSourceAsksAndFails) {
    for (int answer : {Msg3::IdIgnore, Msg3::IdAbort}) {
        SetupMachine m;
        m.prompts.answer(Msg3::IdRetry);
        m.prompts.answer(answer);
        EXPECT_FALSE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\QUORVANT"),
                                 QStringLiteral("quorvant.ex_"), QStringLiteral("quorvant.exe")));
        ASSERT_EQ(m.prompts.asked.size(), 2U);
        EXPECT_EQ(m.prompts.asked[0].text,
                  QStringLiteral("Error occurred while attempting to copy file.  Could not locate file: \"") +
                      m.path(QStringLiteral("dist/quorvant.ex_")) + u'"');
        EXPECT_EQ(m.prompts.asked[0].style, 34);
        EXPECT_EQ(m.prompts.asked[0].title, QStringLiteral("SETUP"));
        EXPECT_FALSE(m.screen.busy);
    }
}

TEST(InstallFile, RetryAfterInUseAdvancesOnce) {
    SetupMachine m;
    m.Pack(QStringLiteral("quorvant.hlp"), QByteArray(20000, 'h'));
    ASSERT_TRUE(CreateFolderPath(m.st, QStringLiteral("C:\\QUORVANT")));
    SetupMachine::Write(m.path(QStringLiteral("c/QUORVANT/quorvant.hlp")), QByteArray(20000, 'o'));
    m.st.total = QStringLiteral(" 1000000");
    // Only the first attempt is scripted. After Retry the script is empty, so the second call
    // reaches the real installer and replaces the old contents.
    m.scripted.results = {VerInstall::FileInUse};
    m.prompts.answer(Msg3::IdRetry);
    EXPECT_TRUE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\QUORVANT"),
                            QStringLiteral("quorvant.hl_"), QStringLiteral("quorvant.hlp")));
    ASSERT_EQ(m.prompts.asked.size(), 1U);
    EXPECT_EQ(m.prompts.asked[0].text,
              QStringLiteral("quorvant.hlp is in use. Please close all applications and re-attempt Setup."));
    EXPECT_EQ(m.prompts.asked[0].style, 34);
    EXPECT_EQ(m.scripted.calls, 2);
    // 20000 / 1000000 * 100 = 2.0. Advancing on both attempts would give 4.0 here and let the bar
    // run ahead of the files.
    EXPECT_DOUBLE_EQ(m.st.progress, 2.0);  // 20000 bytes once
    EXPECT_EQ(SetupMachine::Read(m.path(QStringLiteral("c/QUORVANT/quorvant.hlp"))), QByteArray(20000, 'h'));

    // The next file moves the bar again.
    EXPECT_TRUE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\QUORVANT"),
                            QStringLiteral("quorvant.hl_"), QStringLiteral("quorvant.hlp")));
    // Another 2.0 on top of the first. Whatever keeps a retry from counting twice must therefore
    // not outlast its own file.
    EXPECT_DOUBLE_EQ(m.st.progress, 4.0);
}

// Ignore skips the file and still returns true, so a true result does not prove that the file was
// replaced. Abort returns false. Neither leads to a second prompt.
TEST(InstallFile, InUseAnsweredIgnoreOrAbort) {
    for (const auto& [answer, result] : {std::pair{Msg3::IdIgnore, true}, std::pair{Msg3::IdAbort, false}}) {
        SetupMachine m;
        m.Pack(QStringLiteral("quorvant.hlp"), QByteArray(10, 'h'));
        m.scripted.results = {VerInstall::FileInUse};
        m.prompts.answer(answer);
        EXPECT_EQ(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\"),
                              QStringLiteral("quorvant.hl_"), QStringLiteral("quorvant.hlp")),
                  result);
        EXPECT_EQ(m.prompts.asked.size(), 1U);
    }
}

// A damaged compressed file is not copied as it is: that would install
// garbage and call it success.
TEST(InstallFile, DamagedSourceFailsWithItsReason) {
    SetupMachine m;
    m.Pack(QStringLiteral("quorvant.cfg"), QByteArray(4000, 'c'));
    QByteArray packed = SetupMachine::Read(m.path(QStringLiteral("dist/quorvant.cf_")));
    // Cutting the packed file in half keeps its beginning, so it is still recognised as compressed
    // but ends too early. That sets it apart from the plain source further down, which has no such
    // beginning.
    SetupMachine::Write(m.path(QStringLiteral("dist/quorvant.cf_")), packed.left(packed.size() / 2));
    m.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\"),
                             QStringLiteral("quorvant.cf_"), QStringLiteral("quorvant.cfg")));
    ASSERT_EQ(m.prompts.asked.size(), 1U);
    EXPECT_TRUE(m.prompts.asked[0].text.startsWith(QStringLiteral("quorvant.cfg could not be installed.\r")));
    EXPECT_TRUE(m.prompts.asked[0].text.contains(QStringLiteral("Cannot expand quorvant.cf_")));
    // A failed expansion may not leave a partial file under the final name.
    EXPECT_FALSE(QFileInfo::exists(m.path(QStringLiteral("c/quorvant.cfg"))));

    // A plain source that cannot be read as compressed is copied.
    SetupMachine::Write(m.path(QStringLiteral("dist/readme.tx_")), "plain text");
    EXPECT_TRUE(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\"),
                            QStringLiteral("readme.tx_"), QStringLiteral("readme.txt")));
    EXPECT_EQ(SetupMachine::Read(m.path(QStringLiteral("c/readme.txt"))), QByteArray("plain text"));
}

// How each result of putting the file in place is judged.
TEST(InstallFile, ResultRules) {
    // The call count tells how a result is handled. With 2, the scripted refusal is followed by
    // another attempt that reaches the real installer. With 1, the first result settles it: an
    // older source is accepted as it stands, the two failures are reported, and an unreadable
    // source is copied without asking the installer again.
    const struct {
        const char* name;
        int result;
        bool ok;
        bool message;
        int calls;
    } cases[] = {
        {"source older", VerInstall::SourceOlder, true, false, 1},
        {"other language, forced", VerInstall::DifferentLanguage, true, false, 2},
        {"other type, forced", VerInstall::DifferentType, true, false, 2},
        // Not moved to the Windows folder, where nothing would find it.
        {"write-protected", VerInstall::WriteProtected, false, true, 1},
        {"cannot create", VerInstall::CannotCreate, false, true, 1},
        {"source unreadable, copied plain", VerInstall::SourceUnreadable, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetupMachine m;
        SetupMachine::Write(m.path(QStringLiteral("dist/readme.tx_")), "plain");
        m.scripted.results = {c.result};
        // An answer is queued only where a message is due, and the count below checks that the
        // quiet cases ask nothing.
        if (c.message)
            m.prompts.answer(Msg::IdOk);
        EXPECT_EQ(InstallFile(m.st, m.path(QStringLiteral("dist")), QStringLiteral("C:\\"),
                              QStringLiteral("readme.tx_"), QStringLiteral("readme.txt")),
                  c.ok);
        EXPECT_EQ(m.scripted.calls, c.calls);
        ASSERT_EQ(m.prompts.asked.size(), c.message ? 1U : 0U);
        if (c.message)
            EXPECT_TRUE(
                m.prompts.asked[0].text.startsWith(QStringLiteral("readme.txt could not be installed.")));
    }
}

// Drive-letter and native paths both work, and missing levels in between are created.
// "D:\APPS\QUORVANT" becomes d/APPS/QUORVANT under the temporary root.
TEST(CreateFolderPath, EveryLevelOrTheMessage) {
    SetupMachine m;
    EXPECT_TRUE(CreateFolderPath(m.st, QStringLiteral("D:\\APPS\\QUORVANT")));
    EXPECT_TRUE(QFileInfo(m.path(QStringLiteral("d/APPS/QUORVANT"))).isDir());
    EXPECT_TRUE(CreateFolderPath(m.st, m.path(QStringLiteral("c/My Apps/Q$/"))));
    EXPECT_TRUE(QFileInfo(m.path(QStringLiteral("c/My Apps/Q$"))).isDir());
    // An existing folder, named in other capitals, is used as it is.
    EXPECT_TRUE(CreateFolderPath(m.st, QStringLiteral("d:\\apps\\quorvant\\more")));
    EXPECT_TRUE(QFileInfo(m.path(QStringLiteral("d/APPS/QUORVANT/more"))).isDir());
}

// A folder that cannot be made says which one and the system's reason.
TEST(CreateFolderPath, AFailureNamesTheFolderAndTheReason) {
    SetupMachine m;
    // A plain file stands where a folder is needed. The message must name this level, c/FILE, as
    // the one that failed, and not the SUB below it that was asked for.
    SetupMachine::Write(m.path(QStringLiteral("c/FILE")), "x");
    const struct {
        QString folder;
        QString reason;
    } cases[] = {
        {QStringLiteral("C:\\FILE\\SUB"),
         QStringLiteral("Cannot create the folder %1: %2")
             .arg(m.path(QStringLiteral("c/FILE")), qt_error_string(EEXIST))},
        {m.path(QStringLiteral("c/FILE/SUB")),
         QStringLiteral("Cannot create the folder %1: %2")
             .arg(m.path(QStringLiteral("c/FILE")), qt_error_string(EEXIST))},
        {QStringLiteral("Q:\\QUORVANT"), QStringLiteral("The drive Q: is not mapped to a folder.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // The machine is shared by the cases, so earlier questions are dropped to keep the count
        // at one for each.
        m.prompts.asked.clear();
        m.prompts.answer(Msg::IdOk);
        EXPECT_FALSE(CreateFolderPath(m.st, c.folder));
        ASSERT_EQ(m.prompts.asked.size(), 1U);
        EXPECT_EQ(m.prompts.asked[0].text,
                  QStringLiteral("Error While Attempting to Create Directories on Destination Drive.\r") +
                      c.reason);
        EXPECT_EQ(m.prompts.asked[0].style, 48);
        EXPECT_EQ(m.prompts.asked[0].title, QStringLiteral("SETUP"));
    }
}

// OK leads to another look and Cancel ends the wait with false. The file is missing both times,
// which makes two questions and a beep with each.
TEST(WaitForDisk, AsksUntilFoundOrCancelled) {
    SetupMachine m;
    const QString file = m.path(QStringLiteral("dist/quorvant.ex_"));
    m.prompts.answer(Msg::IdOk);
    m.prompts.answer(Msg::IdCancel);
    EXPECT_FALSE(WaitForDisk(m.st, 1, file));
    ASSERT_EQ(m.prompts.asked.size(), 2U);
    EXPECT_EQ(m.prompts.asked[0].style, 49);
    EXPECT_EQ(m.screen.beeps, 2);

    SetupMachine::Write(file, "x");
    // A file that is already there needs no question, so the count stays at two from the first
    // call.
    EXPECT_TRUE(WaitForDisk(m.st, 1, file));
    EXPECT_EQ(m.prompts.asked.size(), 2U);
}

// The question names the file missing and the folder searched, and the
// distribution folder where it lies inside that folder (as in the build's).
TEST(WaitForDisk, SaysWhatIsMissingWhere) {
    SetupMachine m;
    // Only the build folder gets an inner distribution folder holding the file. The first case
    // therefore ends with the plain question, while the second adds where the files are.
    SetupMachine::Write(m.path(QStringLiteral("build/distribution/quorvant.ex_")), "x");
    const QString look = QStringLiteral("Choose OK to look again, or Cancel to stop Setup.");
    const struct {
        QString folder;
        QString text;
    } cases[] = {
        {m.path(QStringLiteral("dist/")),
         QStringLiteral(
             "Cannot find the file quorvant.ex_ in the folder %1, where Setup looks for the Quorvant "
             "distribution files.\r")
                 .arg(m.path(QStringLiteral("dist/"))) +
             look},
        {m.path(QStringLiteral("build/")),
         QStringLiteral(
             "Cannot find the file quorvant.ex_ in the folder %1, where Setup looks for the Quorvant "
             "distribution files.\rThey are in %2: start the setup program there, or give Setup that "
             "folder.\r")
                 .arg(m.path(QStringLiteral("build/")), m.path(QStringLiteral("build/distribution/"))) +
             look},
    };
    for (const auto& c : cases) {
        m.prompts.asked.clear();
        m.prompts.answer(Msg::IdCancel);
        EXPECT_FALSE(WaitForDisk(m.st, 1, c.folder + QStringLiteral("quorvant.ex_")));
        ASSERT_EQ(m.prompts.asked.size(), 1U);
        EXPECT_EQ(m.prompts.asked[0].text, c.text);
        EXPECT_EQ(m.prompts.asked[0].title, QStringLiteral("SETUP"));
    }
}

// The shown percentage is cut, not rounded: 999999 of 1000000 bytes is 99.9999 and shows as 99.
// The next 5000 bytes add 0.5, which would make 100.4999, so both the shown and the stored value
// stop at 100.
TEST(AdvanceProgress, NeverAboveAHundred) {
    SetupMachine m;
    m.st.total = QStringLiteral(" 1000000");
    AdvanceProgress(m.st, 999999);
    AdvanceProgress(m.st, 5000);
    AdvanceProgress(m.st, 5000);
    EXPECT_EQ(m.screen.percents, (std::vector<int>{99, 100, 100}));
    EXPECT_DOUBLE_EQ(m.st.progress, 100.0);

    // A total of 0 counts as ten million bytes.
    SetupMachine z;
    z.st.total = QStringLiteral(" 0");
    AdvanceProgress(z.st, 250000);
    // 250000 / 10000000 * 100 = 2.5, shown as 2. Taking the 0 as it stands would mean dividing by
    // zero.
    EXPECT_EQ(z.screen.percents, (std::vector<int>{2}));
}

TEST(CenterDialog, UpperPartOfTheScreen) {
    // Across, the dialog is centred: (1000 - 200) / 2 = 400. Down, the exact middle would be (800
    // - 100) / 2 = 350, and the result lies 60 above it.
    EXPECT_EQ(CenterDialog(QSize(1000, 800), QSize(200, 100)), QPoint(400, 290));
}

TEST(Folders, WindowsAndSystem) {
    SetupMachine m;
    // The folder was set without a closing slash and comes back with one, so a file name can be
    // appended directly. Both routines give the same folder on this machine.
    EXPECT_EQ(WindowsFolder(m.platform), m.path(QStringLiteral("c/WINDOWS/")));
    EXPECT_EQ(SystemFolder(m.platform), m.path(QStringLiteral("c/WINDOWS/")));
    // Goes from a native path back to the drive mapped to it, giving the letter without a colon. A
    // path outside the mapped folders has no letter and is returned whole.
    EXPECT_EQ(DriveName(m.platform, m.path(QStringLiteral("c/WINDOWS"))), QStringLiteral("C"));
    EXPECT_EQ(DriveName(m.platform, m.path(QStringLiteral("d/APPS"))), QStringLiteral("D"));
    EXPECT_EQ(DriveName(m.platform, QStringLiteral("/srv/data")), QStringLiteral("/srv/data"));
    // Climbs from the wanted folder until something exists: folder, such and no are missing, so d
    // is the answer.
    EXPECT_EQ(ExistingParent(m.path(QStringLiteral("d/no/such/folder"))), m.path(QStringLiteral("d")));
}

// Asks the system itself instead of the scripted figures; the machine only supplies folders. c and
// d lie in one temporary directory, hence the same file system. A missing folder gives no figure,
// so space for a folder yet to be made has to be asked of a parent that exists.
TEST(FreeSpace, TheRealFileSystemAnswers) {
    SetupMachine m;
    const SystemDisks disks;
    EXPECT_TRUE(disks.freeBytes(m.root).has_value());
    EXPECT_EQ(disks.fileSystem(m.path(QStringLiteral("c"))), disks.fileSystem(m.path(QStringLiteral("d"))));
    EXPECT_FALSE(disks.freeBytes(m.path(QStringLiteral("missing"))).has_value());
    // The kernel's virtual file systems hold no blocks: no figure, rather than none free.
    EXPECT_FALSE(disks.freeBytes(QStringLiteral("/proc")).has_value());
}

}  // namespace
}  // namespace qv::test
