#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace qv {

// The setup program's windows as the installation sees them: the folder
// dialog PathDlg, the progress dialog StatusDlg, the note messageDlg and
// the busy pointer of Setup1. The UI shows real windows, tests script them.
class SetupScreen {
public:
    virtual ~SetupScreen() = default;
    virtual void setBusy(bool busy) = 0;
    // AskForPath: the chosen folder, or nothing for "&Exit Setup". The
    // dialog checks the folder with IsValidPath before it returns.
    virtual std::optional<QString> askForPath(const QString& title, const QString& text,
                                              const QString& prompt, const QString& defaultDrive,
                                              const QString& initial) = 0;
    virtual void showProgress(const QString& title, const QString& total) = 0;
    virtual void setProgressFiles(const QString& source, const QString& destination) = 0;
    // Whole-number percentage and the bar's share (0 .. 1).
    virtual void setProgress(int percent, double share) = 0;
    virtual void hideProgress() = 0;
    virtual void showNote(const QString& title, const QString& text) = 0;
    virtual void hideNote() = 0;
    virtual void beep() = 0;
};

// A drive of the old system is a file system here.
class Disks {
public:
    virtual ~Disks() = default;
    // Free bytes for an unprivileged user on the file system that holds
    // folder (or its nearest existing parent); nothing when it cannot be
    // asked, or when the user can write nothing there (a read-only or
    // virtual file system, a folder of someone else's): making the folder
    // then tells the real reason.
    virtual std::optional<std::uint64_t> freeBytes(const QString& nativeFolder) const = 0;
    // Which file system holds it: two folders on one are "the same drive".
    virtual std::optional<std::uint64_t> fileSystem(const QString& nativeFolder) const = 0;
};

// statvfs and stat.
class SystemDisks final : public Disks {
public:
    std::optional<std::uint64_t> freeBytes(const QString& nativeFolder) const override;
    std::optional<std::uint64_t> fileSystem(const QString& nativeFolder) const override;
};

// What a desktop tool said: its exit code (-1 when it could not be started
// or did not end) and its output.
struct ToolRun {
    int code = -1;
    QString output;
};

// Runs a desktop tool (xdg-desktop-menu, xdg-icon-resource) and waits.
class ToolRunner {
public:
    virtual ~ToolRunner() = default;
    virtual ToolRun run(const QString& program, const QStringList& arguments,
                        const QProcessEnvironment& environment) = 0;
};

class ProcessRunner final : public ToolRunner {
public:
    ToolRun run(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment) override;
};

// Where the desktop menu's files go and the tools that put them there. A
// user's own folders follow $XDG_DATA_HOME and $XDG_CONFIG_HOME; the menu
// for every user goes into the standard system folders alone, which the
// tools are told of, since without them they pick a folder of their own.
struct MenuPlaces {
    QString userData;    // ~/.local/share
    QString userConfig;  // ~/.config
    QString systemData = QStringLiteral("/usr/local/share");
    QString systemConfig = QStringLiteral("/etc/xdg");
    QString menuTool = QStringLiteral("xdg-desktop-menu");
    QString iconTool = QStringLiteral("xdg-icon-resource");

    static MenuPlaces ForUser(const QProcessEnvironment& environment);
};

}  // namespace qv
