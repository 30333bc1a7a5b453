/*
 * Carries out the "timeoff", "archive" and "restore" commands on the employee table and the
 * database. The two entry functions take a plain list of arguments and two streams; the specs at
 * the end rebuild that list from the parsed command line with DataArguments. For time off, Parse
 * splits the list into words and options, and the first word picks Add, List or Remove. The
 * actions check their arguments before opening the database. Usage mistakes return kExitUsage with
 * a usage line, other failures kExitFailed.
 */
#include "shell/command_timeoff.h"

#include "model/format.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "schedule/archived_employees.h"
#include "schedule/grid_build.h"
#include "schedule/time_off.h"
#include "schedule/week_time_off.h"
#include "shell/command_line.h"

#include <QDateTime>
#include <QTextStream>

#include <optional>

namespace qv {

namespace {

const QString kDate = QStringLiteral("MM/dd/yy");

int Usage(QTextStream& err, const QString& why, const char* usage) {
    err << "quorvant: " << why << '\n' << "Usage: quorvant " << usage << '\n';
    return kExitUsage;
}

int Failed(QTextStream& err, const Error& error) {
    err << "quorvant: " << OneLine(error.message()) << Qt::endl;
    return kExitFailed;
}

// Returns a pointer into t.EmpTable, valid as long as the table is not changed, or null if no
// employee has the ID.
const EmployeeRecord* EmployeeOf(const Tables& t, int id) {
    // Keeps the loop inside the table when the count is negative or larger than the number of
    // rows; the max must come before the cast to an unsigned type.
    const size_t n = std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size());
    for (size_t i = 0; i < n; ++i) {
        // A row that IsNoEmployee marks as empty does not count, even if its ID matches.
        if (t.EmpTable[i].empId == id && !IsNoEmployee(t.EmpTable[i]))
            return &t.EmpTable[i];
    }
    return nullptr;
}

// Accepts whole numbers from 1 up; "0", "-3" and "12a" all give nothing.
std::optional<int> Number(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

// The options given as "--name value" after the words; nothing for an
// option that is not known or has no value.
struct Parsed {
    // The action is words[0], so "add 12" makes two words.
    QStringList words;
    QMap<QString, QString> options;
    // Empty when the arguments could be read; with several problems the last one is kept.
    QString problem;
};
Parsed Parse(const QStringList& arguments, const QStringList& known) {
    Parsed p;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!a.startsWith(QLatin1String("--"))) {
            p.words << a;
        } else if (!known.contains(a)) {
            // The value after an unknown option is not skipped and lands among the words, so the
            // caller must look at problem before using them.
            p.problem = QStringLiteral("unknown option %1").arg(a);
        } else if (i + 1 >= arguments.size()) {
            p.problem = QStringLiteral("%1 needs a value").arg(a);
        } else {
            // Steps over the value, which is taken as it stands even if it begins with "--". An
            // option given twice keeps its last value.
            p.options.insert(a, arguments[++i]);
        }
    }
    return p;
}

constexpr const char* kAddUsage = "timeoff add ID --from MM/DD/YY --to MM/DD/YY [--kind KIND] [--note TEXT]";
constexpr const char* kTimeOffUsage = "timeoff add ID ... | list [ID] | remove N";

int Add(Context& ctx, const Parsed& p, QTextStream& out, QTextStream& err) {
    // Two words are the action and the ID.
    if (p.words.size() != 2)
        return Usage(err, QStringLiteral("timeoff add needs one employee ID"), kAddUsage);
    const std::optional<int> id = Number(p.words[1]);
    if (!id)
        return Usage(err, QStringLiteral("the employee ID is a number"), kAddUsage);
    if (!p.options.contains(QStringLiteral("--from")) || !p.options.contains(QStringLiteral("--to")))
        return Usage(err, QStringLiteral("timeoff add needs --from and --to"), kAddUsage);
    TimeOffPeriod period;
    period.empId = *id;
    period.first = WeekStartDate(p.options.value(QStringLiteral("--from")));
    period.last = WeekStartDate(p.options.value(QStringLiteral("--to")));
    if (!period.first.isValid() || !period.last.isValid())
        return Usage(err, QStringLiteral("--from and --to need dates as MM/DD/YY"), kAddUsage);
    // Without --kind the period keeps the kind it was created with.
    if (p.options.contains(QStringLiteral("--kind"))) {
        const auto kind = TimeOffKindNamed(p.options.value(QStringLiteral("--kind")));
        if (!kind)
            return Usage(err, QStringLiteral("--kind knows vacation, sick, personal, other"), kAddUsage);
        period.kind = *kind;
    }
    // Without --note this is an empty string.
    period.note = p.options.value(QStringLiteral("--note"));
    // An unknown ID is a failure and not a usage mistake, since the command line itself was in
    // order.
    if (!EmployeeOf(ctx.t, *id))
        return Failed(err, Error{QStringLiteral("No employee has the ID %1").arg(*id), {}});
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx);
    if (!db)
        return Failed(err, db.error());
    const Result<qint64> added = AddTimeOff(**db, period);
    if (!added)
        return Failed(err, added.error());
    out << "time off " << *added << " added" << Qt::endl;
    return kExitOk;
}

int List(Context& ctx, const Parsed& p, QTextStream& out, QTextStream& err) {
    // Stays empty when no ID is given, and ListTimeOff is then called without one.
    std::optional<int> id;
    if (p.words.size() > 2)
        return Usage(err, QStringLiteral("timeoff list takes at most one employee ID"), "timeoff list [ID]");
    if (p.words.size() == 2) {
        id = Number(p.words[1]);
        if (!id)
            return Usage(err, QStringLiteral("the employee ID is a number"), "timeoff list [ID]");
    }
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx);
    if (!db)
        return Failed(err, db.error());
    const Result<std::vector<TimeOffPeriod>> periods = ListTimeOff(**db, id);
    if (!periods)
        return Failed(err, periods.error());
    // One period a line, tab-separated for scripts: number, employee ID,
    // name, first and last day, kind, note.
    for (const TimeOffPeriod& period : *periods) {
        // The employee may be missing from the table; the name column is then empty, but its tab
        // is still written, so the later columns keep their places.
        const EmployeeRecord* emp = EmployeeOf(ctx.t, period.empId);
        // Tabs separate the columns, so those inside the note become blanks, in a copy because
        // period is const.
        out << period.number << '\t' << period.empId << '\t'
            << (emp ? DisplayName(*emp).trimmed() : QString()) << '\t' << period.first.toString(kDate) << '\t'
            << period.last.toString(kDate) << '\t' << TimeOffKindName(period.kind) << '\t'
            << QString(period.note).replace(u'\t', u' ') << '\n';
    }
    // The lines end in '\n', so the buffer has to be emptied here.
    out.flush();
    return kExitOk;
}

int Remove(Context& ctx, const Parsed& p, QTextStream& out, QTextStream& err) {
    // A wrong number of words and a text that is not a positive number both end up as nothing, and
    // share one message.
    const std::optional<int> number = p.words.size() == 2 ? Number(p.words[1]) : std::nullopt;
    if (!number)
        return Usage(err, QStringLiteral("timeoff remove needs the number that timeoff list shows"),
                     "timeoff remove N");
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx);
    if (!db)
        return Failed(err, db.error());
    if (const Status removed = RemoveTimeOff(**db, *number); !removed)
        return Failed(err, removed.error());
    out << "time off " << *number << " removed" << Qt::endl;
    return kExitOk;
}

}  // namespace

int RunTimeOffCommand(Context& ctx, const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const Parsed p = Parse(arguments, {QStringLiteral("--from"), QStringLiteral("--to"),
                                       QStringLiteral("--kind"), QStringLiteral("--note")});
    // Comes first because the words cannot be relied on after a problem.
    if (!p.problem.isEmpty())
        return Usage(err, p.problem, kTimeOffUsage);
    // Gives an empty string when there are no words, which matches no action and falls through to
    // the last message.
    const QString action = p.words.value(0);
    // An unknown action with options is also answered here, before the action names are compared.
    if (action != QLatin1String("add") && !p.options.isEmpty())
        return Usage(err, QStringLiteral("--from, --to, --kind and --note are for timeoff add"), kAddUsage);
    if (action == QLatin1String("add"))
        return Add(ctx, p, out, err);
    if (action == QLatin1String("list"))
        return List(ctx, p, out, err);
    if (action == QLatin1String("remove"))
        return Remove(ctx, p, out, err);
    return Usage(err, QStringLiteral("timeoff needs add, list or remove"), kTimeOffUsage);
}

int RunArchiveCommand(Context& ctx, bool archive, const QStringList& arguments, QTextStream& out,
                      QTextStream& err) {
    const char* usage = archive ? "archive ID" : "restore ID";
    // Exactly one argument is accepted; anything else gives the same message as a bad number.
    const std::optional<int> id = arguments.size() == 1 ? Number(arguments[0]) : std::nullopt;
    if (!id)
        return Usage(
            err,
            QStringLiteral("%1 needs one employee ID").arg(QLatin1String(archive ? "archive" : "restore")),
            usage);
    // Looked up before the database is opened, and read again for the closing line, so the table
    // must stay unchanged in between.
    const EmployeeRecord* emp = EmployeeOf(ctx.t, *id);
    if (!emp)
        return Failed(err, Error{QStringLiteral("No employee has the ID %1").arg(*id), {}});
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx);
    if (!db)
        return Failed(err, db.error());
    // Archiving also records the current time in milliseconds; restoring needs just the ID.
    const Status done = archive ? ArchiveEmployee(**db, *id, QDateTime::currentMSecsSinceEpoch())
                                : RestoreEmployee(**db, *id);
    if (!done)
        return Failed(err, done.error());
    out << DisplayName(*emp).trimmed() << (archive ? " archived" : " restored") << Qt::endl;
    return kExitOk;
}

namespace {

// The arguments after the command's name as the entry functions read them.
QStringList DataArguments(const Invocation& inv) {
    QStringList arguments = inv.files;
    // Must name the same options as RunTimeOffCommand: one left out here would be dropped without
    // a message. archive and restore declare none of them, so their list is just the words.
    for (const char* o : {"--from", "--to", "--kind", "--note"}) {
        if (inv.has(QLatin1String(o)))
            arguments << QLatin1String(o) << inv.value(QLatin1String(o));
    }
    return arguments;
}

}  // namespace

// The action may be followed by one more word, the ID or the number; whether it is needed is
// checked by the action.
CommandSpec TimeOffSpec() {
    return {.name = "timeoff",
            .files = 1,
            .moreFiles = 1,
            .fileName = "add, list or remove",
            .options = {{"--from", true}, {"--to", true}, {"--kind", true}, {"--note", true}},
            .usage = {"timeoff add ID --from MM/DD/YY --to MM/DD/YY [--kind KIND] [--note TEXT]",
                      "timeoff list [ID]", "timeoff remove N"},
            .help = {"an employee's dated time off, which new and filled",
                     "weeks keep free; KIND: vacation (the default),",
                     "sick, personal, other; N as timeoff list shows it"},
            .run = [](CommandSession& s) {
                // Turns the session into the plain arguments of the entry function, which needs no
                // CommandSession.
                return RunTimeOffCommand(s.ctx(), DataArguments(s.inv()), s.out(), s.err());
            }};
}

CommandSpec ArchiveSpec() {
    return {.name = "archive",
            .files = 1,
            .fileName = "ID",
            .usage = {"archive ID"},
            .help = {"leave a leaver out of new weeks and lists"},
            .run = [](CommandSession& s) {
                // The flag chooses the direction: true archives, and RestoreSpec passes false to
                // the same function.
                return RunArchiveCommand(s.ctx(), true, DataArguments(s.inv()), s.out(), s.err());
            }};
}

CommandSpec RestoreSpec() {
    return {.name = "restore",
            .files = 1,
            .fileName = "ID",
            .usage = {"restore ID"},
            .help = {"take an archived employee back"},
            .run = [](CommandSession& s) {
                return RunArchiveCommand(s.ctx(), false, DataArguments(s.inv()), s.out(), s.err());
            }};
}

}  // namespace qv
