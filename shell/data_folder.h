#pragma once

#include <QString>

namespace qv {

// Closes what earlier versions left open to the other users of the machine:
// the data folder becomes its owner's alone (0700), and so do its data files
// (the configuration, employee and week files, the database, the settings
// file and the temporary files of a write; 0600). The user's home folder,
// where a data folder of "C:\" lands, is left as it is. The note says what
// was tightened, for the status line or the error stream; it is empty when
// nothing was.
QString TightenDataFolder(const QString& nativeFolder);

}  // namespace qv
