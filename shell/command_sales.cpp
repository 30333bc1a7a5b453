/*
 * Carries out the "sales" command, which stores a day's expected sales or a labour target for a
 * department, or lists them. SalesRun works in two halves: the first checks the arguments and
 * turns them into amount, day and percent, the second opens the database and acts on them. A usage
 * mistake therefore ends the command before the database is opened. The three values carry meaning
 * when empty: no amount or percent is stored as such, and an invalid day makes list show the days
 * entered instead of one week.
 */
#include "shell/builtin_commands.h"

#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "schedule/grid_build.h"
#include "schedule/sales.h"
#include "schedule/week_time_off.h"
#include "shell/command.h"

#include <QTextStream>

namespace qv {

namespace {

// The form that the date options ask for, so a printed date can be given back to the command.
const QString kDate = QStringLiteral("MM/dd/yy");

// The Sunday that starts the week of day.
QDate SundayOf(QDate day) {
    // Qt counts Monday as 1 and Sunday as 7, so the remainder is the number of days since Sunday.
    // Wednesday goes back 3 days; Sunday gives 7 % 7 = 0 and stays.
    return day.addDays(-(day.dayOfWeek() % 7));
}

int SalesRun(CommandSession& s) {
    const Invocation& inv = s.inv();
    Context& ctx = s.ctx();
    const QString action = inv.files.value(0);
    // For mistakes in the command line, which end with kExitUsage; s.fail is for work that went
    // wrong and ends with kExitFailed.
    const auto refuse = [&](const QString& why) {
        s.err() << "quorvant: " << why << '\n';
        return kExitUsage;
    };
    if (action != QLatin1String("set") && action != QLatin1String("list") &&
        action != QLatin1String("target"))
        return refuse(QStringLiteral("sales needs set, list or target"));
    if (!inv.has(QStringLiteral("--dept")))
        return refuse(QStringLiteral("sales %1 needs --dept NAME").arg(action));
    // A negative index means departmentIndex has already printed the message with the known names,
    // so nothing is added here.
    const int d = s.departmentIndex(inv.value(QStringLiteral("--dept")));
    if (d < 0)
        return kExitFailed;
    // The lookup ignores case and outer blanks, so the database is given the name from the tables
    // instead of the text as typed.
    const QString dept = ctx.t.deptName(d);
    const Regional& regional = ctx.regional;

    // Stays empty for "--amount none"; SetExpectedSales then gets an empty optional, and the
    // answer reads "not known".
    std::optional<double> amount;
    QDate day;
    std::optional<double> percent;
    if (action == QLatin1String("set")) {
        if (!inv.has(QStringLiteral("--date")) || !inv.has(QStringLiteral("--amount")))
            return refuse(QStringLiteral("sales set needs --date MM/DD/YY and --amount N"));
        day = WeekStartDate(inv.value(QStringLiteral("--date")));
        if (!day.isValid())
            return refuse(QStringLiteral("--date needs a date as MM/DD/YY"));
        const QString text = inv.value(QStringLiteral("--amount"));
        if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
            // Scripts write amounts the same in every regional setting.
            const Result<double> parsed = ParseSalesAmount(text, QLocale::c());
            if (!parsed)
                return refuse(parsed.error().message(u' '));
            amount = *parsed;
        }
    } else if (action == QLatin1String("target")) {
        if (!inv.has(QStringLiteral("--percent")))
            return refuse(QStringLiteral("sales target needs --percent P"));
        // Scripts write percentages the same in every regional setting.
        const Result<std::optional<double>> parsed =
            ParseTargetPercent(inv.value(QStringLiteral("--percent")), QLocale::c());
        if (!parsed)
            return refuse(parsed.error().message(u' '));
        // The parse result holds an optional of its own: a successful parse without a number
        // leaves percent empty, which is answered as "off".
        percent = *parsed;
    } else if (inv.has(QStringLiteral("--week"))) {
        // Without --week, day stays invalid, and that is what selects the other listing below.
        day = WeekStartDate(inv.value(QStringLiteral("--week")));
        if (!day.isValid())
            return refuse(QStringLiteral("--week needs a date as MM/DD/YY"));
    }

    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx);
    if (!db)
        return s.fail(db.error().message(u' '));
    if (action == QLatin1String("set")) {
        if (Status set = SetExpectedSales(**db, dept, day, amount); !set)
            return s.fail(set.error().message(u' '));
        s.out() << dept << ' ' << day.toString(kDate) << ": "
                << (amount ? regional.money(*amount) : QStringLiteral("not known")) << Qt::endl;
        return kExitOk;
    }
    if (action == QLatin1String("target")) {
        if (Status set = SetLabourTarget(**db, dept, percent); !set)
            return s.fail(set.error().message(u' '));
        s.out() << dept << ": target labour "
                << (percent ? LabourPercentText(percent, regional) : QStringLiteral("off")) << Qt::endl;
        return kExitOk;
    }
    // One day a line, tab-separated for scripts: date, amount.
    if (day.isValid()) {
        // The date may be any day of the week wanted: 06/12/24, a Wednesday, lists 06/09/24 to
        // 06/15/24.
        const QDate sunday = SundayOf(day);
        const Result<WeekSales> week = ReadWeekSales(**db, dept, sunday);
        if (!week)
            return s.fail(week.error().message(u' '));
        for (int i = 0; i < 7; ++i) {
            // Entry i belongs to the day i days after sunday. A day without an amount still gets
            // its line, so a week is seven lines long.
            const auto& a = (*week)[static_cast<size_t>(i)];
            s.out() << sunday.addDays(i).toString(kDate) << '\t'
                    << (a ? regional.money(*a) : QStringLiteral("not known")) << '\n';
        }
    } else {
        const Result<std::vector<DaySales>> days = ListSales(**db, dept);
        if (!days)
            return s.fail(days.error().message(u' '));
        for (const DaySales& ds : *days)
            s.out() << ds.day.toString(kDate) << '\t' << regional.money(ds.amount) << '\n';
    }
    // The target line appears if the read succeeds and a target is set; otherwise it is left out
    // and the exit status stays kExitOk.
    const Result<std::optional<double>> target = ReadLabourTarget(**db, dept);
    if (target && *target)
        s.out() << "target labour\t" << LabourPercentText(*target, regional) << '\n';
    // The lines above end in '\n', which does not empty the stream's buffer as Qt::endl does.
    s.out().flush();
    return kExitOk;
}

}  // namespace

// The options of the three actions are declared together, so SalesRun itself has to check which of
// them an action needs.
CommandSpec SalesCommand() {
    return {.name = "sales",
            .files = 1,
            .fileName = "set, list or target",
            .options = {{"--dept", true},
                        {"--date", true},
                        {"--amount", true},
                        {"--week", true},
                        {"--percent", true}},
            .usage = {"sales set --dept NAME --date MM/DD/YY --amount N|none",
                      "sales list --dept NAME [--week MM/DD/YY]", "sales target --dept NAME --percent P|off"},
            .help = {"a department's expected sales of a day and its",
                     "target labour percentage (pay as a percentage of",
                     "sales); list shows the days entered, or the week of", "the date given"},
            .run = SalesRun};
}

}  // namespace qv
