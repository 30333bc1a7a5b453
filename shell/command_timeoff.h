#pragma once

#include "shell/command.h"

#include <QStringList>

class QTextStream;

namespace qv {

struct Context;

// quorvant timeoff add ID --from MM/DD/YY --to MM/DD/YY [--kind KIND]
// [--note TEXT] | list [ID] | remove N, over the tables of a started
// program; arguments are those after "timeoff". Returns the exit status.
int RunTimeOffCommand(Context& ctx, const QStringList& arguments, QTextStream& out, QTextStream& err);

// quorvant archive ID and restore ID; arguments are those after the command.
int RunArchiveCommand(Context& ctx, bool archive, const QStringList& arguments, QTextStream& out,
                      QTextStream& err);

// Their declarations for the command line.
CommandSpec TimeOffSpec();
CommandSpec ArchiveSpec();
CommandSpec RestoreSpec();

}  // namespace qv
