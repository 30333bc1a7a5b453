#pragma once

#include "shell/command.h"

namespace qv {

// The commands of the scheduler's own routines, each in a file of its own.
CommandSpec ShowCommand();
CommandSpec NewCommand();
CommandSpec AutoscheduleCommand();
CommandSpec ExportCommand();
CommandSpec PrintCommand();
CommandSpec GraphCommand();
CommandSpec TemplateCommand();
CommandSpec SalesCommand();

}  // namespace qv
