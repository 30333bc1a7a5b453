#pragma once

#include "setup/install_routines.h"

#include <QString>

#include <array>

namespace qv {

namespace SetupFixed {
inline const QString kProduct = QStringLiteral("Quorvant");
inline const QString kDefaultDestination = QStringLiteral("C:\\QUORVANT");
inline const QString kSettingsFile = QStringLiteral("QUORVANT.INI");
inline const QString kGroupFile = QStringLiteral("QUORVANT.GRP");
// The program is installed under its own name here; an older installation's
// "quorvant.exe" becomes a link to it.
inline const QString kProgramFile = QStringLiteral("quorvant");
inline const QString kOldProgramFile = QStringLiteral("quorvant.exe");
inline constexpr qint64 kWindowsSpace = 600000;
inline constexpr qint64 kDestinationSpace = 400000;
inline constexpr qint64 kEstimatedTotal = 1000000;
}  // namespace SetupFixed

// One file of the distribution. The Qt runtime, which the old distribution
// carried as further files for the system folder, comes from the system's
// own packages, so the distribution holds the program, the optimizer's
// solver module beside it, and its data.
struct DistributionFile {
    enum class Target { Destination, Windows };
    const char* source;
    const char* installed;
    Target target;
    bool keepInstalled;  // the user's data: an installed copy stays
    bool program;        // the program itself, not part of a user's data step
};

inline constexpr std::array<DistributionFile, 6> kDistribution{{
    {"quorvant.ex_", "quorvant", DistributionFile::Target::Destination, false, true},
    {"quorvant-solver.s_", "quorvant-solver.so", DistributionFile::Target::Destination, false, true},
    {"quorvant.hl_", "quorvant.hlp", DistributionFile::Target::Destination, false, false},
    {"quorvant.cf_", "quorvant.cfg", DistributionFile::Target::Destination, true, false},
    {"quorvant.da_", "quorvant.dat", DistributionFile::Target::Destination, true, false},
    {"quorvant.in_", "quorvant.ini", DistributionFile::Target::Windows, true, false},
}};

// The whole installation from Setup1's load: source and destination
// folders, free space, the files, the settings file's "Directory" key and
// the desktop-menu group; any failure runs the abort sequence. commandLine
// is the source folder or empty; startedFrom is the folder the setup
// program was started from, offered where the old default named a floppy.
// True when Quorvant was installed.
bool RunSetup(SetupState& st, const QString& commandLine, const QString& startedFrom);

// The disk-space check of the flow: true when there is room, else the
// message for the first drive short of it has been shown.
bool EnoughSpace(SetupState& st, const QString& windowsFolder, const QString& destination,
                 const QString& title);

// A user's own data folder, for a program installed by the system's package
// manager: the data files from packageData (compressed or not) into dataFolder
// and the settings file's "Directory" key, when the user has no settings
// file yet. True when the user has a settings file afterwards.
bool RunDataStep(SetupState& st, const QString& packageData, const QString& dataFolder);

}  // namespace qv
