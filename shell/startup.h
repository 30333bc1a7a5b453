#pragma once

#include "model/result.h"

namespace qv {

struct Context;

// First start-up step: selects the settings file, forms DataDir, CfgFile,
// DatFile, SchedFile and HelpFile. When the configuration file does not
// exist it shows the two-line message and returns false: the program ends.
bool StartProgram(Context& ctx);

// Configuration record 100: password protection on (-1) or off (0).
bool PasswordProtected(const Context& ctx);

// What OpenMainWindow loads, without the windows: counts, departments,
// budgets, employee defaults, shift times, the employee table, the week
// flags and the recent-file list; status "Initializing Program..." first
// and "Ready" at the end. A file that cannot be read is reported in the
// result; whatever could be read stays loaded.
Status LoadStartupTables(Context& ctx);

}  // namespace qv
