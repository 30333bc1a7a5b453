#pragma once

#include <QString>

class QTextStream;

namespace qv {

struct Context;
struct Invocation;

// Exit status of check when the week breaks a rule not accepted.
inline constexpr int kExitWarnings = 3;

// quorvant check WEEK.sch, once the week is open: its warnings, one a line,
// the accepted ones saying so.
int RunCheckCommand(Context& ctx, QTextStream& out, QTextStream& err);

// quorvant rules [--rest H|off] ...: sets the labour rules given, then
// prints them all.
int RunRulesCommand(Context& ctx, const Invocation& inv, QTextStream& out, QTextStream& err);

}  // namespace qv
