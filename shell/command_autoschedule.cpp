/*
 * Fills a saved week again from the command line and writes it back. The check refuses option
 * mixes that contradict each other or need --optimize; the run then opens the week, fills it by
 * the plain routine or by the optimizer, and saves it as its last step. The spec sets writes, so
 * the session holds the data folder's lock from before the week is read until it is saved.
 */
#include "shell/builtin_commands.h"

#include "program/context.h"
#include "schedule/week_build.h"
#include "schedule/week_optimize.h"

#include <QTextStream>

namespace qv {

namespace {

std::optional<QString> AutoscheduleProblem(const Invocation& inv) {
    if (auto seed = SeedProblem(inv))
        return seed;
    const bool budget = inv.has(QStringLiteral("--budget"));
    const bool noBudget = inv.has(QStringLiteral("--no-budget"));
    if (budget && noBudget)
        return QStringLiteral("--budget and --no-budget cannot both be given");
    if ((budget || noBudget) && !inv.has(QStringLiteral("--optimize")))
        return QStringLiteral("--budget and --no-budget need --optimize");
    return std::nullopt;
}

int Autoschedule(CommandSession& s) {
    Context& ctx = s.ctx();
    if (!s.openWeek(s.inv().files.value(0)))
        return kExitFailed;
    if (s.inv().has(QStringLiteral("--optimize"))) {
        // Three states: true for --budget, false for --no-budget, and empty for neither, which
        // leaves the choice to Program Settings.
        std::optional<bool> budget;
        if (s.inv().has(QStringLiteral("--budget")))
            budget = true;
        else if (s.inv().has(QStringLiteral("--no-budget")))
            budget = false;
        QString summary;
        // Only an end of Done has its summary printed; the save below follows whichever way the
        // filling ended.
        if (OptimizeSchedule(ctx, &summary, budget) == OptimizeEnd::Done)
            s.out() << summary << Qt::endl;
    } else {
        AutoSchedule(ctx);
    }
    // With -o the result goes to that file; without it the week is saved as itself.
    return s.saveWeek(s.inv().value(QStringLiteral("-o")));
}

}  // namespace

CommandSpec AutoscheduleCommand() {
    return {
        .name = "autoschedule",
        .files = 1,
        .fileName = "WEEK.sch",
        .options = {{"-o", true}, {"--seed", true}, {"--optimize"}, {"--budget"}, {"--no-budget"}},
        .usage = {"autoschedule WEEK.sch [-o OUT.sch] [--seed N] [--optimize [--budget | --no-budget]]"},
        .help = {"fill a saved week automatically again; with",
                 "--optimize, fill as many heads as can be for the",
                 "least pay, and say what is still short; --budget",
                 "keeps the pay within the labour target of the",
                 "week's expected sales, --no-budget does not", "(without either, as Program Settings says)"},
        .writes = true,
        .check = AutoscheduleProblem,
        .run = Autoschedule};
}

}  // namespace qv
