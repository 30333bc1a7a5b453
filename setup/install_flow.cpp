/*
 * Carries out an installation from start to finish, sharing screen, prompts, platform and progress
 * through SetupState. RunSetup asks for the folders, checks the space, creates the folders,
 * installs each distribution file, links the old program name, records the destination and makes
 * the menu entries. RunDataStep is the shorter way for a packaged program: it installs only the
 * data files, and does nothing when a settings file exists. In both, the destination is written to
 * the settings only after the copies have succeeded.
 */
#include "setup/install_flow.h"

#include "model/number_text.h"
#include "program/platform.h"
#include "program/prompts.h"
#include "program/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

namespace qv {

namespace {

using namespace SetupFixed;

QString Title() {
    return kProduct + QStringLiteral(" Setup");
}

// Only tells the user: it takes back no files, and the caller must still return false. The busy
// state ends first, as the message waits for an answer.
void Abort(SetupState& st, const QString& title) {
    st.screen.setBusy(false);
    st.prompts.messageBox(kProduct +
                              QStringLiteral(" is not properly installed.  Please re-run setup at a later "
                                             "time to install the ") +
                              kProduct + QStringLiteral(" properly."),
                          Msg::Exclamation, title);
}

// drive is a drive letter, or the folder measured where no letter names it.
QString NotEnough(const QString& drive, const QString& gap, qint64 missing) {
    const QString where =
        drive.size() == 1 ? QStringLiteral("on drive ") + drive : QStringLiteral("in ") + drive;
    return QStringLiteral("There is not enough disk space ") + where + u':' + gap +
           QStringLiteral("An estimated") + NumberForm(static_cast<double>(missing)) +
           QStringLiteral(" additional bytes are needed.");
}

// A folder of the user's own, as programs are installed here by hand; the
// old default "C:\QUORVANT" still works when typed.
QString DefaultDestination(const Platform& platform) {
    const QString home = platform.environment().value(QStringLiteral("HOME"));
    // Without an absolute HOME there is no folder to build on, so the old default is offered.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return kDefaultDestination;
    // cleanPath removes the double slash that a HOME ending in "/" would leave.
    return QDir::cleanPath(home + QStringLiteral("/Quorvant"));
}

QString TargetFolder(const DistributionFile& file, const QString& destination, const QString& windows) {
    return file.target == DistributionFile::Target::Windows ? windows : destination;
}

// The settings file's "Directory" key; a failed write is shown, since the
// program would not find its data without it.
bool WriteDirectory(SetupState& st, const QString& destination) {
    SettingsFile settings(st.platform);
    settings.SelectINIFile(kProduct, kSettingsFile);
    return settings.WriteINIValue(kProduct, kSettingsFile, QStringLiteral("Directory"), destination,
                                  st.prompts) != 0;
}

// An older installation put the program in as quorvant.exe. Whatever still
// names that file (a launcher of the user's own, a menu entry made for
// everyone) starts the program just installed rather than the old copy.
void LinkOldProgramName(const SetupState& st, const QString& destination) {
    const QString folder = st.platform.nativePath(destination);
    if (folder.isEmpty())
        return;
    const QString old = Platform::findNoCase(folder, kOldProgramFile);
    const QString program = Platform::findNoCase(folder, kProgramFile);
    const QFileInfo oldInfo(old);
    // An old name that is already a link is left alone, so a second installation changes nothing
    // here. isFile follows links, hence the separate test. Without the new program the link would
    // lead nowhere.
    if (!oldInfo.isFile() || oldInfo.isSymLink() || !QFileInfo(program).isFile())
        return;
    // A relative link, so that the folder can be moved as a whole.
    const QByteArray temp = QFile::encodeName(old + QStringLiteral(".new-link"));
    ::unlink(temp.constData());
    // symlink fails on a name that exists, which is why any leftover of the temporary name is
    // removed first.
    if (::symlink(QFile::encodeName(QFileInfo(program).fileName()).constData(), temp.constData()) != 0)
        return;
    // rename puts the link over the old program in one step, so the old name is never missing. If
    // it fails, the old copy stays and only the temporary link goes.
    if (std::rename(temp.constData(), QFile::encodeName(old).constData()) != 0)
        ::unlink(temp.constData());
}

}  // namespace

// Runs before the folders are created, so the file systems are looked up through ExistingParent. A
// shortage is reported here and gives false; RunSetup then shows its own message as well.
bool EnoughSpace(SetupState& st, const QString& windowsFolder, const QString& destination,
                 const QString& title) {
    const QString windowsNative = st.platform.nativePath(windowsFolder);
    const QString destNative = st.platform.nativePath(destination);
    const auto windowsFree = FreeSpaceOnDrive(st, windowsFolder);
    const auto destFree = FreeSpaceOnDrive(st, destination);
    const auto windowsFs = st.disks.fileSystem(ExistingParent(windowsNative));
    const auto destFs = st.disks.fileSystem(ExistingParent(destNative));
    // A figure that cannot be asked for stops nothing: the copy itself
    // reports a full disk.
    auto shortBy = [](const std::optional<std::uint64_t>& free, qint64 needed) -> qint64 {
        // An unknown figure counts as no shortage. Comparing before subtracting keeps the result
        // positive: 500 needed with 300 free gives 200 missing.
        if (!free || *free >= static_cast<std::uint64_t>(needed))
            return 0;
        return needed - static_cast<qint64>(*free);
    };
    // The busy state is lifted for the message and set again afterwards; the constant false lets
    // the callers return the call itself.
    auto fail = [&](const QString& drive, const QString& gap, qint64 missing) {
        st.screen.setBusy(false);
        st.prompts.messageBox(NotEnough(drive, gap, missing), Msg::Stop, title);
        st.screen.setBusy(true);
        return false;
    };
    // On one file system the two needs add up. With 100 free and needs of 60 and 60, separate
    // tests would both pass although 120 are needed. If either file system is unknown, the needs
    // are tested separately.
    if (windowsFs && destFs && *windowsFs == *destFs) {
        if (const qint64 missing = shortBy(destFree, kWindowsSpace + kDestinationSpace))
            return fail(DriveName(st.platform, ExistingParent(destNative)), QStringLiteral("   "), missing);
        return true;
    }
    if (const qint64 missing = shortBy(windowsFree, kWindowsSpace))
        return fail(DriveName(st.platform, ExistingParent(windowsNative)), QStringLiteral("  "), missing);
    if (const qint64 missing = shortBy(destFree, kDestinationSpace))
        return fail(DriveName(st.platform, ExistingParent(destNative)), QStringLiteral("  "), missing);
    return true;
}

// True means that the files and the menu entries are both in place. A failed menu entry gives
// false although the program is installed and can be started.
bool RunSetup(SetupState& st, const QString& commandLine, const QString& startedFrom) {
    const QString title = Title();
    st.screen.setBusy(true);
    const QString windowsFolder = WindowsFolder(st.platform);
    QString systemFolder = SystemFolder(st.platform);
    // The platform reports no Windows version; what the flag chose is what
    // this platform always does.
    st.windows31 = true;

    // A path on the command line takes the place of the first question; the destination is asked
    // for in either case.
    QString source = commandLine.trimmed();
    if (source.isEmpty()) {
        QString offered = startedFrom.isEmpty() ? QStringLiteral("A:\\") : WithSeparator(startedFrom);
        // Started from the build's own folder, the files are in its distribution folder.
        const QString first = QString::fromLatin1(kDistribution[0].source);
        // The first distribution file serves as the probe: only when it is not in the starting
        // folder is another folder looked for.
        if (!startedFrom.isEmpty() && !FileExists(st.platform, offered + first)) {
            if (const QString beside = DistributionBeside(st.platform, offered, first); !beside.isEmpty())
                offered = beside;
        }
        const auto chosen =
            st.screen.askForPath(title,
                                 QStringLiteral("Please enter the folder containing the ") + kProduct +
                                     QStringLiteral(" source files."),
                                 QStringLiteral("Install From:"), QStringLiteral("A:"), offered);
        if (!chosen) {
            Abort(st, title);
            return false;
        }
        source = *chosen;
    } else if (!IsNativePath(source) && !(source.size() >= 2 && source[1] == u':')) {
        // A relative path is resolved against the current folder. One with a colon as second
        // character is a drive path and stays as typed.
        source = QFileInfo(source).absoluteFilePath();
    }
    // File names are appended to source and destination directly, so both must end in a separator.
    source = WithSeparator(source);

    const auto chosen = st.screen.askForPath(
        title,
        QStringLiteral("If you want to install ") + kProduct +
            QStringLiteral(" in a different folder, type the name of the folder."),
        QStringLiteral("Install To:"), QStringLiteral("C:"), DefaultDestination(st.platform));
    if (!chosen) {
        Abort(st, title);
        return false;
    }
    const QString destination = WithSeparator(*chosen);
    if (!systemFolder.contains(windowsFolder))
        systemFolder = windowsFolder;

    // The settings file's folder may not exist yet on a fresh account.
    if (!EnoughSpace(st, windowsFolder, destination, title) || !CreateFolderPath(st, destination) ||
        !CreateFolderPath(st, windowsFolder)) {
        // The conditions are tested from left to right, so no folder is created unless the space
        // suffices.
        Abort(st, title);
        return false;
    }

    // Total and progress are set afresh before the first InstallFile, here as in RunDataStep.
    st.total = NumberForm(static_cast<double>(kEstimatedTotal));
    st.progress = 0;
    st.screen.showProgress(title, st.total);
    if (!WaitForDisk(st, 1, source + QString::fromLatin1(kDistribution[0].source))) {
        Abort(st, title);
        return false;
    }
    for (const DistributionFile& file : kDistribution) {
        // The first failure ends the installation; files installed before it are not removed here.
        if (!InstallFile(st, source, TargetFolder(file, destination, windowsFolder),
                         QString::fromLatin1(file.source), QString::fromLatin1(file.installed),
                         file.keepInstalled)) {
            Abort(st, title);
            return false;
        }
    }
    // Has to follow the copying, since it links only to a program that is already in the folder.
    LinkOldProgramName(st, destination);
    if (!WriteDirectory(st, destination)) {
        Abort(st, title);
        return false;
    }
    st.screen.hideProgress();

    st.screen.showNote(title, QStringLiteral("Creating Program Manager Icon..."));
    // The item is tried only when the group succeeded, so menu holds the first error of the two.
    Status menu = CreateProgramGroup(st, kProduct, kGroupFile);
    if (menu)
        menu = CreateProgramItem(st, destination + kProgramFile, kProduct);
    // Note and busy state are cleared before the result is looked at, as both outcomes show a
    // message.
    st.screen.hideNote();
    st.screen.setBusy(false);
    if (!menu) {
        // The files are in place, so the user is told how to start the program.
        const Error& e = menu.error();
        st.prompts.messageBox(
            QStringLiteral("%1 is installed in %2, but its desktop menu entry could not be made.\r")
                    .arg(kProduct, destination) +
                e.what + (e.reason.isEmpty() ? QString() : QStringLiteral(":\r") + e.reason),
            Msg::Exclamation, title);
        return false;
    }
    QString complete = kProduct + QStringLiteral(" Installation is Complete!");
    // A note about the menu goes on a line of its own below the success text.
    if (!st.menuNote.isEmpty())
        complete += u'\r' + st.menuNote;
    st.prompts.messageBox(complete, Msg::Information, title);
    RestoreProgramManager(st);
    return true;
}

bool RunDataStep(SetupState& st, const QString& packageData, const QString& dataFolder) {
    SettingsFile settings(st.platform);
    // An existing settings file means there is nothing to do, so this step can be called
    // repeatedly without touching the user's data.
    if (QFileInfo(settings.filePath(kSettingsFile)).isFile())
        return true;
    const QString title = Title();
    const QString destination = WithSeparator(dataFolder);
    const QString windowsFolder = WindowsFolder(st.platform);
    if (!CreateFolderPath(st, destination) || !CreateFolderPath(st, windowsFolder))
        return false;
    st.total = NumberForm(static_cast<double>(kEstimatedTotal));
    st.progress = 0;
    for (const DistributionFile& file : kDistribution) {
        // Entries marked as program are passed over; this step brings in only the data.
        if (file.program)
            continue;
        // The package holds the data files expanded, under their own names.
        const QString installed = QString::fromLatin1(file.installed);
        // Falls back to the distribution name when the package lacks the expanded file.
        const QString packaged = QFileInfo::exists(QDir(packageData).filePath(installed))
                                     ? installed
                                     : QString::fromLatin1(file.source);
        if (!InstallFile(st, packageData, TargetFolder(file, destination, windowsFolder), packaged, installed,
                         file.keepInstalled)) {
            Abort(st, title);
            return false;
        }
    }
    // Has to stay last: the test at the top returns as soon as a settings file exists, so writing
    // it before the copies would keep a failed run from being repeated.
    if (!WriteDirectory(st, destination)) {
        Abort(st, title);
        return false;
    }
    return true;
}

}  // namespace qv
