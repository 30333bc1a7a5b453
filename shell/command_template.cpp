/*
 * Carries out the "template" command, which keeps named week templates in the database and makes
 * week files from them. CheckTemplate judges the words and options without a started program, and
 * RunTemplate does the work. RunTemplate and Apply index the words and convert the numbers without
 * testing them again, so they depend on that check having passed. Apply goes its own way through
 * ApplyTemplate; the other actions share one database handle and one status.
 */
#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "schedule/grid_build.h"
#include "schedule/week_templates.h"
#include "schedule/week_time_off.h"
#include "shell/command.h"

#include <QDateTime>
#include <QTextStream>

namespace qv {

namespace {

struct Action {
    const char* name;
    int words;  // the arguments after the action
    // The full message shown when the number of words is wrong.
    const char* needs;
};
// A new action needs a row here and a branch in RunTemplate, where whatever is not named ends up
// in the delete branch.
constexpr Action kActions[] = {
    {"save", 2, "template save needs a week file and a name"},
    {"list", 0, "template list takes no more arguments"},
    {"apply", 1, "template apply needs the template's name"},
    {"rename", 2, "template rename needs the old name and the new one"},
    {"delete", 1, "template delete needs the template's name"},
};

// Returns the first problem found, or nothing when the command line can be run.
std::optional<QString> CheckTemplate(const Invocation& inv) {
    const QString action = inv.files.value(0);
    const Action* found = nullptr;
    for (const Action& a : kActions) {
        if (action == QLatin1String(a.name))
            found = &a;
    }
    if (!found)
        return QStringLiteral("template needs save, list, apply, rename or delete");
    // The action itself is among the words, hence the 1: save with a week file and a name makes 2
    // + 1 = 3.
    if (inv.files.size() != found->words + 1)
        return QLatin1String(found->needs);
    const bool apply = action == QLatin1String("apply");
    for (const char* o : {"--dept", "--start", "--weeks", "-o"}) {
        // One comparison covers both directions: apply must have each of these options, and the
        // other actions must have none. With apply, a missing --weeks is "needs"; with list, a
        // given --weeks is "is for template apply".
        if (apply != inv.has(QLatin1String(o)))
            return apply ? QStringLiteral("template apply needs %1").arg(QLatin1String(o))
                         : QStringLiteral("%1 is for template apply").arg(QLatin1String(o));
    }
    if (inv.has(QStringLiteral("--replace")) && action != QLatin1String("save") && !apply)
        return QStringLiteral("--replace is for template save and template apply");
    if (apply && !WeekStartDate(inv.value(QStringLiteral("--start"))).isValid())
        return QStringLiteral("--start needs a date as MM/DD/YY");
    if (apply) {
        bool ok = false;
        const int weeks = inv.value(QStringLiteral("--weeks")).toInt(&ok);
        // Text that is not a whole number fails through ok; 0 and numbers above kMaxTemplateWeeks
        // fail the range.
        if (!ok || weeks < 1 || weeks > kMaxTemplateWeeks)
            return QStringLiteral("--weeks needs a number from 1 to %1").arg(kMaxTemplateWeeks);
    }
    return std::nullopt;
}

int Apply(CommandSession& s) {
    const Invocation& inv = s.inv();
    const int dept = s.departmentIndex(inv.value(QStringLiteral("--dept")));
    if (dept < 0)
        return kExitFailed;
    // The date and the number of weeks were tested in CheckTemplate, so they are converted here
    // without looking for errors.
    const TemplatePlan plan{inv.files[1], dept, WeekStartDate(inv.value(QStringLiteral("--start"))),
                            inv.value(QStringLiteral("--weeks")).toInt(),
                            Absolute(inv.value(QStringLiteral("-o")))};
    // A terminal cannot be asked: a file there already is kept unless the
    // command says to replace it.
    const Overwrite answer = inv.has(QStringLiteral("--replace")) ? Overwrite::Replace : Overwrite::Keep;
    // The same answer is given for each file asked about, whatever its path.
    const TemplateRun run = ApplyTemplate(s.ctx(), plan, [answer](const QString&) { return answer; });
    // Printed before the error is looked at, so a run that stopped with an error still reports the
    // weeks it holds.
    if (!run.weeks.empty())
        s.out() << TemplateRunSummary(run, s.ctx().t) << Qt::endl;
    if (run.error)
        return s.fail(run.error->message(u' '));
    return kExitOk;
}

int RunTemplate(CommandSession& s) {
    const Invocation& inv = s.inv();
    const QString action = inv.files[0];
    if (action == QLatin1String("apply"))
        return Apply(s);
    // The week is opened before the database, so an unreadable week file ends the save before the
    // database is touched.
    if (action == QLatin1String("save") && !s.openWeek(Absolute(inv.files[1])))
        return kExitFailed;
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(s.ctx());
    if (!db)
        return s.fail(db.error().message(u' '));
    Database& d = **db;
    // The list branch does not assign this, so its exit status rests on a default Status counting
    // as success.
    Status done;
    if (action == QLatin1String("save")) {
        const std::vector<TemplateShift> shifts = ShiftsOfWeek(s.ctx().t);
        // Whether a template of the same name may be replaced is left to SaveTemplate, which is
        // told if --replace was given.
        done = SaveTemplate(d, inv.files[2], shifts, inv.has(QStringLiteral("--replace")),
                            QDateTime::currentMSecsSinceEpoch());
        if (done)
            s.out() << "template " << inv.files[2].trimmed() << " saved with " << shifts.size() << " shifts"
                    << Qt::endl;
    } else if (action == QLatin1String("list")) {
        const Result<QStringList> names = TemplateNames(d);
        if (!names)
            return s.fail(names.error().message(u' '));
        for (const QString& name : *names)
            s.out() << name << '\n';
        // The names end in '\n' and may still be in the buffer; the other branches flush through
        // Qt::endl.
        s.out().flush();
    } else if (action == QLatin1String("rename")) {
        done = RenameTemplate(d, inv.files[1], inv.files[2]);
        if (done)
            s.out() << "template " << inv.files[1].trimmed() << " renamed " << inv.files[2].trimmed()
                    << Qt::endl;
    } else {
        // Reached by elimination: apply, save, list and rename have been handled, and
        // CheckTemplate lets no other word through but delete.
        done = DeleteTemplate(d, inv.files[1]);
        if (done)
            s.out() << "template " << inv.files[1].trimmed() << " deleted" << Qt::endl;
    }
    // Failures of save, rename and delete are reported here, which is why their branches print on
    // success alone.
    return done ? kExitOk : s.fail(done.error().message(u' '));
}

}  // namespace

// One word is required and two more may follow; the exact number for an action is settled in
// CheckTemplate. Because writes is set for the whole command, CommandSession::run takes the data
// lock for list too.
CommandSpec TemplateCommand() {
    return {.name = "template",
            .files = 1,
            .moreFiles = 2,
            .fileName = "save, list, apply, rename or delete",
            .options = {{"--dept", true}, {"--start", true}, {"--weeks", true}, {"-o", true}, {"--replace"}},
            .usage = {"template save WEEK.sch NAME [--replace]", "template list",
                      "template apply NAME --dept NAME --start MM/DD/YY --weeks N -o FOLDER [--replace]",
                      "template rename OLD NEW", "template delete NAME"},
            .help = {"named week templates: save keeps a week's shifts,",
                     "apply makes a week file for each of 1 to 52 weeks",
                     "from the Sunday --start, named by department and",
                     "date, keeping files there unless --replace"},
            .writes = true,
            .check = CheckTemplate,
            .run = RunTemplate};
}

}  // namespace qv
