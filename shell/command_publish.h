#pragma once

#include "shell/command.h"

#include <QString>

class QTextStream;

namespace qv {

struct Context;

// `quorvant publish WEEK.sch -o FOLDER`, over the open week: the page and
// the calendars written into folder, what was written said on out, why not
// on err. Returns the exit code.
int PublishCommand(Context& ctx, const QString& folder, QTextStream& out, QTextStream& err);

// Its declaration for the command line.
CommandSpec PublishSpec();

}  // namespace qv
