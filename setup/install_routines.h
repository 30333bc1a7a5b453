#pragma once

#include "model/result.h"
#include "setup/setup_seams.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

class QTemporaryDir;

namespace qv {

class Platform;
class Prompts;

// Results and flags of installing one file, numbered as the old
// version-installation interface numbers them.
namespace VerInstall {
inline constexpr int Force = 1;
inline constexpr int TempFileLeft = 0x1;
inline constexpr int SourceOlder = 0x4;
inline constexpr int DifferentLanguage = 0x8;
inline constexpr int DifferentType = 0x20;
inline constexpr int WriteProtected = 0x40;
inline constexpr int FileInUse = 0x80;
inline constexpr int CannotCreate = 0x800;
inline constexpr int SourceUnreadable = 0x10000;
}  // namespace VerInstall

// Answers and buttons of the Abort/Retry/Ignore box.
namespace Msg3 {
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int IdAbort = 3;
inline constexpr int IdRetry = 4;
inline constexpr int IdIgnore = 5;
}  // namespace Msg3

// Puts one distribution file in place: expands a compressed source (a plain
// one is copied), keeps an installed copy that is newer unless forced, and
// replaces the destination whole. Folders are the setup program's texts
// ("C:\QUORVANT\" or native), names without folder.
class FileInstaller {
public:
    virtual ~FileInstaller() = default;
    virtual int install(int flags, const QString& sourceName, const QString& destName,
                        const QString& sourceFolder, const QString& destFolder, QString& tempFile) = 0;
    // The system's reason for the last failure, "" when there is none.
    virtual QString reason() const = 0;
};

class ExpandingInstaller final : public FileInstaller {
public:
    explicit ExpandingInstaller(const Platform& platform) : platform_(platform) {}
    int install(int flags, const QString& sourceName, const QString& destName, const QString& sourceFolder,
                const QString& destFolder, QString& tempFile) override;
    QString reason() const override { return reason_; }

private:
    const Platform& platform_;
    QString reason_;
};

// Everything the installation routines share for one run.
struct SetupState {
    SetupState(const Platform& platform, Prompts& prompts, SetupScreen& screen, const Disks& disks,
               FileInstaller& installer, ToolRunner& tools);
    ~SetupState();
    SetupState(const SetupState&) = delete;
    SetupState& operator=(const SetupState&) = delete;

    const Platform& platform;
    Prompts& prompts;
    SetupScreen& screen;
    const Disks& disks;
    FileInstaller& installer;
    ToolRunner& tools;

    double progress = 0;  // percent, kept between AdvanceProgress calls
    QString total;        // the progress dialog's hidden total label
    bool retryMark = false;
    bool windows31 = true;
    // The desktop menu: user mode unless run as root; the group's icon (a
    // PNG, may be empty) and the group of the last CreateProgramGroup.
    bool systemMenu = false;
    MenuPlaces menu;
    // Why a menu meant for every user was made for this user alone.
    QString menuNote;
    QString iconFile;
    QString groupName;
    QString groupFile;
    std::unique_ptr<QTemporaryDir> staging;  // where the menu files are written
};

// Texts the setup program works with are folders ending in their separator:
// "\" for a drive-letter folder, "/" for a native one.
QString WithSeparator(const QString& folder);
bool IsNativePath(const QString& path);

bool InstallFile(SetupState& st, QString sourceFolder, QString destFolder, const QString& sourceName,
                 const QString& destName, bool keepInstalled = false);
bool CreateFolderPath(SetupState& st, const QString& folder);
// path is trimmed and, when valid, rewritten in its normal form.
bool IsValidPath(QString& path, const QString& defaultDrive, const Platform& platform, Prompts& prompts);
// Asks until file is there; false when the user cancels.
bool WaitForDisk(SetupState& st, int disk, const QString& file);
// The build puts the distribution files into this folder beside the setup
// program: folder's "distribution" folder (with its separator) when it
// holds fileName, else "".
inline const QString kDistributionFolder = QStringLiteral("distribution");
QString DistributionBeside(const Platform& platform, const QString& folder, const QString& fileName);

// The file system of a folder that may not exist yet: its nearest existing
// parent. What the messages call a drive: the mapped drive letter holding
// it, else the folder itself.
QString ExistingParent(const QString& nativeFolder);
QString DriveName(const Platform& platform, const QString& nativeFolder);
std::optional<std::uint64_t> FreeSpaceOnDrive(const SetupState& st, const QString& folder);

bool FileExists(const Platform& platform, const QString& path);
qint64 FileSizeOf(const Platform& platform, const QString& path);
QString FileVersionText(const Platform& platform, const QString& path);
QString WindowsFolder(const Platform& platform);
// The platform has no system folder of its own: $QUORVANT_SYSDIR, else
// the Windows folder.
QString SystemFolder(const Platform& platform);

// The desktop menu group and its item. Unlike the old routines these report
// a failure: a menu the user would look for in vain is no success. A menu
// for every user whose system folders cannot be made is made for this user
// instead, with menuNote saying why. The item is checked to be in place.
Status CreateProgramGroup(SetupState& st, const QString& groupName, const QString& groupFile);
Status CreateProgramItem(SetupState& st, const QString& commandLine, const QString& title);
void RestoreProgramManager(SetupState& st);

void AdvanceProgress(SetupState& st, qint64 bytes);
// Top-left corner that centres a dialog of size on the upper 85 % of screen.
QPoint CenterDialog(const QSize& screen, const QSize& dialog);

}  // namespace qv
