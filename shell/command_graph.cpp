/*
 * Draws one graph into a file without showing a window. The check looks up the kind, the chart
 * type and the output, so that the run can use the same tables without testing again. The run
 * makes sure that it can draw and that any week named is open, then passes the program's tables to
 * the session's drawing. The labour graph is built here from the open week, while the other kinds
 * go over by number.
 */
#include "shell/builtin_commands.h"

#include "graphs/graph_data.h"
#include "graphs/graph_options.h"
#include "program/context.h"
#include "schedule/sales.h"

namespace qv {

namespace {

// The graphs by the names of the Graphs menu; the first two need no week.
constexpr Named kGraphKinds[] = {{"budgets", GraphKind::DeptBudgets},
                                 {"departments", GraphKind::DeptEmployees},
                                 {"hours", GraphKind::EmpHours},
                                 {"pay", GraphKind::EmpPay},
                                 {"coverage", GraphKind::ShiftCoverage},
                                 {"requirements", GraphKind::ShiftRequirements},
                                 {"reqcoverage", GraphKind::ShiftReqVsCoverage},
                                 {"labour", kLabourGraph}};
constexpr Named kChartTypes[] = {{"pie", ChartType::Pie2D}, {"pie3d", ChartType::Pie3D},
                                 {"bar", ChartType::Bar2D}, {"bar3d", ChartType::Bar3D},
                                 {"line", ChartType::Line}, {"area", ChartType::Area}};
// Each name serves twice: after "--" it is the option, and by itself it is the format given to the
// drawing.
constexpr const char* kFormats[] = {"wmf", "bmp", "png", "pdf"};

std::optional<QString> CheckGraph(const Invocation& inv) {
    const auto kind = Lookup(kGraphKinds, inv.files[0]);
    if (!kind)
        return QStringLiteral("graph knows %1").arg(Names(kGraphKinds));
    // Relies on the numbering of the kinds: those that need no week must stay below EmpHours. A
    // new kind has to be placed with that in mind.
    if (*kind >= GraphKind::EmpHours && inv.files.size() != 2)
        return QStringLiteral("graph %1 needs WEEK.sch").arg(inv.files[0]);
    if (inv.has(QStringLiteral("--type")) && !Lookup(kChartTypes, inv.value(QStringLiteral("--type"))))
        return QStringLiteral("--type knows %1").arg(Names(kChartTypes));
    // Counts the outputs given, as exactly one is allowed: --png with --pdf makes 2 and is
    // refused, and so is none with 0.
    int outputs = 0;
    for (const char* format : kFormats)
        outputs += inv.has(QStringLiteral("--") + QLatin1String(format)) ? 1 : 0;
    if (outputs != 1)
        return QStringLiteral("graph needs one of --wmf, --bmp, --png or --pdf and a file");
    return std::nullopt;
}

int Graph(CommandSession& s) {
    // This also opens the week named as the second argument and reports its own failure, so there
    // is no openWeek here.
    if (!s.readyToDraw())
        return kExitFailed;
    const Invocation& inv = s.inv();
    // The lookup cannot come back empty, because CheckGraph has refused unknown names; the same
    // holds for --type below.
    const int kind = *Lookup(kGraphKinds, inv.files[0]);
    const int type = inv.has(QStringLiteral("--type"))
                         ? *Lookup(kChartTypes, inv.value(QStringLiteral("--type")))
                         : ChartType::Bar2D;
    // The check left one format in the options, so the loop returns at the first it finds.
    for (const char* format : kFormats) {
        const QString option = QStringLiteral("--") + QLatin1String(format);
        if (!inv.has(option))
            continue;
        const Context& ctx = s.ctx();
        // The labour graph needs figures worked out from the open week, so it is built first and
        // saved as a finished chart; saveGraph takes the other kinds by number along with the
        // tables.
        const Status saved =
            kind == kLabourGraph
                ? s.drawing()->saveChart(BuildLabourGraph(ctx.t, OpenWeekLabour(ctx)), ctx.t, ctx.regional,
                                         type, QLatin1String(format), Absolute(inv.value(option)))
                : s.drawing()->saveGraph(ctx.t, ctx.regional, kind, type, QLatin1String(format),
                                         Absolute(inv.value(option)));
        return saved ? kExitOk : s.fail(saved.error().message());
    }
    return kExitFailed;  // the check lets no run through without an output
}

}  // namespace

CommandSpec GraphCommand() {
    return {.name = "graph",
            .files = 1,
            .moreFiles = 1,
            .fileName = "a graph kind",
            .options = {{"--type", true}, {"--wmf", true}, {"--bmp", true}, {"--png", true}, {"--pdf", true}},
            .usage = {"graph KIND [WEEK.sch] [--type TYPE] --wmf|--bmp|--png|--pdf OUT"},
            .help = {"KIND: budgets, departments (no week needed), hours,",
                     "pay, coverage, requirements, reqcoverage, labour;",
                     "TYPE: pie, pie3d, bar (the default), bar3d, line, area"},
            .draws = true,
            .check = CheckGraph,
            .run = Graph};
}

}  // namespace qv
