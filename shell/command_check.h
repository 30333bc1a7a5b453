#pragma once

#include "shell/command.h"

#include <QString>

class QTextStream;

namespace qv {

struct Context;
struct Invocation;

// Exit status of check when the week breaks a rule not accepted.
inline constexpr int kExitWarnings = 3;

// quorvant check WEEK.sch [--accept N] [--reopen N], once the week is open:
// its warnings, one a line, the accepted ones saying so; the warning of
// line N accepted for the week, or open again, first.
int RunCheckCommand(Context& ctx, const Invocation& inv, QTextStream& out, QTextStream& err);

// quorvant rules [--rest H|off] ...: sets the labour rules given, then
// prints them all.
int RunRulesCommand(Context& ctx, const Invocation& inv, QTextStream& out, QTextStream& err);

// Their declarations for the command line.
CommandSpec CheckCommand();
CommandSpec RulesCommand();

}  // namespace qv
