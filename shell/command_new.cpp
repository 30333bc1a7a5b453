/*
 * Makes a new week from the command line by filling in a ScheduleInfo from the options, accepting
 * it, scheduling it on request and saving it. NewCommand declares the options, CheckNew refuses
 * bad ones while the arguments are still being parsed, and New does the work on the session's
 * Context.
 */
#include "shell/builtin_commands.h"

#include "program/context.h"
#include "schedule/schedule_info.h"
#include "schedule/week_build.h"

#include <QDate>

namespace qv {

namespace {

std::optional<QString> CheckNew(const Invocation& inv) {
    if (auto seed = SeedProblem(inv))
        return seed;
    // Only the number of parts is tested: "03/15/24" has three, "2024-03-15" one. A missing
    // --start was refused before this, as required options are checked first.
    if (inv.value(QStringLiteral("--start")).split(u'/').size() != 3)
        return QStringLiteral("--start needs a date as MM/DD/YY");
    return std::nullopt;
}

// Schedule Information's fields filled from the options, then its OK.
int New(CommandSession& s) {
    Context& ctx = s.ctx();
    const Invocation& inv = s.inv();
    ScheduleInfo info(ctx, QDate::currentDate());
    const QString dept = inv.value(QStringLiteral("--dept"));
    int index = -1;
    for (qsizetype i = 0; i < info.departments().size() && index < 0; ++i) {
        if (info.departments()[i].compare(dept.trimmed(), Qt::CaseInsensitive) == 0)
            index = static_cast<int>(i);
    }
    if (index < 0)
        return s.fail(QStringLiteral("No department is named \"%1\"; the departments are: %2")
                          .arg(dept, info.departments().join(QStringLiteral(", "))));
    info.selectDepartment(index);
    const QStringList date = inv.value(QStringLiteral("--start")).split(u'/');
    // f names the field and is also the position in MM/DD/YY, so the three enumerators must number
    // 0, 1 and 2 in this order.
    for (int f : {ScheduleInfo::Month, ScheduleInfo::Day, ScheduleInfo::Year})
        info.setText(f, date.value(f).trimmed());
    if (const auto problem = info.accept())
        return s.fail(problem->message);
    if (s.failed())
        return kExitFailed;
    // Comes after accept and before saving, so the file holds the filled week.
    if (inv.has(QStringLiteral("--auto")))
        AutoSchedule(ctx);
    return s.saveWeek(inv.value(QStringLiteral("-o")));
}

}  // namespace

CommandSpec NewCommand() {
    return {.name = "new",
            .options = {{"--dept", true, true},
                        {"--start", true, true},
                        {"-o", true, true},
                        {"--auto"},
                        {"--seed", true}},
            .usage = {"new --dept NAME --start MM/DD/YY -o WEEK.sch [--auto] [--seed N]"},
            .help = {"make a new week, filled automatically with --auto"},
            .writes = true,
            .check = CheckNew,
            .run = New};
}

}  // namespace qv
