#pragma once

#include <QString>

namespace qv {

// Closes what earlier versions left open to the other users of the machine:
// the data folder becomes its owner's alone (0700), and so do its data files
// (the configuration, employee and week files, the database, the settings
// file and the temporary files of a write; 0600). A folder shared with its
// group on purpose (the group may write to it) is closed to others only.
// Only what the user owns is changed, and never the user's home folder,
// where a data folder of "C:\" lands. The note says what was closed, for the
// status line or the error stream; it is empty when nothing was.
QString TightenDataFolder(const QString& nativeFolder);

}  // namespace qv
