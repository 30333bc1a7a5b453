#pragma once

#include "model/file_commit.h"

namespace qv {

struct Context;
struct Tables;

// A commit of the data files and the settings file, its journal in the data
// folder.
FileCommit DataCommit(const Tables& t, WriteSteps* steps);
FileCommit DataCommit(const Context& ctx);

// Start-up's repair of the writes an earlier run left unfinished in the data
// folder and the settings file (see RecoverWrites).
WriteRecovery RecoverDataWrites(const Context& ctx);
bool DataWritesLeftToRecover(const Context& ctx);

}  // namespace qv
