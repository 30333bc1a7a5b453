#pragma once

#include "model/result.h"

#include <QString>

namespace qv {

struct Context;

// First start-up step: selects the settings file, forms DataDir, CfgFile,
// DatFile, SchedFile and HelpFile, and repairs interrupted writes. When the
// configuration file does not exist it shows the two-line message and
// returns false: the program ends.
// A dataDir given (from the command line) takes the place of the settings
// file's Directory.
bool StartProgram(Context& ctx, const QString& dataDir = {});

// Part of StartProgram: finishes or drops the writes of the data files that
// an earlier run left unfinished, and tells the user what it did.
void RepairInterruptedWrites(Context& ctx);

// Configuration record 100: password protection on (-1) or off (0).
bool PasswordProtected(const Context& ctx);

// What OpenMainWindow loads, without the windows: counts, departments,
// budgets, employee defaults, shift times, the employee table, the week
// flags and the recent-file list; status "Initializing Program..." first
// and "Ready" at the end. A file that cannot be read is reported in the
// result; whatever could be read stays loaded.
Status LoadStartupTables(Context& ctx);

}  // namespace qv
