/*
 * Runs the whole setup, and the smaller step that only gives a user their data, against a machine
 * made of fakes. Each test queues the answers to the questions and the buttons for the message
 * boxes before it calls RunSetup or RunDataStep, then reads back what was asked, which files exist
 * and which menu tools were run. Flow supplies the source files and the disk space, and tests
 * change one thing about it, such as a missing file, a full disk or a failing tool. Drive letters
 * stand for folders below the machine's root, so C:\QUORVANT is c/QUORVANT there.
 */
#include "setup/install_flow.h"
#include "program/settings_file.h"
#include "setup_fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>

namespace qv::test {
namespace {

const QString kTitle = QStringLiteral("Quorvant Setup");
// Messages are compared whole, so the two blanks after the full stop count.
const QString kNotInstalled = QStringLiteral(
    "Quorvant is not properly installed.  Please re-run setup at a later time to install the Quorvant "
    "properly.");

// A machine with a complete distribution folder. Pack stores a file in dist with an underscore as
// the last letter of its name, so quorvant.exe lies there as quorvant.ex_, the name that tests
// remove to make it missing.
struct Flow : SetupMachine {
    Flow() {
        Pack(QStringLiteral("quorvant.exe"), Stamped("1.0.0"));
        Pack(QStringLiteral("quorvant.hlp"), "help");
        Pack(QStringLiteral("quorvant-solver.so"), "solver");
        Pack(QStringLiteral("quorvant.cfg"), QByteArray(128, 'c'));
        // Shipped empty, so that any content found in it after an installation is the user's.
        Pack(QStringLiteral("quorvant.dat"), {});
        Pack(QStringLiteral("quorvant.ini"), "[Quorvant]\r\nDept 1=Main\r\n");
        // Plenty of room on one file system unless a test says otherwise.
        disks.set(root, 50000000, 1);
    }
    QString dist() const { return root + QStringLiteral("/dist"); }
    // Reads the folder that the settings file names, through a new SettingsFile each time, so that
    // nothing is left over from an earlier call. "none" means that the key is not there.
    QString directoryKey() const {
        SettingsFile settings(platform);
        settings.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
        return settings.ReadINIString(QStringLiteral("Directory"), QStringLiteral("none"));
    }
};

TEST(RunSetup, InstallsFromTheCommandLineSource) {
    Flow f;
    // Typed with a backslash at the end; other tests leave it out, and the stored key ends in one
    // either way.
    f.screen.answers = {QStringLiteral("C:\\QUORVANT\\")};
    f.prompts.answer(Msg::IdOk);  // complete
    // The last argument would be proposed as the source folder, but a source from the command line
    // makes that question fall away.
    EXPECT_TRUE(RunSetup(f.st, f.dist(), QStringLiteral("/ignored")));

    // No source question: only the destination was asked for.
    ASSERT_EQ(f.screen.asks.size(), 1U);
    EXPECT_EQ(f.screen.asks[0].prompt, QStringLiteral("Install To:"));
    // A folder of the user's own is proposed; the drive letter still
    // decides where a typed drive-letter path goes.
    EXPECT_EQ(f.screen.asks[0].initial, f.path(QStringLiteral("c/Quorvant")));
    // The proposal is a plain path, so the drive has to be passed along separately.
    EXPECT_EQ(f.screen.asks[0].defaultDrive, QStringLiteral("C:"));
    EXPECT_EQ(f.screen.asks[0].title, kTitle);

    for (const char* name : {"quorvant", "quorvant.hlp", "quorvant.cfg", "quorvant.dat"})
        EXPECT_TRUE(QFileInfo(f.path(QStringLiteral("c/QUORVANT/") + QLatin1String(name))).isFile()) << name;
    // The program is packed as quorvant.exe but installed without the suffix.
    EXPECT_FALSE(QFileInfo::exists(f.path(QStringLiteral("c/QUORVANT/quorvant.exe"))));
    EXPECT_TRUE(QFileInfo(f.path(QStringLiteral("c/WINDOWS/quorvant.ini"))).isFile());
    // The settings file keeps the folder as it was typed, drive letter included, and not the path
    // it stands for.
    EXPECT_EQ(f.directoryKey(), QStringLiteral("C:\\QUORVANT\\"));
    // The estimate for all files together, with the leading blank the screen is given.
    // NotEnoughSpace below relies on the same sum, split over two drives.
    EXPECT_EQ(f.screen.total, QStringLiteral(" 1000000"));
    EXPECT_TRUE(f.screen.progressHidden);
    EXPECT_EQ(f.screen.notes, QStringList{QStringLiteral("Creating Program Manager Icon...")});

    ASSERT_EQ(f.prompts.asked.size(), 1U);
    EXPECT_EQ(f.prompts.asked[0].text, QStringLiteral("Quorvant Installation is Complete!"));
    EXPECT_EQ(f.prompts.asked[0].style, Msg::Information);
    EXPECT_EQ(f.prompts.asked[0].title, kTitle);

    // The menu group: one install of the group and its item, then an update.
    ASSERT_EQ(f.tools.runs.size(), 2U);
    EXPECT_TRUE(f.tools.runs[0].startsWith(QStringLiteral("xdg-desktop-menu install --mode user ")));
    EXPECT_TRUE(f.tools.runs[0].contains(QStringLiteral("quorvant-quorvant.directory")));
    EXPECT_TRUE(f.tools.runs[0].endsWith(QStringLiteral("quorvant-quorvant.desktop")));
    EXPECT_EQ(f.tools.runs[1], QStringLiteral("xdg-desktop-menu forceupdate --mode user"));
    // The busy sign must be gone once setup returns.
    EXPECT_FALSE(f.screen.busy);
}

TEST(RunSetup, AsksForTheSourceWithoutACommandLine) {
    Flow f;
    // Each answer serves one question in turn; nullopt stands for Exit Setup.
    f.screen.answers = {f.dist(), std::nullopt};
    f.prompts.answer(Msg::IdOk);
    // An empty first argument means that no source was given on the command line.
    EXPECT_FALSE(RunSetup(f.st, {}, QStringLiteral("/media/cdrom")));
    ASSERT_EQ(f.screen.asks.size(), 2U);
    EXPECT_EQ(f.screen.asks[0].text,
              QStringLiteral("Please enter the folder containing the Quorvant source files."));
    EXPECT_EQ(f.screen.asks[0].prompt, QStringLiteral("Install From:"));
    EXPECT_EQ(f.screen.asks[0].initial, QStringLiteral("/media/cdrom/"));  // where the floppy was
    EXPECT_EQ(f.screen.asks[1].text,
              QStringLiteral(
                  "If you want to install Quorvant in a different folder, type the name of the folder."));
    // Exit Setup in the second question ends with the abort message.
    ASSERT_EQ(f.prompts.asked.size(), 1U);
    EXPECT_EQ(f.prompts.asked[0].text, kNotInstalled);
    EXPECT_EQ(f.prompts.asked[0].style, 48);
    // Leaving at the destination question must not leave a folder behind.
    EXPECT_FALSE(QFileInfo::exists(f.path(QStringLiteral("c/QUORVANT"))));
}

// Started from the build's folder, the distribution folder in it is offered.
TEST(RunSetup, OffersTheDistributionFolderBesideTheSetupProgram) {
    Flow f;
    const QString build = f.path(QStringLiteral("build"));
    // The setup program with a distribution folder beside it that holds the program's packed file.
    // The contents do not matter, since setup is left before anything is unpacked.
    SetupMachine::Write(build + QStringLiteral("/quorset"), "setup");
    SetupMachine::Write(build + QStringLiteral("/distribution/quorvant.ex_"), "x");
    f.screen.answers = {std::nullopt};
    f.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(RunSetup(f.st, {}, build));
    ASSERT_FALSE(f.screen.asks.empty());
    // Without that folder the build folder itself would be proposed, as /media/cdrom is in the
    // test above.
    EXPECT_EQ(f.screen.asks[0].initial, build + QStringLiteral("/distribution/"));
}

TEST(RunSetup, ExitInTheSourceQuestionAborts) {
    Flow f;
    f.screen.answers = {std::nullopt};
    f.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(RunSetup(f.st, {}, {}));
    // With neither a command-line source nor a folder to start from, the floppy drive is proposed.
    EXPECT_EQ(f.screen.asks[0].initial, QStringLiteral("A:\\"));
    EXPECT_EQ(f.prompts.asked.back().text, kNotInstalled);
}

TEST(RunSetup, NotEnoughSpace) {
    // The amounts follow from an estimate of 600000 bytes for C and 400000 for a destination on
    // another file system. With 300000 free on D, 100000 are lacking there; with 500000 free on C,
    // 100000 are lacking on C. On a single file system both parts come out of the same space:
    // 1000000 needed, 900000 free, 100000 short.
    const struct {
        const char* name;
        std::uint64_t freeC, freeD;
        bool oneFileSystem;
        QString destination;
        QString message;
    } cases[] = {
        {"two file systems, D short", 700000, 300000, false, QStringLiteral("D:\\APPS\\QUORVANT"),
         QStringLiteral(
             "There is not enough disk space on drive D:  An estimated 100000 additional bytes are needed.")},
        {"two file systems, C short", 500000, 900000, false, QStringLiteral("D:\\APPS\\QUORVANT"),
         QStringLiteral(
             "There is not enough disk space on drive C:  An estimated 100000 additional bytes are needed.")},
        {"one file system", 900000, 900000, true, QStringLiteral("C:\\QUORVANT"),
         QStringLiteral("There is not enough disk space on drive C:   An estimated 100000 additional bytes "
                        "are needed.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.disks.set(f.path(QStringLiteral("c")), c.freeC, 1);
        // The last number tells file systems apart. With the same number as C, the free space of
        // both drives is one amount and must not be counted twice.
        f.disks.set(f.path(QStringLiteral("d")), c.freeD, c.oneFileSystem ? 1 : 2);
        f.screen.answers = {c.destination};
        // Two boxes are confirmed: the one about the space, then the closing one that says the
        // program is not installed.
        f.prompts.answer(Msg::IdOk);
        f.prompts.answer(Msg::IdOk);
        EXPECT_FALSE(RunSetup(f.st, f.dist(), {}));
        ASSERT_EQ(f.prompts.asked.size(), 2U);
        // The texts differ in more than the drive: after the colon there are two blanks for
        // separate file systems and three for a single one.
        EXPECT_EQ(f.prompts.asked[0].text, c.message);
        EXPECT_EQ(f.prompts.asked[0].style, 16);
        EXPECT_EQ(f.prompts.asked[0].title, kTitle);
        EXPECT_EQ(f.prompts.asked[1].text, kNotInstalled);
        // The space is checked before any folder is made, so a refused installation leaves nothing
        // on D.
        EXPECT_FALSE(QFileInfo::exists(f.path(QStringLiteral("d/APPS"))));
    }

    // A folder that no drive letter names is named itself.
    Flow f;
    f.disks.set(f.path(QStringLiteral("c")), 900000, 1);
    f.disks.set(f.path(QStringLiteral("e")), 300000, 2);
    // The folder e exists while e/Quorvant does not, and the message has to name e, where the
    // space was measured.
    QDir().mkpath(f.path(QStringLiteral("e")));
    f.screen.answers = {f.path(QStringLiteral("e/Quorvant"))};
    f.prompts.answer(Msg::IdOk);
    f.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(RunSetup(f.st, f.dist(), {}));
    ASSERT_FALSE(f.prompts.asked.empty());
    EXPECT_EQ(f.prompts.asked[0].text,
              QStringLiteral("There is not enough disk space in %1:  An estimated 100000 "
                             "additional bytes are needed.")
                  .arg(f.path(QStringLiteral("e"))));
}

// The folder proposed is taken as it stands: the program goes there and the
// settings file names it.
TEST(RunSetup, InstallsIntoTheProposedFolder) {
    Flow f;
    f.screen.answers = {f.path(QStringLiteral("c/Quorvant"))};
    f.prompts.answer(Msg::IdOk);
    ASSERT_TRUE(RunSetup(f.st, f.dist(), {}));
    EXPECT_TRUE(QFileInfo(f.path(QStringLiteral("c/Quorvant/quorvant"))).isExecutable());
    // A destination typed as a path is stored as a path with a slash at its end; only one typed
    // with a drive letter gets a backslash.
    EXPECT_EQ(f.directoryKey(), f.path(QStringLiteral("c/Quorvant/")));
}

// Where nothing can be written, the space there is no reason to give: the
// folder's creation says what stops it.
TEST(RunSetup, AFolderThatCannotBeMadeIsNotCalledShortOfSpace) {
    Flow f;
    // The disks of this system are used here, because /proc really reports no free space, which
    // the fake would have to be told.
    const SystemDisks disks;
    SetupState st(f.platform, f.prompts, f.screen, disks, f.scripted, f.tools);
    // The kernel refuses new folders in /proc even to root, so the outcome does not depend on who
    // runs the test.
    f.screen.answers = {QStringLiteral("/proc/Quorvant")};
    f.prompts.answer(Msg::IdOk);
    f.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(RunSetup(st, f.dist(), {}));
    ASSERT_EQ(f.prompts.asked.size(), 2U);
    // Only the beginning is compared, as the rest is the system's own wording for the error. The
    // \r separates the lines of a message.
    EXPECT_TRUE(f.prompts.asked[0].text.startsWith(QStringLiteral(
        "Error While Attempting to Create Directories on Destination Drive.\rCannot create the "
        "folder /proc/Quorvant: ")))
        << f.prompts.asked[0].text.toStdString();
    EXPECT_EQ(f.prompts.asked[1].text, kNotInstalled);
}

// A menu entry that could not be made is reported, never "Complete": the
// program is in place, and the message says where and why the menu is not.
TEST(RunSetup, AFailedMenuIsReportedNotComplete) {
    // Two ways to fail. In the first the tool returns exit status 3 and its output becomes the
    // reason. In the second it returns success but places no file, which setup can notice only by
    // looking for the entry afterwards.
    const struct {
        const char* name;
        std::deque<int> codes;
        bool placesFiles;
        QString reason;
    } cases[] = {
        {"the tool fails",
         {3},
         true,
         QStringLiteral(
             "xdg-desktop-menu failed with exit status 3:\rxdg-desktop-menu: No writable system menu "
             "directory found.")},
        {"the tool claims success",
         {},
         false,
         QStringLiteral(
             "The desktop menu entry is not in place:\rxdg-desktop-menu reported success, but %1 does "
             "not exist.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.tools.codes = c.codes;
        f.tools.placesFiles = c.placesFiles;
        f.screen.answers = {QStringLiteral("C:\\QUORVANT")};
        f.prompts.answer(Msg::IdOk);
        // The result is false although the program is in place. Only one message appears: the
        // closing one, that Quorvant is not properly installed, would be wrong here.
        EXPECT_FALSE(RunSetup(f.st, f.dist(), {}));
        ASSERT_EQ(f.prompts.asked.size(), 1U);
        // The path of the missing entry lies below the temporary root, which is known only once
        // the Flow exists, so %1 is filled in here and not in the table.
        EXPECT_EQ(
            f.prompts.asked[0].text,
            QStringLiteral("Quorvant is installed in C:\\QUORVANT\\, but its desktop menu entry could not be "
                           "made.\r") +
                QString(c.reason).replace(
                    QStringLiteral("%1"),
                    f.path(QStringLiteral("c/.local/share/applications/quorvant-quorvant.desktop"))));
        EXPECT_EQ(f.prompts.asked[0].style, 48);
        EXPECT_TRUE(QFileInfo(f.path(QStringLiteral("c/QUORVANT/quorvant"))).isFile());
        // No update of the menus follows a failed install.
        EXPECT_EQ(f.tools.runs.size(), 1U);
    }
}

// Returns the permission bits together with the set-user, set-group and sticky bits, so that a
// stray one of these fails a comparison as well. A path that cannot be read gives 0, which none of
// the expected modes is.
mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Root's menu goes into the system folders, made where missing and open to
// every user even under root's private umask; where they cannot be made,
// into root's own menu, and the last message says so.
TEST(RunSetup, TheMenuForEveryUserFallsBackToTheUsersOwn) {
    // The umask belongs to the whole process, so it is put back by a destructor, which also runs
    // when an ASSERT leaves the test early. Copying is ruled out so that it is put back just once.
    struct PrivateUmask {
        PrivateUmask() : old(::umask(077)) {}
        ~PrivateUmask() { ::umask(old); }
        PrivateUmask(const PrivateUmask&) = delete;
        PrivateUmask& operator=(const PrivateUmask&) = delete;
        mode_t old;
    } mask;
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "made");
        Flow f;
        // A plain file named etc stands where the folder etc/xdg would need its parent, and this
        // stops even root, whom a lack of permission would not.
        if (blocked)
            SetupMachine::Write(f.path(QStringLiteral("etc")), "not a folder");
        f.st.systemMenu = true;
        f.st.menu.systemData = f.path(QStringLiteral("usr/local/share"));
        f.st.menu.systemConfig = f.path(QStringLiteral("etc/xdg"));
        f.screen.answers = {QStringLiteral("C:\\QUORVANT")};
        f.prompts.answer(Msg::IdOk);
        // Falling back still counts as success; only the text added to the last message tells the
        // two cases apart.
        ASSERT_TRUE(RunSetup(f.st, f.dist(), {}));
        ASSERT_EQ(f.prompts.asked.size(), 1U);
        const QString note =
            QStringLiteral("\rThe menu entry is yours alone: Cannot create the folder %1: %2")
                .arg(f.path(QStringLiteral("etc")), qt_error_string(EEXIST));
        EXPECT_EQ(f.prompts.asked[0].text,
                  QStringLiteral("Quorvant Installation is Complete!") + (blocked ? note : QString()));
        EXPECT_EQ(f.prompts.asked[0].style, Msg::Information);
        const QString entries = blocked ? f.path(QStringLiteral("c/.local/share/applications"))
                                        : f.path(QStringLiteral("usr/local/share/applications"));
        EXPECT_TRUE(QFileInfo(entries + QStringLiteral("/quorvant-quorvant.desktop")).isFile());
        // In the blocked case nothing of the system menu may appear. In the other it has to be
        // there, and the entry checked above lies in the system's data folder.
        EXPECT_EQ(QFileInfo::exists(f.path(QStringLiteral("etc/xdg/menus/applications-merged"))), !blocked);
        // Under a umask of 077 a folder made in the usual way would get 0700 and shut other users
        // out of the menu, so setup has to set 0755 itself.
        if (!blocked) {
            for (const char* folder :
                 {"etc/xdg/menus", "etc/xdg/menus/applications-merged", "usr/local/share/desktop-directories",
                  "usr/local/share/icons/hicolor"})
                EXPECT_EQ(Mode(f.path(QLatin1String(folder))), 0755u) << folder;
        }
        EXPECT_TRUE(
            f.tools.runs[0].startsWith(blocked ? QStringLiteral("xdg-desktop-menu install --mode user ")
                                               : QStringLiteral("xdg-desktop-menu install --mode system ")));
    }
}

TEST(RunSetup, FirstFailingFileStopsTheInstallation) {
    Flow f;
    // This file comes after quorvant.hlp and before quorvant.dat in the order of installation, so
    // the checks below can tell what was done before the failure from what was left out.
    QFile::remove(f.path(QStringLiteral("dist/quorvant.cf_")));
    f.screen.answers = {QStringLiteral("C:\\QUORVANT")};
    // Even Ignore does not let the installation go on.
    f.prompts.answer(Msg3::IdIgnore);
    f.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(RunSetup(f.st, f.dist(), {}));
    EXPECT_EQ(f.prompts.asked.back().text, kNotInstalled);
    // Files before it stay; none after it is installed, no key is written.
    EXPECT_TRUE(QFileInfo(f.path(QStringLiteral("c/QUORVANT/quorvant.hlp"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(f.path(QStringLiteral("c/QUORVANT/quorvant.dat"))));
    // The Directory key is written only after the files are in place, so a broken installation is
    // never named as the program's folder.
    EXPECT_EQ(f.directoryKey(), QStringLiteral("none"));
    EXPECT_TRUE(f.tools.runs.isEmpty());
}

TEST(RunSetup, MissingFirstFileAsksForTheDisk) {
    Flow f;
    QFile::remove(f.path(QStringLiteral("dist/quorvant.ex_")));
    f.screen.answers = {QStringLiteral("C:\\QUORVANT")};
    // The first button refuses the request for the disk; the second confirms the closing message.
    f.prompts.answer(Msg::IdCancel);
    f.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(RunSetup(f.st, f.dist(), {}));
    // The folder is shown with a slash at its end, although the source was passed without one.
    EXPECT_TRUE(f.prompts.asked[0].text.startsWith(
        QStringLiteral("Cannot find the file quorvant.ex_ in the folder ") + f.dist() + u'/'));
    EXPECT_EQ(f.prompts.asked[1].text, kNotInstalled);
}

// A second installation over the first keeps the user's data and settings.
TEST(RunSetup, ReinstallKeepsTheData) {
    Flow f;
    // One answer and one button for each of the two runs.
    f.screen.answers = {QStringLiteral("C:\\QUORVANT"), QStringLiteral("C:\\QUORVANT")};
    f.prompts.answer(Msg::IdOk);
    f.prompts.answer(Msg::IdOk);
    ASSERT_TRUE(RunSetup(f.st, f.dist(), {}));
    // The file that setup ships is empty, so if the second run replaced it, the 512 bytes would be
    // gone.
    SetupMachine::Write(f.path(QStringLiteral("c/QUORVANT/quorvant.dat")), QByteArray(512, 'e'));
    SettingsFile settings(f.platform);
    settings.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
    // A key that the shipped settings file does not have: it can survive only if the user's file
    // is kept.
    settings.WriteINIString(QStringLiteral("Dept 2"), QStringLiteral("Bakery"));
    ASSERT_TRUE(RunSetup(f.st, f.dist(), {}));
    EXPECT_EQ(SetupMachine::Read(f.path(QStringLiteral("c/QUORVANT/quorvant.dat"))), QByteArray(512, 'e'));
    EXPECT_EQ(settings.ReadINIString(QStringLiteral("Dept 2"), {}), QStringLiteral("Bakery"));
    EXPECT_EQ(f.directoryKey(), QStringLiteral("C:\\QUORVANT\\"));
}

// An older installation put the program in as quorvant.exe: whatever still
// names that file starts the program installed now, and the menu entry
// names the new file.
TEST(RunSetup, TheOldProgramNameLeadsToTheNewProgram) {
    Flow f;
    const QString folder = f.path(QStringLiteral("c/QUORVANT"));
    // Written straight into the destination as an older program, not through setup, so that setup
    // meets a file it did not just install.
    SetupMachine::Write(folder + QStringLiteral("/quorvant.exe"), Stamped("0.9.0"));
    f.screen.answers = {QStringLiteral("C:\\QUORVANT")};
    f.prompts.answer(Msg::IdOk);
    ASSERT_TRUE(RunSetup(f.st, f.dist(), {}));
    const QFileInfo old(folder + QStringLiteral("/quorvant.exe"));
    EXPECT_TRUE(old.isSymLink());
    // The link has to lead to the file beside it; reading through it below then gives the new
    // version, 1.0.0, where 0.9.0 stood before.
    EXPECT_EQ(old.symLinkTarget(), QFileInfo(folder + QStringLiteral("/quorvant")).absoluteFilePath());
    EXPECT_EQ(SetupMachine::Read(old.filePath()), Stamped("1.0.0"));
    // The staging folder is looked into next, so the test cannot go on without it.
    ASSERT_TRUE(f.st.staging);
    const QString entry = QString::fromUtf8(
        SetupMachine::Read(f.st.staging->filePath(QStringLiteral("quorvant-quorvant.desktop"))));
    // The blank in front shows that the program's path starts a new argument of the command line.
    // It stands there without quotes as long as the folder has no character that needs them.
    EXPECT_TRUE(entry.contains(u' ' + folder + QStringLiteral("/quorvant\n"))) << entry.toStdString();
}

TEST(RunDataStep, GivesAUserTheirOwnDataFolderOnce) {
    Flow f;
    const QString package = f.path(QStringLiteral("package"));
    // The package holds these files under their full names, not packed with an underscore as in
    // dist.
    SetupMachine::Write(package + QStringLiteral("/quorvant.cfg"), QByteArray(128, 'c'));
    SetupMachine::Write(package + QStringLiteral("/quorvant.dat"), {});
    SetupMachine::Write(package + QStringLiteral("/quorvant.hlp"), "help");
    SetupMachine::Write(package + QStringLiteral("/quorvant.ini"), "[Quorvant]\r\nDept 1=Main\r\n");
    const QString data = f.path(QStringLiteral("c/.local/share/quorvant"));
    EXPECT_TRUE(RunDataStep(f.st, package, data));
    EXPECT_EQ(SetupMachine::Read(data + QStringLiteral("/quorvant.cfg")), QByteArray(128, 'c'));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/quorvant.hlp")).isFile());
    // The data step brings no program; that one stays where the package put it.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/quorvant.exe")));
    // Given as a path, the folder is stored with a slash at its end, as RunSetup does it.
    EXPECT_EQ(f.directoryKey(), data + u'/');

    // A user with a settings file is left alone.
    QFile::remove(data + QStringLiteral("/quorvant.cfg"));
    EXPECT_TRUE(RunDataStep(f.st, package, data));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/quorvant.cfg")));
    EXPECT_TRUE(f.prompts.asked.empty());
}

// The data folder holds Social Security numbers, wages and the password
// hash: what setup makes of it is its owner's alone, whichever way it runs.
// The program setup installs beside the data stays one others may run.
TEST(RunSetup, TheDataItMakesIsTheOwnersAlone) {
    // A fixed umask makes the modes below predictable: with 022 a new folder would normally get
    // 0755 and a new file 0644, so 0700 and 0600 can come only from setup itself.
    const mode_t oldMask = ::umask(022);
    for (const bool dataStep : {false, true}) {
        SCOPED_TRACE(dataStep ? "the data step" : "the whole setup");
        Flow f;
        QString data;
        if (dataStep) {
            const QString package = f.path(QStringLiteral("package"));
            for (const char* name : {"quorvant.cfg", "quorvant.dat", "quorvant.hlp", "quorvant.ini"})
                SetupMachine::Write(package + u'/' + QLatin1String(name), "data");
            data = f.path(QStringLiteral("c/.local/share/quorvant"));
            ASSERT_TRUE(RunDataStep(f.st, package, data));
            // Only the data folder is closed to others. The folders made on the way to it are
            // shared with other programs and keep the usual mode.
            EXPECT_EQ(Mode(f.path(QStringLiteral("c/.local/share"))), 0755u);
        } else {
            f.screen.answers = {QStringLiteral("C:\\QUORVANT\\")};
            f.prompts.answer(Msg::IdOk);
            ASSERT_TRUE(RunSetup(f.st, f.dist(), QStringLiteral("/ignored")));
            data = f.path(QStringLiteral("c/QUORVANT"));
            EXPECT_EQ(Mode(data + QStringLiteral("/quorvant")), 0755u);
        }
        // The same modes are expected on both ways, so the checks from here on are shared and only
        // the folder differs.
        EXPECT_EQ(Mode(data), 0700u);
        for (const char* name : {"quorvant.cfg", "quorvant.dat", "quorvant.hlp"})
            EXPECT_EQ(Mode(data + u'/' + QLatin1String(name)), 0600u) << name;
        // In this machine WINDOWS is the folder that holds the settings file; it is closed to
        // others like the data folder.
        EXPECT_EQ(Mode(f.path(QStringLiteral("c/WINDOWS"))), 0700u);
        EXPECT_EQ(Mode(f.path(QStringLiteral("c/WINDOWS/quorvant.ini"))), 0600u);
    }
    ::umask(oldMask);
}

}  // namespace
}  // namespace qv::test
