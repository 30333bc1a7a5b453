#include "shell/builtin_commands.h"

#include "program/context.h"
#include "schedule/week_build.h"
#include "schedule/week_optimize.h"

#include <QTextStream>

namespace qv {

namespace {

int Autoschedule(CommandSession& s) {
    Context& ctx = s.ctx();
    if (!s.openWeek(s.inv().files.value(0)))
        return kExitFailed;
    if (s.inv().has(QStringLiteral("--optimize"))) {
        QString summary;
        if (OptimizeSchedule(ctx, &summary) == OptimizeEnd::Done)
            s.out() << summary << Qt::endl;
    } else {
        AutoSchedule(ctx);
    }
    return s.saveWeek(s.inv().value(QStringLiteral("-o")));
}

}  // namespace

CommandSpec AutoscheduleCommand() {
    return {.name = "autoschedule",
            .files = 1,
            .fileName = "WEEK.sch",
            .options = {{"-o", true}, {"--seed", true}, {"--optimize"}},
            .usage = {"autoschedule WEEK.sch [-o OUT.sch] [--seed N] [--optimize]"},
            .help = {"fill a saved week automatically again; with",
                     "--optimize, fill as many heads as can be for the",
                     "least pay, and say what is still short"},
            .writes = true,
            .check = SeedProblem,
            .run = Autoschedule};
}

}  // namespace qv
