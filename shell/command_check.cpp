/*
 * Lists an open week's warnings and keeps the record of those accepted, and shows or changes the
 * labor rules behind them. Both commands work through the rules database: check reads rules and
 * accepted warnings from it, rules reads the settings, changes a copy and writes it back. One
 * table of options drives the parsing, the range messages and the printout of the rules, so that
 * they agree on names and bounds. The session has the program started and its tables read before
 * either command runs, and check opens its week first.
 */
#include "shell/command_check.h"

#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "schedule/labour_rules.h"
#include "schedule/rule_checks.h"
#include "shell/command_line.h"

#include <QTextStream>

#include <cmath>

namespace qv {

namespace {

// One rule that an option of the rules command sets. The bounds are inclusive, in hours or days;
// for the latest end they are slots of the day, and ParseSetting goes by the slot labels instead
// of them.
struct RuleOption {
    const char* option;
    Rule rule;
    const char* words;
    double least;
    double most;
};

// The order here is the order of the printout, and also the order in which options are parsed, so
// of several bad values the first in this table is the one reported.
constexpr RuleOption kRuleOptions[] = {
    {"--rest", Rule::MinRest, "Minimum rest between shifts (hours)", 0.5, 24},
    {"--days-in-row", Rule::MaxDaysInRow, "Most days in a row", 1, 99},
    {"--day-hours", Rule::MaxDayHours, "Most hours a day", 0.5, 24},
    {"--school-day", Rule::MinorSchoolDay, "Minors: most hours on a school day", 0.5, 24},
    {"--school-week", Rule::MinorSchoolWeek, "Minors: most hours in a school week", 0.5, 168},
    {"--latest-end", Rule::MinorLatestEnd, "Minors: latest end", 1, 48},
};

// Returns the status it is given, so that a caller can report and leave in one statement; the
// message is cut to one line for the error stream.
int Fail(QTextStream& err, const QString& message, int status = kExitFailed) {
    err << "quorvant: " << OneLine(message) << Qt::endl;
    return status;
}

QString Shown(const RuleOption& o, const RuleSetting& s, const Regional& regional) {
    static const std::array<QString, 49> labels = SlotTexts();
    // The clamp keeps a stored value outside 0 to 48 from indexing past the 49 labels.
    const QString value = o.rule == Rule::MinorLatestEnd
                              ? labels[static_cast<size_t>(std::clamp(static_cast<int>(s.value), 0, 48))]
                              : regional.plainNumber(static_cast<float>(s.value));
    // A rule that is off still has a value, but only "off" is shown for it.
    return QLatin1String(o.words) + QStringLiteral(": ") + (s.on ? value : QStringLiteral("off"));
}

// A value of an option: "off", a number within the rule's bounds, or for
// the latest end a time as the grid writes it ("7:00p").
std::optional<RuleSetting> ParseSetting(const RuleOption& o, const QString& text) {
    // The 0 is a filler: RunRulesCommand takes just the off switch from this and keeps the value
    // the rule had.
    if (text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
        return RuleSetting{false, 0};
    if (o.rule == Rule::MinorLatestEnd) {
        const std::array<QString, 49> labels = SlotTexts();
        // An end of 12:00a is the midnight that ends the day.
        for (int slot = 48; slot >= 1; --slot) {
            // The search runs down from 48 and leaves out slot 0, so a label shared by both ends
            // of the day means its end. With 48 half-hour slots from midnight to midnight, 7:00p
            // comes back as 38.
            if (labels[static_cast<size_t>(slot)].compare(text.trimmed(), Qt::CaseInsensitive) == 0)
                return RuleSetting{true, static_cast<double>(slot)};
        }
        return std::nullopt;
    }
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Written as a negated range test because NaN fails both comparisons and is refused this way;
    // v < least || v > most would let it through.
    if (!ok || !(v >= o.least && v <= o.most))
        return std::nullopt;
    // Hours are kept in half hours, days whole.
    const double step = o.rule == Rule::MaxDaysInRow ? 1 : 0.5;
    // A multiple of the step divides to a whole number: 7.5 / 0.5 is 15 and passes, 7.25 / 0.5 is
    // 14.5 and is refused. The small tolerance allows for rounding in the division.
    if (std::abs(v / step - std::round(v / step)) > 1e-9)
        return std::nullopt;
    return RuleSetting{true, v};
}

}  // namespace

int RunCheckCommand(Context& ctx, const Invocation& inv, QTextStream& out, QTextStream& err) {
    // Trouble with the rules is reported but does not end the run; the week is still checked with
    // what was loaded.
    LoadedRules loaded = LoadWeekRules(ctx);
    if (loaded.problem)
        err << "quorvant: the labor rules are off: " << loaded.problem->message().replace(u'\n', u' ')
            << Qt::endl;
    const std::vector<RuleWarning> warnings = CheckWeek(ctx.t, loaded.week);
    AcceptedWarnings accepted;
    const std::optional<WeekKey> key = KeyOfWeek(ctx.t);
    std::unique_ptr<Database> db;
    // The listing can do without the database: when the key, the rules or the stored record cannot
    // be had, accepted stays empty and the warnings count as open. Only --accept and --reopen
    // insist on it.
    if (key && !loaded.problem) {
        if (auto opened = OpenRulesDatabase(ctx)) {
            db = std::move(opened.value());
            if (Result<AcceptedWarnings> read = ReadAcceptedWarnings(*db, *key))
                accepted = std::move(read.value());
        }
    }
    // --accept N and --reopen N name the warning by its line.
    for (const bool accepting : {true, false}) {
        // --accept is handled before --reopen, so a line given to both ends up open.
        const QString option = accepting ? QStringLiteral("--accept") : QStringLiteral("--reopen");
        if (!inv.has(option))
            continue;
        bool ok = false;
        const qsizetype line = inv.value(option).toLongLong(&ok);
        // The upper bound guards the index below, since line counts from 1: of 5 warnings,
        // --accept 3 takes warnings[2] and 6 is refused. With no warnings every number is refused,
        // hence the separate message.
        if (!ok || line < 1 || line > static_cast<qsizetype>(warnings.size()))
            return Fail(err,
                        warnings.empty() ? QStringLiteral("%1: the week has no warnings").arg(option)
                                         : QStringLiteral("%1 needs the number of a warning's line, 1 to %2")
                                               .arg(option)
                                               .arg(warnings.size()),
                        kExitUsage);
        if (!db)
            return Fail(err, loaded.problem ? loaded.problem->message()
                                            : QStringLiteral("The week has no valid starting date."));
        const auto which = AcceptedKey(ctx.t, warnings[static_cast<size_t>(line - 1)]);
        // Stored first, and only then put into the set in memory, so that the listing below shows
        // the new state without reading the database again.
        if (Status set = SetWarningAccepted(*db, *key, which, accepting); !set)
            return Fail(err, set.error().message());
        if (accepting)
            accepted.insert(which);
        else
            accepted.erase(which);
    }
    // Filled in by WarningLines through the pointer. The loop evaluates that call once before its
    // first line, so the count is ready for the exit status.
    int open = 0;
    for (const QString& line : WarningLines(ctx.t, loaded.week, warnings, accepted, ctx.regional, &open))
        out << line << '\n';
    out.flush();
    // The status reflects the acceptances just made: accepting the last open warning turns it into
    // kExitOk.
    return open > 0 ? kExitWarnings : kExitOk;
}

int RunRulesCommand(Context& ctx, const Invocation& inv, QTextStream& out, QTextStream& err) {
    Result<std::unique_ptr<Database>> db = OpenRulesDatabase(ctx);
    if (!db)
        return Fail(err, db.error().message());
    Result<LabourRules> read = ReadLabourRules(**db);
    if (!read)
        return Fail(err, read.error().message());
    // Changes go to this copy, which is written once after every option has been parsed; a bad
    // value returns before that and leaves the stored rules as they were.
    LabourRules rules = *read;
    // The preset comes before the single options, so that these can override it:
    // --us-federal-minors with --latest-end off ends with the latest end off.
    if (inv.has(QStringLiteral("--us-federal-minors")))
        rules = LabourRules::UsFederalMinors(rules);
    bool changed = inv.has(QStringLiteral("--us-federal-minors"));
    for (const RuleOption& o : kRuleOptions) {
        const QString option = QLatin1String(o.option);
        if (!inv.has(option))
            continue;
        const std::optional<RuleSetting> set = ParseSetting(o, inv.value(option));
        if (!set) {
            const QString form =
                o.rule == Rule::MinorLatestEnd
                    ? QStringLiteral("a time such as 7:00p, or off")
                    : QStringLiteral("a number from %1 to %2%3, or off")
                          .arg(o.least)
                          .arg(o.most)
                          .arg(o.rule == Rule::MaxDaysInRow ? QString() : QStringLiteral(" in half hours"));
            return Fail(err, QStringLiteral("%1 needs %2").arg(option, form), kExitUsage);
        }
        // Off keeps the value it had, for when it is switched on again.
        rules[o.rule] = set->on ? *set : RuleSetting{false, rules[o.rule].value};
        changed = true;
    }
    if (inv.has(QStringLiteral("--minor-age"))) {
        const QString age = inv.value(QStringLiteral("--minor-age")).trimmed();
        // Compared as text, so toInt below can only meet 16 or 18.
        if (age != QLatin1String("16") && age != QLatin1String("18"))
            return Fail(err, QStringLiteral("--minor-age needs 16 or 18"), kExitUsage);
        rules.minorAge = age.toInt();
        changed = true;
    }
    // Without an option that sets something, the command only reads and prints the rules.
    if (changed) {
        if (Status written = WriteLabourRules(**db, rules); !written)
            return Fail(err, written.error().message());
    }
    for (const RuleOption& o : kRuleOptions) {
        out << Shown(o, rules[o.rule], ctx.regional) << '\n';
        // The age has no row in the table. It is printed after the daily hours, which puts it just
        // ahead of the rules for minors.
        if (o.rule == Rule::MaxDayHours)
            out << "Minors: younger than " << rules.minorAge << " on the week's Sunday\n";
    }
    out.flush();
    return kExitOk;
}

CommandSpec CheckCommand() {
    return {.name = "check",
            .files = 1,
            .fileName = "WEEK.sch",
            .options = {{"--accept", true}, {"--reopen", true}},
            .usage = {"check WEEK.sch [--accept N] [--reopen N]"},
            .help = {"the week's warnings, one a line: broken labor rules,",
                     "overtime, days not available (exit 3 when",
                     "any is not accepted); --accept N keeps the warning",
                     "of line N listed as accepted for the week"},
            .run = [](CommandSession& s) {
                if (!s.openWeek(s.inv().files.value(0)))
                    return kExitFailed;
                return RunCheckCommand(s.ctx(), s.inv(), s.out(), s.err());
            }};
}

// Takes no week: the rules belong to the data folder's database, not to one schedule.
CommandSpec RulesCommand() {
    return {.name = "rules",
            .options = {{"--rest", true},
                        {"--days-in-row", true},
                        {"--day-hours", true},
                        {"--minor-age", true},
                        {"--school-day", true},
                        {"--school-week", true},
                        {"--latest-end", true},
                        {"--us-federal-minors"}},
            .usage = {"rules [--rest H] [--days-in-row N] [--day-hours H]",
                      "rules [--minor-age 16|18] [--school-day H] [--school-week H]",
                      "rules [--latest-end TIME] [--us-federal-minors]"},
            .help = {"set the labor rules given (each value may be off),", "then show them all"},
            .run = [](CommandSession& s) { return RunRulesCommand(s.ctx(), s.inv(), s.out(), s.err()); }};
}

}  // namespace qv
