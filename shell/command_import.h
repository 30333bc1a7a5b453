#pragma once

#include "shell/command.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QTextStream;

namespace qv {

struct Context;

// quorvant import employees FILE.csv [--map FIELD=HEADING,...] [--dry-run]
// [--skip-errors], over a started program whose tables are loaded: every
// row checked and its problems listed, then all rows written in one go, or
// none (with --dry-run always none). files are the arguments after the
// command's name. Returns the exit status.
int RunImportCommand(Context& ctx, const QStringList& files, const QMap<QString, QString>& options,
                     QTextStream& out, QTextStream& err);

// Its declaration for the command line.
CommandSpec ImportSpec();

}  // namespace qv
