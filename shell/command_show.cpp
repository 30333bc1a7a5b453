/*
 * Prints one week file, either as CSV or as text followed by warnings. Show opens the week through
 * the session, which reports its own errors, and then formats the loaded tables and grid.
 */
#include "shell/builtin_commands.h"

#include "program/context.h"
#include "reports/week_export.h"
#include "schedule/calc.h"

#include <QTextStream>

namespace qv {

namespace {

int Show(CommandSession& s) {
    Context& ctx = s.ctx();
    if (!s.openWeek(s.inv().files.value(0)))
        return kExitFailed;
    // CSV output ends here, without the warning lines, which would not be rows of the table.
    if (s.inv().has(QStringLiteral("--csv"))) {
        s.out() << WeekAsCsv(ctx.t, ctx.grid);
        return kExitOk;
    }
    // What the window marks beside the figures, in words after them.
    s.out() << WeekAsText(ctx.grid);
    for (const QString& warning : WeekWarnings(ctx.t, ctx.regional))
        s.out() << warning << '\n';
    return kExitOk;
}

}  // namespace

CommandSpec ShowCommand() {
    return {.name = "show",
            .files = 1,
            .fileName = "WEEK.sch",
            .options = {{"--csv"}},
            .usage = {"show WEEK.sch [--csv]"},
            .help = {"print the week's grid and payroll summary, then",
                     "who works overtime and by how much it is over budget"},
            .run = Show};
}

}  // namespace qv
