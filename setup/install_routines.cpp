/*
 * Carries out the single steps of an installation: checking paths, measuring free space, creating
 * folders, expanding and copying files, and adding the program to the desktop menu. A path may
 * come in drive form or in native form starting with "/"; Native turns either into a path of this
 * system before the disk is touched. SetupState carries what the steps share, such as the
 * progress, the staged menu files, the group's names and the choice between a user's and the
 * system's menu. InstallFile decides whether a file is to be replaced and acts on the flags the
 * installer returns. CreateProgramGroup has to run before CreateProgramItem, which uses its group
 * file and its menu mode, and RestoreProgramManager refreshes the menu last.
 */
#include "setup/install_routines.h"

#include "program/status_panel.h"

#include "model/save_file.h"
#include "program/platform.h"
#include "program/prompts.h"
#include "setup/compressed_file.h"
#include "setup/desktop_entry.h"
#include "setup/file_version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace qv {

namespace {

const QString kSetupTitle = QStringLiteral("SETUP");

using Busy = BusyPointer<SetupScreen>;

// Callers take an empty result to mean that the path's drive is not mapped to a folder.
QString Native(const Platform& platform, const QString& path) {
    return platform.nativePath(path);
}

// Shown in capitals as the old system showed its paths; a native path is
// case-sensitive, so it stays as it is.
QString Shown(const QString& path) {
    return IsNativePath(path) ? path : path.toUpper();
}

bool IsDriveLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Judges by content, not by name, so an ELF shared library counts as executable as well as a
// program or a script with a "#!" line.
bool LooksExecutable(const QByteArray& bytes) {
    // The literal is in two pieces because a hex escape takes in every hex digit that follows:
    // written as one, the "E" would become part of the escape.
    return bytes.startsWith(
               "\x7F"
               "ELF") ||
           bytes.startsWith("#!");
}

Result<QByteArray> ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Cannot read ") + path, file.errorString()};
    QByteArray bytes = file.readAll();
    // readAll hands back whatever it got before a read error, so without this check a file cut
    // short would pass for a whole one.
    if (file.error() != QFileDevice::NoError)
        return Error{QStringLiteral("Cannot read ") + path, file.errorString()};
    return bytes;
}

// What setup installs is the user's data (the configuration, employee and
// settings files) and the program, which alone others may read and run.
Status WriteInstalled(const QString& path, const QByteArray& bytes) {
    if (Status saved = SaveWholeFile(path, bytes, FileAccess::OwnerOnly); !saved)
        return saved;
    // The wider permissions, 0755 in mode bits, come after the save, so others gain access only to
    // a complete file. Anything else stays as SaveWholeFile left it, for the owner only.
    if (LooksExecutable(bytes)) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther);
    }
    return {};
}

// A plain copy of a source that could not be expanded; a compressed source
// copied as it is would install a damaged file, so it is refused.
Status CopyPlain(const QString& source, const QString& dest) {
    auto bytes = ReadWhole(source);
    if (!bytes)
        return bytes.error();
    if (Szdd::IsCompressed(*bytes))
        return Error{QStringLiteral("Cannot expand ") + source,
                     QStringLiteral("The compressed file is damaged.")};
    return WriteInstalled(dest, *bytes);
}

QString CannotCreate(const QString& folder, int error) {
    return QStringLiteral("Cannot create the folder %1: %2").arg(folder, qt_error_string(error));
}

bool InName(QChar c) {
    static const QString kAllowed =
        QStringLiteral("!#$%&'()-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`{}~.") + QStringLiteral("ÜÄÖß");
    // The list holds capitals, so a small letter is raised before the lookup; "ß" is listed as
    // itself and must not be changed. The dot is allowed here, and ValidName limits how many there
    // are.
    const QChar upper = c == u'ß' ? c : c.toUpper();
    return kAllowed.contains(upper);
}

// The old 8.3 rule: at most eight characters before the dot, three after it, and one dot at most.
// "QUORVANT.INI" just fits, with the dot at 8 and 12 - 8 - 1 = 3 characters after it; a name of
// nine letters without a dot fails. An empty name passes, so IsValidPath has to catch doubled
// backslashes itself.
bool ValidName(const QString& name) {
    for (QChar c : name) {
        if (!InName(c))
            return false;
    }
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return name.size() <= 8;
    return dot <= 8 && name.size() - dot - 1 <= 3 && name.indexOf(u'.', dot + 1) < 0;
}

// This system's own rules for a native folder: absolute, no "*" or "?"
// (kept from the old rules, they would be read as patterns), no control
// characters, no empty, "." or ".." names, each name within the file
// system's 255 bytes. Blanks are allowed: folders with blanks are common
// here, and every place the folder goes is quoted.
bool IsValidNativePath(QString& path) {
    if (!path.startsWith(u'/'))
        return false;
    for (QChar c : path) {
        if (c == u'*' || c == u'?' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    // Slashes at the end are dropped before the test for "//", so "/opt/q//" is accepted and
    // becomes "/opt/q/", while "/opt//q" is refused. The loop stops at one character to keep the
    // root "/".
    QString body = path;
    while (body.size() > 1 && body.endsWith(u'/'))
        body.chop(1);
    if (body.contains(QStringLiteral("//")))
        return false;
    const QStringList names = body.split(u'/', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name == u'.' || name == QStringLiteral("..") || name.toUtf8().size() > 255)
            return false;
    }
    if (path.toUtf8().size() > 4000)
        return false;
    // The caller's path changes only here, once every test has passed, and then ends in exactly
    // one slash.
    path = body == u'/' ? body : body + u'/';
    return true;
}

}  // namespace

SetupState::SetupState(const Platform& platform_, Prompts& prompts_, SetupScreen& screen_,
                       const Disks& disks_, FileInstaller& installer_, ToolRunner& tools_)
    : platform(platform_),
      prompts(prompts_),
      screen(screen_),
      disks(disks_),
      installer(installer_),
      tools(tools_),
      menu(MenuPlaces::ForUser(platform_.environment())) {}

// Defined where QTemporaryDir is a complete type, which destroying the staging folder needs.
// Destroying it also removes the staged menu files, so the menu tool must have run by then.
SetupState::~SetupState() = default;

bool IsNativePath(const QString& path) {
    return path.startsWith(u'/');
}

// The first character decides the separator: "/opt/q" becomes "/opt/q/" and "C:\QUORVANT" becomes
// "C:\QUORVANT\". Applying it twice adds nothing. An empty folder counts as drive form and gives a
// lone backslash.
QString WithSeparator(const QString& folder) {
    const QChar separator = IsNativePath(folder) ? u'/' : u'\\';
    return folder.endsWith(separator) ? folder : folder + separator;
}

// ---- ExpandingInstaller -------------------------------------------------

int ExpandingInstaller::install(int flags, const QString& sourceName, const QString& destName,
                                const QString& sourceFolder, const QString& destFolder, QString& tempFile) {
    // Both are cleared first, so the caller cannot read the reason for an earlier file's failure
    // as this one's. The source is then read and expanded wholly in memory before the destination
    // is looked at, so an unreadable or damaged source leaves the installed file untouched.
    reason_.clear();
    tempFile.clear();
    const QString source = Native(platform_, WithSeparator(sourceFolder) + sourceName);
    auto bytes = ReadWhole(source);
    if (!bytes) {
        reason_ = bytes.error().message();
        return VerInstall::SourceUnreadable;
    }
    QByteArray data = std::move(bytes).value();
    // Compression is recognized by the content, so a plain file under a compressed file's name is
    // installed just as it is.
    if (Szdd::IsCompressed(data)) {
        auto expanded = Szdd::Expand(data, sourceName);
        if (!expanded) {
            reason_ = expanded.error().message();
            return VerInstall::SourceUnreadable;
        }
        data = std::move(expanded).value();
    }
    const QString folder = Native(platform_, destFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        reason_ = QStringLiteral("The folder %1 does not exist.").arg(destFolder);
        return VerInstall::CannotCreate;
    }
    // An installed file whose name differs only in case is the one to replace; otherwise two
    // copies would lie side by side.
    const QString dest = Platform::findNoCase(folder, destName);
    // The installed copy is kept only when both files carry a version and the new one is older. A
    // file without a version, or with the same one, is replaced. As this comes before the test for
    // a writable folder, an older source is reported as such even where nothing could be written.
    if (!(flags & VerInstall::Force)) {
        const QString newVersion = VersionTextOf(data);
        const QString installed = QFileInfo(dest).isFile() ? FileVersionText(platform_, dest) : QString();
        if (!newVersion.isEmpty() && !installed.isEmpty() && VersionOlder(newVersion, installed))
            return VerInstall::SourceOlder;
    }
    if (!QFileInfo(folder).isWritable()) {
        reason_ = QStringLiteral("The folder %1 is write-protected.").arg(folder);
        return VerInstall::WriteProtected;
    }
    if (Status written = WriteInstalled(dest, data); !written) {
        reason_ = written.error().message();
        return VerInstall::CannotCreate;
    }
    return 0;
}

// ---- the routines --------------------------------------------------------

bool FileExists(const Platform& platform, const QString& path) {
    // A file that exists but cannot be opened for reading counts as missing, since the callers
    // want to read it. A folder of that name does not count as a file.
    const QString native = Native(platform, path);
    if (native.isEmpty())
        return false;
    QFile file(native);
    return QFileInfo(native).isFile() && file.open(QIODevice::ReadOnly);
}

// A missing file or an unmapped drive gives 0, which leaves the progress bar where it is.
qint64 FileSizeOf(const Platform& platform, const QString& path) {
    const QString native = Native(platform, path);
    return native.isEmpty() ? 0 : QFileInfo(native).size();
}

// A compressed file is expanded first, so a distribution file and its installed copy are compared
// by the same kind of text. Every failure gives an empty text, which InstallFile takes as "no
// version" and does not compare.
QString FileVersionText(const Platform& platform, const QString& path) {
    const QString native = Native(platform, path);
    if (native.isEmpty())
        return {};
    auto bytes = ReadWhole(native);
    if (!bytes)
        return {};
    if (Szdd::IsCompressed(*bytes)) {
        auto expanded = Szdd::Expand(*bytes, path);
        return expanded ? VersionTextOf(*expanded) : QString();
    }
    return VersionTextOf(*bytes);
}

QString WindowsFolder(const Platform& platform) {
    return WithSeparator(platform.windowsFolder());
}

// QUORVANT_SYSDIR names a separate system folder; without it the Windows folder serves as both.
QString SystemFolder(const Platform& platform) {
    const QString own = platform.environment().value(QStringLiteral("QUORVANT_SYSDIR"));
    return WithSeparator(own.isEmpty() ? platform.windowsFolder() : QDir::cleanPath(own));
}

void AdvanceProgress(SetupState& st, qint64 bytes) {
    // The total is kept as text, and an empty or unreadable one converts to 0; the fallback then
    // avoids a division by zero. With a total of "1000000", a file of 250000 bytes moves the bar
    // by 25 percent.
    double total = st.total.trimmed().toDouble();
    if (total == 0)
        total = 10000000;
    // The sizes added up can exceed the total, so the bar is held at 100.
    st.progress = std::min(100.0, st.progress + static_cast<double>(bytes) / total * 100.0);
    // Rounding down keeps the number from showing 100 before the bar is full. The second argument
    // is the same progress as a fraction from 0 to 1.
    st.screen.setProgress(static_cast<int>(std::floor(st.progress)), st.progress / 100.0);
}

QPoint CenterDialog(const QSize& screen, const QSize& dialog) {
    // The dialog's middle lies at 42.5 percent of the screen's height, a little above the centre.
    // On a screen 1000 high, a dialog 200 high gets top 425 - 100 = 325 instead of 400.
    const int top = static_cast<int>(screen.height() * 0.85 / 2) - dialog.height() / 2;
    const int left = screen.width() / 2 - dialog.width() / 2;
    return {left, top};
}

// True means that Setup may go on, not that the file was written: an older source, data to be kept
// and a file in use that the user chose to ignore give true as well. The folders are taken by
// value because both get their separator here.
bool InstallFile(SetupState& st, QString sourceFolder, QString destFolder, const QString& sourceName,
                 const QString& destName, bool keepInstalled) {
    Busy busy(st.screen);
    sourceFolder = WithSeparator(sourceFolder);
    destFolder = WithSeparator(destFolder);
    const QString source = sourceFolder + sourceName;
    const QString dest = destFolder + destName;
    st.screen.setProgressFiles(QStringLiteral("Source file: \n\r") + Shown(source),
                               QStringLiteral("Destination file: \n\r") + Shown(dest));
    // A mark left by an earlier file would stop the bar for every file after it.
    st.retryMark = false;

    while (!FileExists(st.platform, source)) {
        st.screen.setBusy(false);
        const int answer = st.prompts.messageBox(
            QStringLiteral("Error occurred while attempting to copy file.  Could not locate file: \"") +
                source + u'"',
            Msg3::AbortRetryIgnore | Msg::Question, kSetupTitle);
        st.screen.setBusy(true);
        // Only Retry looks for the source again; Abort and Ignore both end the installation of
        // this file with false.
        if (answer != Msg3::IdRetry)
            return false;
    }

    const QString destFolderNative = Native(st.platform, destFolder);
    // The installed copy as the programs find it: "QUORVANT.INI" is the
    // settings file "quorvant.ini" names, in a native folder too.
    const QString installedCopy =
        destFolderNative.isEmpty() ? dest : Platform::findNoCase(destFolderNative, destName);
    // When Setup runs from the destination folder itself, the installed copy may be the source.
    // The two early returns below then do not apply, and the decision is left to the installer.
    // Cleaned paths are compared, so a slash at the end makes no difference.
    const auto sameFolder = [&] {
        return QDir::cleanPath(Native(st.platform, sourceFolder)) == QDir::cleanPath(destFolderNative);
    };
    // A second round comes only from Retry on a file in use; every other way through the loop
    // returns. The versions are read again each time, as the installed file may have changed while
    // the message was up.
    for (;;) {
        const QString newVersion = FileVersionText(st.platform, source);
        const QString installed = FileVersionText(st.platform, installedCopy);
        if (!newVersion.isEmpty() && !installed.isEmpty() && VersionOlder(newVersion, installed) &&
            !sameFolder()) {
            // A skipped file still moves the bar, by the size of its source, because the total
            // counts it too.
            AdvanceProgress(st, FileSizeOf(st.platform, source));
            return true;
        }
        // The user's own data (configuration, employees, settings) outlives
        // a second installation.
        if (keepInstalled && FileExists(st.platform, installedCopy) && !sameFolder()) {
            AdvanceProgress(st, FileSizeOf(st.platform, source));
            return true;
        }

        QString temp;
        const int result = st.installer.install(0, sourceName, destName, sourceFolder, destFolder, temp);
        // The first attempt has already moved the bar, so an attempt after Retry must not count
        // the file a second time.
        if (!st.retryMark)
            AdvanceProgress(st, FileSizeOf(st.platform, installedCopy));

        bool ok = false;
        QString reason = st.installer.reason();
        // The result is a set of flags, tested from the top, and the first match decides.
        // SourceOlder counts as success, since a newer copy is already in place.
        if (result == 0 || (result & VerInstall::SourceOlder)) {
            ok = true;
        } else if (result & (VerInstall::DifferentLanguage | VerInstall::DifferentType)) {
            st.installer.install(VerInstall::Force, sourceName, destName, sourceFolder, destFolder, temp);
            ok = true;
        } else if (result & VerInstall::SourceUnreadable) {
            // The source is read a second time, now as a plain file. A compressed one is refused
            // there, so a damaged file ends with the installer's reason for the failure.
            const Status copied =
                CopyPlain(Native(st.platform, source), Platform::findNoCase(destFolderNative, destName));
            ok = copied.ok();
            // Why the source could not be expanded says more than the copy.
            if (!ok && reason.isEmpty())
                reason = copied.error().message();
        } else if (result & VerInstall::FileInUse) {
            st.screen.setBusy(false);
            const int answer = st.prompts.messageBox(
                destName + QStringLiteral(" is in use. Please close all applications and re-attempt Setup."),
                Msg3::AbortRetryIgnore | Msg::Question, {});
            st.screen.setBusy(true);
            if (answer == Msg3::IdRetry) {
                st.retryMark = true;
                continue;
            }
            // Ignore leaves the installed file as it is and lets Setup go on. Abort returns false
            // without the message below, since the user has just been told about this file.
            if (answer != Msg3::IdAbort)
                return true;
            ok = false;
            reason.clear();
        }
        // A write-protected folder is not replaced by the Windows folder: no
        // program here looks for its files there, so the file would be lost.
        if (!ok && !(result & VerInstall::FileInUse)) {
            st.screen.setBusy(false);
            QString text = destName + QStringLiteral(" could not be installed.");
            if (!reason.isEmpty())
                text += u'\r' + reason;
            st.prompts.messageBox(text, Msg::Exclamation, kSetupTitle);
            st.screen.setBusy(true);
        }
        if ((result & VerInstall::TempFileLeft) && !temp.isEmpty())
            QFile::remove(temp);
        return ok;
    }
}

bool CreateFolderPath(SetupState& st, const QString& folder) {
    Busy busy(st.screen);
    const QString stored = WithSeparator(folder);
    const QString native = Native(st.platform, stored);
    QString reason;
    if (native.isEmpty()) {
        reason = QStringLiteral("The drive %1: is not mapped to a folder.").arg(stored.left(1).toUpper());
    } else {
        // Level by level, as the old routine did, so that a name in the way
        // that is not a folder fails at its own level.
        QString at = IsNativePath(stored) ? QStringLiteral("/") : st.platform.driveFolder(stored[0]);
        // Only folders below the starting point are created. A drive whose own folder is missing
        // is an error, as creating it could hide a wrong mapping.
        if (!QFileInfo(at).isDir())
            reason = CannotCreate(at, ENOENT);
        // Cuts off the part that is already there, which relies on the native path beginning with
        // the drive's folder. If C: is mapped to "/srv/c", "C:\QUORVANT" leaves the single name
        // "QUORVANT"; a native path starts at "/" and keeps all its names.
        const QStringList names = QString(native).mid(at.size()).split(u'/', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < names.size() && reason.isEmpty(); ++i) {
            // A folder that exists in other capitals is used instead of creating a second one
            // beside it.
            at = Platform::findNoCase(at, names[i]);
            if (QFileInfo(at).isDir())
                continue;
            // The test for a link catches one that points nowhere: exists() follows the link and
            // would report nothing there.
            if (QFileInfo(at).exists() || QFileInfo(at).isSymLink()) {
                reason = CannotCreate(at, EEXIST);
                break;
            }
            // The folders above are the user's to share; the one named holds
            // the user's data and is the user's alone.
            const mode_t mode = i + 1 == names.size() ? 0700 : 0777;
            if (::mkdir(QFile::encodeName(at).constData(), mode) != 0) {
                // errno is saved at once, since the check that follows may change it. If the
                // folder exists by then, another process made it in the meantime, and that is no
                // failure.
                const int error = errno;
                if (!QFileInfo(at).isDir())
                    reason = CannotCreate(at, error);
            }
        }
        // Needed for folders that were there before, too: without it, a read-only destination
        // would be noticed only when the first file fails.
        if (reason.isEmpty() && ::access(QFile::encodeName(at).constData(), W_OK) != 0) {
            const int error = errno;
            reason = QStringLiteral("Cannot write in the folder %1: %2").arg(at, qt_error_string(error));
        }
    }
    if (!reason.isEmpty()) {
        st.screen.setBusy(false);
        st.prompts.messageBox(
            QStringLiteral("Error While Attempting to Create Directories on Destination Drive.\r") + reason,
            Msg::Exclamation, kSetupTitle);
    }
    return reason.isEmpty();
}

// On success, path is replaced by its full form with a separator at the end; on failure it keeps
// what the user typed. With the default drive "C:", both "\QUORVANT" and "C:QUORVANT" become
// "C:\QUORVANT\".
bool IsValidPath(QString& path, const QString& defaultDrive, const Platform& platform, Prompts& prompts) {
    QString p = path;
    while (p.startsWith(u' '))
        p.remove(0, 1);
    while (p.endsWith(u' '))
        p.chop(1);
    // A native path has no drive, so it is settled before the default drive is looked at.
    if (IsNativePath(p)) {
        if (!IsValidNativePath(p))
            return false;
        path = p;
        return true;
    }

    // A bad default drive is the calling code's mistake, not the user's, and is the one failure
    // that shows a message here. The others just return false and leave it to the caller to tell
    // the user.
    if (defaultDrive.size() != 2 || defaultDrive[1] != u':') {
        const QString q = QStringLiteral("\"");
        prompts.messageBox(
            QStringLiteral("Bad default drive parameter specified in IsValidPath Function.  You "
                           "passed,  ") +
                q + defaultDrive + q + QStringLiteral(".  Must be one drive letter and ") + q +
                QStringLiteral(":") + q + QStringLiteral(".  For example, ") + q + QStringLiteral("C:") + q +
                QStringLiteral(", ") + q + QStringLiteral("D:") + q + QStringLiteral("..."),
            Msg::Information, QStringLiteral("Setup Kit Error"));
        return false;
    }
    // A network path such as "\\a\b" gets the drive in front as well, and is then refused below
    // for its doubled backslash.
    if (p.startsWith(u'\\'))
        p = defaultDrive + p;
    if (p.contains(u'*') || p.contains(u'?') || p.contains(u' ') || p.contains(u'/'))
        return false;
    for (QChar c : p) {
        if (c.unicode() < 0x20)
            return false;
    }
    if (p.size() < 2 || p[1] != u':' || !IsDriveLetter(p[0]))
        return false;
    if (p.size() > 2 && p[2] != u'\\')
        p.insert(2, u'\\');
    // A well-formed path is still refused when its drive letter is not mapped to a folder.
    if (platform.driveFolder(p[0]).isEmpty())
        return false;
    if (!p.endsWith(u'\\'))
        p += u'\\';
    if (p.size() > 3) {
        if (p.contains(QStringLiteral("\\\\")))
            return false;
        // Takes off the three characters of the drive and root and the last backslash:
        // "C:\QUORVANT\" has 12 characters, so 8 are taken from position 3, leaving "QUORVANT".
        // The root of a drive, with three characters, has no names to check.
        const QStringList names = p.mid(3, p.size() - 4).split(u'\\');
        for (const QString& name : names) {
            if (!ValidName(name))
                return false;
        }
    }
    path = p;
    return true;
}

QString DistributionBeside(const Platform& platform, const QString& folder, const QString& fileName) {
    // Looks for the file itself and not just for the folder, so WaitForDisk points the user only
    // to a place that holds what is missing. An empty result means there is none.
    const QString native = Native(platform, folder);
    if (native.isEmpty())
        return {};
    const QString inside = QDir(native).filePath(kDistributionFolder);
    return QFileInfo(QDir(inside).filePath(fileName)).isFile() ? WithSeparator(inside) : QString();
}

// There are no disks to insert: the message says which file is missing
// where, and where the distribution files are when they lie close by.
bool WaitForDisk(SetupState& st, int /*disk*/, const QString& file) {
    if (FileExists(st.platform, file))
        return true;
    // A separator that is not found gives -1, so a bare file name has its cut at 0 and an empty
    // folder. In "C:\SETUP\quorvant.da_" the last backslash is at 8, so the cut is 9 and the
    // folder keeps its separator.
    const qsizetype cut = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\')) + 1;
    const QString folder = file.left(cut);
    const QString name = file.mid(cut);
    QString text = QStringLiteral(
                       "Cannot find the file %1 in the folder %2, where Setup looks for the Quorvant "
                       "distribution files.")
                       .arg(name, folder.isEmpty() ? QStringLiteral(".") : folder);
    if (const QString beside = DistributionBeside(st.platform, folder, name); !beside.isEmpty()) {
        text += QStringLiteral("\rThey are in %1: start the setup program there, or give Setup that folder.")
                    .arg(beside);
    }
    text += QStringLiteral("\rChoose OK to look again, or Cancel to stop Setup.");
    // Goes on until the file appears or the user cancels, so there is no limit on attempts. The
    // text is made once, before the loop.
    for (;;) {
        st.screen.beep();
        const int answer = st.prompts.messageBox(text, Msg::OkCancel | Msg::Exclamation, kSetupTitle);
        if (answer != Msg::IdOk)
            return false;
        if (FileExists(st.platform, file))
            return true;
    }
}

QString ExistingParent(const QString& nativeFolder) {
    // The destination often does not exist yet, and free space can be asked only of a folder that
    // does. With "/opt" alone present, "/opt/a/b" gives "/opt". The climb ends where a path is its
    // own parent, as "/" is.
    QString at = QDir::cleanPath(nativeFolder);
    while (!at.isEmpty() && !QFileInfo(at).isDir()) {
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    return at;
}

QString DriveName(const Platform& platform, const QString& nativeFolder) {
    const QString folder = QDir::cleanPath(nativeFolder);
    QString best;
    // The longest matching root wins, as one drive's folder may lie within another's. With C: at
    // "/srv/c" and D: at "/srv/c/d", the folder "/srv/c/d/x" belongs to D. If two roots are equal,
    // the earlier letter is kept.
    qsizetype bestLength = -1;
    for (QChar letter = u'A'; letter <= u'Z'; letter = QChar(letter.unicode() + 1)) {
        const QString root = platform.driveFolder(letter);
        if (root.isEmpty())
            continue;
        // The slash after the root keeps "/srv/cd" from being taken for a folder within "/srv/c".
        const bool inside = folder == root || folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (inside && root.size() > bestLength) {
            best = letter;
            bestLength = root.size();
        }
    }
    return best.isEmpty() ? folder : best;
}

// No value means that the space is unknown, which is not the same as a full drive with 0 bytes
// free.
std::optional<std::uint64_t> FreeSpaceOnDrive(const SetupState& st, const QString& folder) {
    const QString native = Native(st.platform, folder);
    if (native.isEmpty())
        return std::nullopt;
    return st.disks.freeBytes(ExistingParent(native));
}

std::optional<std::uint64_t> SystemDisks::freeBytes(const QString& nativeFolder) const {
    const QByteArray name = QFile::encodeName(nativeFolder);
    struct statvfs fs {};
    if (statvfs(name.constData(), &fs) != 0)
        return std::nullopt;
    // Where nothing can be written, "no space" would be the wrong reason.
    if (fs.f_blocks == 0 || (fs.f_flag & ST_RDONLY) != 0 || ::access(name.constData(), W_OK) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, without those reserved for root, in units
    // of f_frsize. The cast comes before the multiplication so that large disks do not overflow
    // where these types are narrower.
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::optional<std::uint64_t> SystemDisks::fileSystem(const QString& nativeFolder) const {
    struct stat info {};
    if (stat(QFile::encodeName(nativeFolder).constData(), &info) != 0)
        return std::nullopt;
    // The device number identifies the file system: two folders with the same number draw on the
    // same free space, even under different drive letters.
    return static_cast<std::uint64_t>(info.st_dev);
}

ToolRun ProcessRunner::run(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Error output is joined to the normal output, so that ToolFailed can show the user what the
    // tool complained about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The code is filled in only after a normal exit. A program that did not start, crashed or was
    // killed for taking too long keeps the initial value of ToolRun.
    ToolRun ran;
    if (!process.waitForStarted()) {
        ran.output = process.errorString();
        return ran;
    }
    if (!process.waitForFinished(120000)) {
        // The second wait lets the killed process end before the QProcess object is destroyed.
        process.kill();
        process.waitForFinished();
        ran.output = QStringLiteral("It did not end within two minutes.");
        return ran;
    }
    ran.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.exitStatus() == QProcess::NormalExit)
        ran.code = process.exitCode();
    return ran;
}

MenuPlaces MenuPlaces::ForUser(const QProcessEnvironment& environment) {
    // Without HOME and without an absolute XDG folder the place stays empty, and ToolEnvironment
    // then sets no variable for it. With HOME as "/home/user", the data folder falls back to
    // "/home/user/.local/share".
    const QString home = environment.value(QStringLiteral("HOME"));
    // A relative XDG folder is invalid and to be ignored.
    auto folder = [&](const char* variable, const char* fallback) {
        const QString set = environment.value(QString::fromLatin1(variable));
        if (!set.isEmpty() && QDir::isAbsolutePath(set))
            return QDir::cleanPath(set);
        return home.isEmpty() ? QString() : QDir::cleanPath(home + u'/' + QLatin1String(fallback));
    };
    MenuPlaces places;
    places.userData = folder("XDG_DATA_HOME", ".local/share");
    places.userConfig = folder("XDG_CONFIG_HOME", ".config");
    return places;
}

// ---- the desktop menu ---------------------------------------------------

namespace {

QStringList ModeArguments(const SetupState& st) {
    return {QStringLiteral("--mode"), st.systemMenu ? QStringLiteral("system") : QStringLiteral("user")};
}

// The tools look for the first writable folder of their search lists; told
// only the folders chosen, they write nowhere else. A user's menu follows
// the same rule, so that it is found where it is checked.
QProcessEnvironment ToolEnvironment(const SetupState& st) {
    QProcessEnvironment env = st.platform.environment();
    auto set = [&env](const QString& variable, const QString& folder) {
        if (!folder.isEmpty())
            env.insert(variable, folder);
    };
    if (st.systemMenu) {
        set(QStringLiteral("XDG_DATA_DIRS"), st.menu.systemData);
        set(QStringLiteral("XDG_CONFIG_DIRS"), st.menu.systemConfig);
    } else {
        set(QStringLiteral("XDG_DATA_HOME"), st.menu.userData);
        set(QStringLiteral("XDG_CONFIG_HOME"), st.menu.userConfig);
    }
    return env;
}

QString DataFolder(const SetupState& st) {
    return st.systemMenu ? st.menu.systemData : st.menu.userData;
}

QString MenuFolder(const SetupState& st) {
    return (st.systemMenu ? st.menu.systemConfig : st.menu.userConfig) +
           QStringLiteral("/menus/applications-merged");
}

// Level by level, each new folder open to every user whatever the umask,
// as system folders are: every user's menu reads them.
Status MakeSystemFolder(const QString& folder) {
    // The path is built up again from the root, so folder has to be absolute. Folders that are
    // already there keep their permissions.
    QString at;
    for (const QString& name : folder.split(u'/', Qt::SkipEmptyParts)) {
        at += u'/' + name;
        if (QFileInfo(at).isDir())
            continue;
        const QByteArray native = QFile::encodeName(at);
        if (::mkdir(native.constData(), 0755) != 0) {
            const int error = errno;
            if (!QFileInfo(at).isDir())
                return Error{QStringLiteral("Cannot create the folder ") + at, qt_error_string(error)};
        } else {
            ::chmod(native.constData(), 0755);
        }
    }
    if (::access(QFile::encodeName(at).constData(), W_OK) != 0) {
        const int error = errno;
        return Error{QStringLiteral("Cannot write in the folder ") + at, qt_error_string(error)};
    }
    return {};
}

// Without the menus folder the tool makes "/applications-merged" at the
// root of the file system; without the others it gives up.
Status MakeSystemMenuFolders(const MenuPlaces& menu) {
    for (const QString& folder : {menu.systemConfig + QStringLiteral("/menus/applications-merged"),
                                  menu.systemData + QStringLiteral("/applications"),
                                  menu.systemData + QStringLiteral("/desktop-directories"),
                                  menu.systemData + QStringLiteral("/icons/hicolor")}) {
        if (Status made = MakeSystemFolder(folder); !made)
            return made;
    }
    return {};
}

Error ToolFailed(const QString& tool, const ToolRun& ran) {
    // A negative code stands for a tool that gave no exit status; in that case the output holds
    // the reason instead of the tool's own words.
    const QString what = ran.code < 0
                             ? QStringLiteral("%1 could not be run").arg(tool)
                             : QStringLiteral("%1 failed with exit status %2").arg(tool).arg(ran.code);
    return Error{what, ran.output};
}

bool Staged(SetupState& st) {
    // The temporary folder is made at first use and then shared, so that the group and the item
    // lie together. One that could not be made is dropped, and the next call tries again.
    if (!st.staging) {
        st.staging = std::make_unique<QTemporaryDir>();
        if (!st.staging->isValid()) {
            st.staging.reset();
            return false;
        }
    }
    return true;
}

Result<QString> WriteStaged(SetupState& st, const QString& name, const QString& text) {
    if (!Staged(st))
        return Error{QStringLiteral("Cannot write ") + name,
                     QStringLiteral("No temporary folder could be made.")};
    const QString path = st.staging->filePath(name);
    if (Status saved = SaveWholeFile(path, text.toUtf8()); !saved)
        return saved.error();
    return path;
}

// The icon is installed under this name and the menu files refer to it by the same name, so the
// two uses must stay alike.
const QString kIconName = QStringLiteral("quorvant");

}  // namespace

Status CreateProgramGroup(SetupState& st, const QString& groupName, const QString& groupFile) {
    Busy busy(st.screen);
    // Kept for CreateProgramItem, which works out the name of the staged group file from groupFile
    // again.
    st.groupName = groupName;
    st.groupFile = groupFile;
    st.menuNote.clear();
    // This has to come before any tool runs, because the mode and the folders passed to the tools
    // follow systemMenu. If the system's folders cannot be made or written, the entry goes into
    // the user's own menu, and menuNote holds the reason.
    if (st.systemMenu) {
        if (Status made = MakeSystemMenuFolders(st.menu); !made) {
            st.systemMenu = false;
            st.menuNote = QStringLiteral("The menu entry is yours alone: ") + made.error().what +
                          QStringLiteral(": ") + made.error().reason;
        }
    }
    // Without an icon file the icon tool is not run, and the menu files get an empty icon name.
    if (!st.iconFile.isEmpty()) {
        const ToolRun ran = st.tools.run(
            st.menu.iconTool,
            QStringList{QStringLiteral("install"), QStringLiteral("--novendor")} + ModeArguments(st) +
                QStringList{QStringLiteral("--size"), QStringLiteral("48"), st.iconFile, kIconName},
            ToolEnvironment(st));
        if (ran.code != 0)
            return ToolFailed(st.menu.iconTool, ran);
    }
    // The group is only staged here. It reaches the menu together with the item, when
    // CreateProgramItem passes both files to the menu tool.
    const QString base = QFileInfo(groupFile).completeBaseName();
    const auto group =
        WriteStaged(st, DesktopEntry::FileName(base, QStringLiteral(".directory")),
                    DesktopEntry::Directory(groupName, st.iconFile.isEmpty() ? QString() : kIconName));
    return group ? Status() : Status(group.error());
}

Status CreateProgramItem(SetupState& st, const QString& commandLine, const QString& title) {
    Busy busy(st.screen);
    QString program = Native(st.platform, commandLine);
    if (program.isEmpty())
        return Error{QStringLiteral("Cannot find ") + commandLine,
                     QStringLiteral("Its drive is not mapped to a folder.")};
    // The entry names the program as it lies in the folder, whatever case
    // the command line gave it.
    program = Platform::findNoCase(QFileInfo(program).path(), QFileInfo(program).fileName());
    // The installed program reads the settings file this installation wrote.
    QStringList command;
    // A program started from the menu does not inherit Setup's environment, so the variable is
    // written into the command. With "/srv/win" the entry runs env with QUORVANT_WINDIR=/srv/win,
    // followed by the program.
    const QString windir = st.platform.environment().value(QStringLiteral("QUORVANT_WINDIR"));
    if (!windir.isEmpty())
        command << QStringLiteral("env") << QStringLiteral("QUORVANT_WINDIR=") + windir;
    command << program;
    const QString itemName = DesktopEntry::FileName(title, QStringLiteral(".desktop"));
    const auto item = WriteStaged(st, itemName,
                                  DesktopEntry::Application(title, command, QFileInfo(program).path(),
                                                            st.iconFile.isEmpty() ? QString() : kIconName));
    if (!item)
        return item.error();
    // Must be formed exactly as in CreateProgramGroup, or the staged group would not be found and
    // the item would be installed without it.
    const QString groupName =
        DesktopEntry::FileName(QFileInfo(st.groupFile).completeBaseName(), QStringLiteral(".directory"));
    const QString group = st.staging->filePath(groupName);
    QStringList arguments{QStringLiteral("install")};
    arguments += ModeArguments(st);
    if (QFileInfo::exists(group))
        arguments << group;
    arguments << *item;
    const ToolRun ran = st.tools.run(st.menu.menuTool, arguments, ToolEnvironment(st));
    if (ran.code != 0)
        return ToolFailed(st.menu.menuTool, ran);

    // The tool's success is not taken on trust: the menu shows the item only
    // with all three files in place.
    QStringList expected{DataFolder(st) + QStringLiteral("/applications/") + itemName};
    // The group's two files are expected only if the group was passed to the tool. For
    // "G.directory" the menu file is "user-G.menu" in a user's menu and "G.menu" in the system's.
    if (QFileInfo::exists(group)) {
        expected << DataFolder(st) + QStringLiteral("/desktop-directories/") + groupName;
        expected << MenuFolder(st) + u'/' + (st.systemMenu ? QString() : QStringLiteral("user-")) +
                        QFileInfo(groupName).baseName() + QStringLiteral(".menu");
    }
    for (const QString& file : expected) {
        if (!QFileInfo(file).isFile())
            return Error{
                QStringLiteral("The desktop menu entry is not in place"),
                QStringLiteral("%1 reported success, but %2 does not exist.").arg(st.menu.menuTool, file)};
    }
    return {};
}

// Passes the same mode and folders as the installation did, so the refresh reaches the menu that
// was changed. The tool's result is not reported.
void RestoreProgramManager(SetupState& st) {
    // The menus pick up the new group; there is no window to bring forward.
    st.tools.run(st.menu.menuTool, QStringList{QStringLiteral("forceupdate")} + ModeArguments(st),
                 ToolEnvironment(st));
}

}  // namespace qv
