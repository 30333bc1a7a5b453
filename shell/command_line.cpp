#include "shell/command_line.h"

#include "graphs/graph_data.h"
#include "graphs/graph_options.h"
#include "model/tables.h"
#include "program/clock.h"
#include "program/data_lock.h"
#include "program/database.h"
#include "program/headless.h"
#include "program/random_source.h"
#include "reports/employee_list.h"
#include "reports/printer.h"
#include "reports/printouts.h"
#include "reports/week_export.h"
#include "schedule/calc.h"
#include "schedule/file_commands.h"
#include "schedule/grid_window.h"
#include "schedule/schedule_info.h"
#include "schedule/week_build.h"
#include "schedule/week_optimize.h"
#include "schedule/week_time_off.h"
#include "settings/password.h"
#include "settings/password_tries.h"
#include "shell/command_timeoff.h"
#include "shell/data_folder.h"
#include "shell/startup.h"

#include <QDate>
#include <QFileInfo>
#include <QTextStream>
#include <QTimeZone>

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace qv {

namespace {

struct OptionSpec {
    const char* name;
    bool takesValue;
    bool required;
};

struct CommandSpec {
    const char* name;
    int files;  // how many arguments that are no options it takes at least
    const char* fileName;
    std::vector<OptionSpec> options;
    int moreFiles = 0;  // how many more it may take
    // Its lines of the usage, after "quorvant ", and what it does; both are
    // also the lines of --help.
    std::vector<const char*> usage;
    std::vector<const char*> help;
};

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"show",
         1,
         "WEEK.sch",
         {{"--csv", false, false}},
         0,
         {"show WEEK.sch [--csv]"},
         {"print the week's grid and payroll summary, then",
          "who works overtime and by how much it is over budget"}},
        {"new",
         0,
         "",
         {{"--dept", true, true},
          {"--start", true, true},
          {"-o", true, true},
          {"--auto", false, false},
          {"--seed", true, false}},
         0,
         {"new --dept NAME --start MM/DD/YY -o WEEK.sch [--auto] [--seed N]"},
         {"make a new week, filled automatically with --auto"}},
        {"autoschedule",
         1,
         "WEEK.sch",
         {{"-o", true, false}, {"--seed", true, false}, {"--optimize", false, false}},
         0,
         {"autoschedule WEEK.sch [-o OUT.sch] [--seed N] [--optimize]"},
         {"fill a saved week automatically again; with", "--optimize, fill as many heads as can be for the",
          "least pay, and say what is still short"}},
        {"export",
         1,
         "WEEK.sch",
         {{"--csv", true, false}, {"--ics", true, false}},
         0,
         {"export WEEK.sch [--csv OUT.csv] [--ics FOLDER]"},
         {"the grid as CSV; each employee's shifts as iCalendar"}},
        {"print",
         1,
         "schedule|report WEEK.sch, or employees",
         {{"--pdf", true, true},
          {"--dept", true, false},
          {"--all", false, false},
          {"--fields", true, false},
          {"--archived", false, false}},
         1,
         {"print schedule|report WEEK.sch --pdf OUT.pdf",
          "print employees [--dept NAME|--all] [--fields LIST] [--archived] --pdf OUT.pdf"},
         {"the printouts, into a PDF file; LIST is made of",
          "ssn,address,city,state,zip,phone,birth,hire,wage,",
          "id,type,paytype,department (all when not given)"}},
        {"graph",
         1,
         "a graph kind",
         {{"--type", true, false},
          {"--wmf", true, false},
          {"--bmp", true, false},
          {"--png", true, false},
          {"--pdf", true, false}},
         1,
         {"graph KIND [WEEK.sch] [--type TYPE] --wmf|--bmp|--png|--pdf OUT"},
         {"KIND: budgets, departments (no week needed), hours,", "pay, coverage, requirements, reqcoverage;",
          "TYPE: pie, pie3d, bar (the default), bar3d, line, area"}},
        {"timeoff",
         1,
         "add, list or remove",
         {{"--from", true, false}, {"--to", true, false}, {"--kind", true, false}, {"--note", true, false}},
         1,
         {"timeoff add ID --from MM/DD/YY --to MM/DD/YY [--kind KIND] [--note TEXT]", "timeoff list [ID]",
          "timeoff remove N"},
         {"an employee's dated time off, which new and filled",
          "weeks keep free; KIND: vacation (the default),",
          "sick, personal, other; N as timeoff list shows it"}},
        {"archive", 1, "ID", {}, 0, {"archive ID"}, {"leave a leaver out of new weeks and lists"}},
        {"restore", 1, "ID", {}, 0, {"restore ID"}, {"take an archived employee back"}},
    };
    return commands;
}

const CommandSpec* FindCommand(const QString& name) {
    for (const CommandSpec& c : Commands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

const OptionSpec* FindOption(const CommandSpec* command, const QString& name) {
    static const std::vector<OptionSpec> global = {{"--data", true, false},
                                                   {"--password-stdin", false, false}};
    for (const OptionSpec& o : global) {
        if (name == QLatin1String(o.name))
            return &o;
    }
    if (command) {
        for (const OptionSpec& o : command->options) {
            if (name == QLatin1String(o.name))
                return &o;
        }
    }
    return nullptr;
}

struct Named {
    const char* name;
    int value;
};

// The graphs by the names of the Graphs menu; the first two need no week.
constexpr Named kGraphKinds[] = {{"budgets", GraphKind::DeptBudgets},
                                 {"departments", GraphKind::DeptEmployees},
                                 {"hours", GraphKind::EmpHours},
                                 {"pay", GraphKind::EmpPay},
                                 {"coverage", GraphKind::ShiftCoverage},
                                 {"requirements", GraphKind::ShiftRequirements},
                                 {"reqcoverage", GraphKind::ShiftReqVsCoverage}};
constexpr Named kChartTypes[] = {{"pie", ChartType::Pie2D}, {"pie3d", ChartType::Pie3D},
                                 {"bar", ChartType::Bar2D}, {"bar3d", ChartType::Bar3D},
                                 {"line", ChartType::Line}, {"area", ChartType::Area}};
// The employee list's details, in the order of its check boxes.
constexpr Named kListFields[] = {
    {"ssn", ListCheck::SocialSecurity},   {"address", ListCheck::Address},   {"city", ListCheck::City},
    {"state", ListCheck::State},          {"zip", ListCheck::Zip},           {"phone", ListCheck::Phone},
    {"birth", ListCheck::BirthDate},      {"hire", ListCheck::HireDate},     {"wage", ListCheck::Wage},
    {"id", ListCheck::IdNumber},          {"type", ListCheck::EmployeeType}, {"paytype", ListCheck::PayType},
    {"department", ListCheck::Department}};

template <size_t N>
std::optional<int> Lookup(const Named (&table)[N], const QString& name) {
    for (const Named& n : table) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    }
    return std::nullopt;
}

template <size_t N>
QString Names(const Named (&table)[N]) {
    QStringList names;
    for (const Named& n : table)
        names << QLatin1String(n.name);
    return names.join(QStringLiteral(", "));
}

// The graph output asked for: format and file.
std::optional<std::pair<QString, QString>> GraphOutput(const Invocation& inv) {
    for (const char* format : {"wmf", "bmp", "png", "pdf"}) {
        const QString option = QStringLiteral("--") + QLatin1String(format);
        if (inv.has(option))
            return std::pair{QLatin1String(format), inv.value(option)};
    }
    return std::nullopt;
}

// Arguments that make no command; the usage shown with the reason is that of
// command when there is one.
Invocation Refused(const QString& why, const CommandSpec* command = nullptr) {
    Invocation usage;
    usage.kind = Invocation::Kind::Usage;
    usage.error = why;
    if (command)
        usage.command = QLatin1String(command->name);
    return usage;
}

// The number of single-letter edits, a swap of two neighbours counting as
// one, that turn a into b, without regard to case.
qsizetype EditDistance(const QString& a, const QString& b) {
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    const qsizetype n = y.size();
    std::vector<qsizetype> before(n + 1);
    std::vector<qsizetype> last(n + 1);
    std::vector<qsizetype> row(n + 1);
    for (qsizetype j = 0; j <= n; ++j)
        last[j] = j;
    for (qsizetype i = 1; i <= x.size(); ++i) {
        row[0] = i;
        for (qsizetype j = 1; j <= n; ++j) {
            const qsizetype same = x[i - 1] == y[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + same});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[n];
}

// The command a mistyped word was most likely meant to be: one or two edits
// away, and fewer than half of the command's letters.
const CommandSpec* ClosestCommand(const QString& word) {
    const CommandSpec* closest = nullptr;
    qsizetype best = 3;
    for (const CommandSpec& c : Commands()) {
        const QString name = QLatin1String(c.name);
        const qsizetype d = EditDistance(word, name);
        if (d < best && 2 * d < name.size()) {
            best = d;
            closest = &c;
        }
    }
    return closest;
}

// A first word that is no command is a week for the windows only when it
// names a file, or looks like a file's name (one that is missing is then
// the windows' to report); a bare word is a mistyped command.
std::optional<Invocation> UnknownCommand(const QString& word) {
    if (word.contains(u'.') || word.contains(u'/') || word.contains(u'\\') || QFileInfo::exists(word))
        return std::nullopt;
    if (const CommandSpec* meant = ClosestCommand(word))
        return Refused(
            QStringLiteral("unknown command \"%1\"; did you mean %2?").arg(word, QLatin1String(meant->name)),
            meant);
    QStringList names;
    for (const CommandSpec& c : Commands())
        names << QLatin1String(c.name);
    return Refused(QStringLiteral("unknown command \"%1\"; the commands are %2")
                       .arg(word, names.join(QStringLiteral(", "))));
}

// A message of several lines as one line of the terminal; an error's what
// and reason, which a window shows on two lines, read "Cannot write FILE:
// reason".
QString OneLine(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    for (qsizetype i = line.indexOf(u'\n'); i >= 0; i = line.indexOf(u'\n', i)) {
        const bool ended = i > 0 && QStringView(u".:!?").contains(line[i - 1]);
        line.replace(i, 1, ended ? QStringLiteral(" ") : QStringLiteral(": "));
    }
    return line;
}

// Questions are answered as the command asked (clear the week, replace the
// output file); a message with a warning or stop sign is the command's
// failure, others are notes. Save dialogs answer with the output file.
class TerminalPrompts final : public Prompts {
public:
    explicit TerminalPrompts(QTextStream& err) : err_(err) {}

    int messageBox(const QString& text, int style, const QString&) override {
        const int buttons = Msg::Buttons(style);
        if (buttons == Msg::YesNo || buttons == Msg::YesNoCancel)
            return Msg::IdYes;
        if (buttons == Msg::OkCancel)
            return Msg::IdOk;
        const int icon = Msg::Icon(style);
        if (icon == Msg::Exclamation || icon == Msg::Stop)
            failed_ = true;
        err_ << "quorvant: " << OneLine(text) << Qt::endl;
        return Msg::IdOk;
    }
    std::optional<QString> openFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogOptions&) override {
        if (saveTarget_.isEmpty())
            return std::nullopt;
        return saveTarget_;
    }
    std::optional<int> printDialog() override { return std::nullopt; }

    void setSaveTarget(const QString& path) { saveTarget_ = path; }
    bool failed() const { return failed_; }

private:
    QTextStream& err_;
    QString saveTarget_;
    bool failed_ = false;
};

QString OneLine(const Error& error) {
    return OneLine(error.message());
}

QString Absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// One run of a command: the program state without windows, started as the
// windows start it.
class CommandRun {
public:
    CommandRun(const Invocation& inv, const QProcessEnvironment& env, QTextStream& out, QTextStream& err,
               const PasswordReader& readPassword, const CommandDrawing* drawing, Clock& clock)
        : inv_(inv),
          out_(out),
          err_(err),
          readPassword_(readPassword),
          drawing_(drawing),
          clock_(clock),
          prompts_(err) {
        if (inv.has(QStringLiteral("--seed")))
            seeded_ = std::make_unique<SeededRandom>(inv.value(QStringLiteral("--seed")).toULongLong());
        app_ = std::make_unique<Headless>(env, &prompts_, seeded_.get());
    }

    int run() {
        Context& ctx = app_->ctx;
        if (!StartProgram(ctx, inv_.dataDir))
            return kExitFailed;
        if (const QString note = TightenDataFolder(QFileInfo(ctx.t.CfgFile).absolutePath()); !note.isEmpty())
            err_ << "quorvant: " << note << Qt::endl;
        if (PasswordProtected(ctx)) {
            if (const int refused = checkPassword(); refused != kExitOk)
                return refused;
        }
        // A command that writes holds the lock from its first read to its
        // last write, so that it works from the files as they are and
        // another program's change cannot fall between the two.
        std::optional<DataLockHold> hold;
        if (writes()) {
            hold.emplace(ctx.lock, ctx.t);
            if (!*hold)
                return fail(OneLine(hold->status().error()));
        }
        if (const Status loaded = LoadStartupTables(ctx); !loaded)
            return fail(loaded.error().message());
        ScheduleWindowLoad(ctx);
        const QString& c = inv_.command;
        if (c == QLatin1String("new"))
            return newWeek();
        if (c == QLatin1String("print") || c == QLatin1String("graph"))
            return draw();
        if (c == QLatin1String("timeoff") || c == QLatin1String("archive") || c == QLatin1String("restore"))
            return dataCommand();
        if (!openWeek(inv_.files.value(0)))
            return kExitFailed;
        if (c == QLatin1String("show")) {
            if (inv_.has(QStringLiteral("--csv"))) {
                out_ << WeekAsCsv(ctx.t, ctx.grid);
                return kExitOk;
            }
            // What the window marks beside the figures, in words after them.
            out_ << WeekAsText(ctx.grid);
            for (const QString& warning : WeekWarnings(ctx.t, ctx.regional))
                out_ << warning << '\n';
            return kExitOk;
        }
        if (c == QLatin1String("autoschedule")) {
            if (inv_.has(QStringLiteral("--optimize"))) {
                QString summary;
                if (OptimizeSchedule(ctx, &summary) == OptimizeEnd::Done)
                    out_ << summary << Qt::endl;
            } else {
                AutoSchedule(ctx);
            }
            return saveWeek(inv_.value(QStringLiteral("-o")));
        }
        return exportWeek();
    }

private:
    bool writes() const {
        return inv_.command == QLatin1String("new") || inv_.command == QLatin1String("autoschedule");
    }

    int dataCommand() {
        QStringList arguments = inv_.files;
        for (const char* o : {"--from", "--to", "--kind", "--note"}) {
            if (inv_.has(QLatin1String(o)))
                arguments << QLatin1String(o) << inv_.value(QLatin1String(o));
        }
        if (inv_.command == QLatin1String("timeoff"))
            return RunTimeOffCommand(app_->ctx, arguments, out_, err_);
        return RunArchiveCommand(app_->ctx, inv_.command == QLatin1String("archive"), arguments, out_, err_);
    }

    int fail(const QString& message) {
        err_ << "quorvant: " << OneLine(message) << Qt::endl;
        return kExitFailed;
    }

    // The same check as the windows' start-up prompt, one try, after the
    // wait that wrong passwords of earlier runs put before it.
    int checkPassword() {
        std::optional<QString> text = readPassword_(inv_.has(QStringLiteral("--password-stdin")));
        if (!text)
            return fail(
                QStringLiteral("the program is password protected: give the password on the terminal "
                               "or through --password-stdin"));
        PasswordTries tries(DatabaseFile(app_->ctx), clock_);
        if (const auto& problem = tries.problem())
            err_ << "quorvant: " << OneLine(problem->message()) << Qt::endl;
        const Result<bool> right = tries.waitAndTry(app_->t, *text, [this](qint64 ms) {
            err_ << "quorvant: after wrong passwords, this try waits " << (ms + 999) / 1000 << " s"
                 << Qt::endl;
        });
        text->fill(u'\0');
        if (!right)
            return fail(right.error().message());
        return right.value() ? kExitOk : fail(kIncorrectPassword);
    }

    bool openWeek(const QString& file) {
        const QFileInfo info(file);
        if (!info.isFile()) {
            fail(QStringLiteral("%1: no such file").arg(file));
            return false;
        }
        if (!info.isReadable()) {
            fail(QStringLiteral("%1: permission denied").arg(file));
            return false;
        }
        OpenSchedule(app_->ctx, info.absoluteFilePath());
        return app_->t.WeekOpen && !prompts_.failed();
    }

    int newWeek() {
        Context& ctx = app_->ctx;
        ScheduleInfo info(ctx, QDate::currentDate());
        const QString dept = inv_.value(QStringLiteral("--dept"));
        int index = -1;
        for (qsizetype i = 0; i < info.departments().size() && index < 0; ++i) {
            if (info.departments()[i].compare(dept.trimmed(), Qt::CaseInsensitive) == 0)
                index = static_cast<int>(i);
        }
        if (index < 0)
            return fail(QStringLiteral("No department is named \"%1\"; the departments are: %2")
                            .arg(dept, info.departments().join(QStringLiteral(", "))));
        info.selectDepartment(index);
        const QStringList date = inv_.value(QStringLiteral("--start")).split(u'/');
        for (int f : {ScheduleInfo::Month, ScheduleInfo::Day, ScheduleInfo::Year})
            info.setText(f, date.value(f).trimmed());
        if (const auto problem = info.accept())
            return fail(problem->message);
        if (prompts_.failed())
            return kExitFailed;
        if (inv_.has(QStringLiteral("--auto")))
            AutoSchedule(ctx);
        return saveWeek(inv_.value(QStringLiteral("-o")));
    }

    int saveWeek(const QString& target) {
        Context& ctx = app_->ctx;
        bool saved = false;
        if (target.isEmpty()) {
            saved = SaveSchedule(ctx);
        } else {
            prompts_.setSaveTarget(Absolute(target));
            saved = SaveScheduleAs(ctx);
        }
        return saved && !prompts_.failed() ? kExitOk : kExitFailed;
    }

    int draw() {
        if (!drawing_ || !drawing_->pdfPrinter || !drawing_->saveGraph)
            return fail(QStringLiteral("%1 cannot draw in this run").arg(inv_.command));
        Context& ctx = app_->ctx;
        if (inv_.files.size() == 2 && !openWeek(inv_.files[1]))
            return kExitFailed;
        if (inv_.command == QLatin1String("graph")) {
            const int kind = *Lookup(kGraphKinds, inv_.files[0]);
            const int type = inv_.has(QStringLiteral("--type"))
                                 ? *Lookup(kChartTypes, inv_.value(QStringLiteral("--type")))
                                 : ChartType::Bar2D;
            const auto [format, file] = *GraphOutput(inv_);
            const Status saved = drawing_->saveGraph(ctx.t, ctx.regional, kind, type, format, Absolute(file));
            return saved ? kExitOk : fail(saved.error().message());
        }
        const std::unique_ptr<Printer> printer =
            drawing_->pdfPrinter(Absolute(inv_.value(QStringLiteral("--pdf"))));
        const QString& what = inv_.files[0];
        if (what == QLatin1String("schedule")) {
            PrintSchedule(ctx, *printer);
        } else if (what == QLatin1String("report")) {
            PrintWeeklyReport(ctx, *printer);
        } else {
            if (const Status archived = LoadArchivedEmployees(ctx); !archived)
                err_ << "quorvant: " << OneLine(archived.error()) << Qt::endl;
            const std::vector<EmployeeListRow> rows =
                EmployeeListRows(ctx.t, inv_.has(QStringLiteral("--archived")));
            std::vector<bool> selected(rows.size(), true);
            if (inv_.has(QStringLiteral("--dept"))) {
                const int dept = DepartmentIndex(inv_.value(QStringLiteral("--dept")));
                if (dept < 0)
                    return kExitFailed;
                selected = DepartmentSelection(ctx.t, rows, dept);
            }
            ListChecks checks{};
            if (inv_.has(QStringLiteral("--fields"))) {
                for (const QString& f :
                     inv_.value(QStringLiteral("--fields")).split(u',', Qt::SkipEmptyParts))
                    checks[static_cast<size_t>(*Lookup(kListFields, f.trimmed()))] = true;
            } else {
                checks.fill(true);
            }
            if (!PrintEmployeeList(ctx, *printer, rows, selected, checks))
                return kExitFailed;
        }
        return prompts_.failed() ? kExitFailed : kExitOk;
    }

    // The department of that name, without regard to case; -1, said, when
    // there is none.
    int DepartmentIndex(const QString& name) {
        const Tables& t = app_->t;
        const auto n = std::min(static_cast<size_t>(std::max(t.DeptCount, 0)), t.DeptNames.size());
        QStringList names;
        for (size_t i = 0; i < n; ++i) {
            if (t.DeptNames[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
            names << t.DeptNames[i];
        }
        fail(QStringLiteral("No department is named \"%1\"; the departments are: %2")
                 .arg(name, names.join(QStringLiteral(", "))));
        return -1;
    }

    int exportWeek() {
        const Context& ctx = app_->ctx;
        if (inv_.has(QStringLiteral("--csv"))) {
            const QString file = Absolute(inv_.value(QStringLiteral("--csv")));
            const Result<int> written = WriteWeekCsv(ctx.t, ctx.grid, file);
            if (!written)
                return fail(written.error().message());
            out_ << CsvExportedText(*written, file) << Qt::endl;
        }
        if (inv_.has(QStringLiteral("--ics"))) {
            const auto written = WriteWeekCalendars(ctx.t, Absolute(inv_.value(QStringLiteral("--ics"))),
                                                    QString::fromUtf8(QTimeZone::systemTimeZoneId()));
            if (!written)
                return fail(written.error().message());
        }
        return kExitOk;
    }

    const Invocation& inv_;
    QTextStream& out_;
    QTextStream& err_;
    const PasswordReader& readPassword_;
    const CommandDrawing* drawing_;
    Clock& clock_;
    TerminalPrompts prompts_;
    std::unique_ptr<SeededRandom> seeded_;
    std::unique_ptr<Headless> app_;
};

}  // namespace

Invocation ParseCommandLine(const QStringList& arguments) {
    Invocation inv;
    const CommandSpec* command = nullptr;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            Invocation help;
            help.kind = Invocation::Kind::Help;
            return help;
        }
        if (arg == QLatin1String("--version")) {
            Invocation version;
            version.kind = Invocation::Kind::Version;
            return version;
        }
        if (arg.startsWith(u'-') && arg.size() > 1) {
            const qsizetype eq = arg.indexOf(u'=');
            const QString name = eq > 0 ? arg.left(eq) : arg;
            const OptionSpec* option = FindOption(command, name);
            if (!option) {
                // "quorvant shwo --csv" is a mistyped command before a wrong option.
                if (!command && !inv.files.isEmpty()) {
                    if (auto unknown = UnknownCommand(inv.files.first()))
                        return *unknown;
                }
                return Refused(QStringLiteral("unknown option %1").arg(name), command);
            }
            QString value;
            if (option->takesValue) {
                if (eq > 0) {
                    value = arg.mid(eq + 1);
                } else if (i + 1 < arguments.size()) {
                    value = arguments[++i];
                } else {
                    return Refused(QStringLiteral("%1 needs a value").arg(name), command);
                }
                if (value.isEmpty())
                    return Refused(QStringLiteral("%1 needs a value").arg(name), command);
            } else if (eq > 0) {
                return Refused(QStringLiteral("%1 takes no value").arg(name), command);
            }
            if (name == QLatin1String("--data"))
                inv.dataDir = Absolute(value);
            else
                inv.options.insert(name, value);
            continue;
        }
        if (!command && inv.files.isEmpty()) {
            command = FindCommand(arg);
            if (command) {
                inv.kind = Invocation::Kind::Command;
                inv.command = arg;
                continue;
            }
        }
        inv.files << arg;
    }

    if (!command) {
        if (!inv.files.isEmpty()) {
            if (auto unknown = UnknownCommand(inv.files.first()))
                return *unknown;
        }
        if (!inv.options.isEmpty())
            return Refused(QStringLiteral("unknown option %1").arg(inv.options.firstKey()));
        if (inv.files.size() > 1)
            return Refused(QStringLiteral("the windows open one week at a time"));
        return inv;
    }
    if (inv.files.size() < command->files || inv.files.size() > command->files + command->moreFiles) {
        return command->files == 0
                   ? Refused(QStringLiteral("%1 takes no file name").arg(inv.command), command)
                   : Refused(QStringLiteral("%1 needs %2").arg(inv.command, QLatin1String(command->fileName)),
                             command);
    }
    for (const OptionSpec& o : command->options) {
        if (o.required && !inv.has(QLatin1String(o.name)))
            return Refused(QStringLiteral("%1 needs %2").arg(inv.command, QLatin1String(o.name)), command);
    }
    if (inv.has(QStringLiteral("--seed"))) {
        bool ok = false;
        inv.value(QStringLiteral("--seed")).toULongLong(&ok);
        if (!ok)
            return Refused(QStringLiteral("--seed needs a whole number of 0 or more"), command);
    }
    if (inv.has(QStringLiteral("--start")) && inv.value(QStringLiteral("--start")).split(u'/').size() != 3)
        return Refused(QStringLiteral("--start needs a date as MM/DD/YY"), command);
    if (inv.command == QLatin1String("export") && !inv.has(QStringLiteral("--csv")) &&
        !inv.has(QStringLiteral("--ics")))
        return Refused(QStringLiteral("export needs --csv OUT.csv or --ics FOLDER"), command);
    if (inv.command == QLatin1String("print")) {
        const QString what = inv.files[0];
        const bool week = what == QLatin1String("schedule") || what == QLatin1String("report");
        if (!week && what != QLatin1String("employees"))
            return Refused(QStringLiteral("print needs schedule, report or employees"), command);
        if (week && inv.files.size() != 2)
            return Refused(QStringLiteral("print %1 needs WEEK.sch").arg(what), command);
        if (!week && inv.files.size() != 1)
            return Refused(QStringLiteral("print employees takes no week"), command);
        if (week && (inv.has(QStringLiteral("--dept")) || inv.has(QStringLiteral("--all")) ||
                     inv.has(QStringLiteral("--fields")) || inv.has(QStringLiteral("--archived"))))
            return Refused(QStringLiteral("--dept, --all, --fields and --archived are for print employees"),
                           command);
        if (inv.has(QStringLiteral("--dept")) && inv.has(QStringLiteral("--all")))
            return Refused(QStringLiteral("print employees takes --dept or --all, not both"), command);
        if (inv.has(QStringLiteral("--fields"))) {
            for (const QString& f : inv.value(QStringLiteral("--fields")).split(u',', Qt::SkipEmptyParts)) {
                if (!Lookup(kListFields, f.trimmed()))
                    return Refused(QStringLiteral("--fields knows %1").arg(Names(kListFields)), command);
            }
        }
    }
    if (inv.command == QLatin1String("graph")) {
        const auto kind = Lookup(kGraphKinds, inv.files[0]);
        if (!kind)
            return Refused(QStringLiteral("graph knows %1").arg(Names(kGraphKinds)), command);
        if (*kind >= GraphKind::EmpHours && inv.files.size() != 2)
            return Refused(QStringLiteral("graph %1 needs WEEK.sch").arg(inv.files[0]), command);
        if (inv.has(QStringLiteral("--type")) && !Lookup(kChartTypes, inv.value(QStringLiteral("--type"))))
            return Refused(QStringLiteral("--type knows %1").arg(Names(kChartTypes)), command);
        int outputs = 0;
        for (const char* o : {"--wmf", "--bmp", "--png", "--pdf"})
            outputs += inv.has(QLatin1String(o)) ? 1 : 0;
        if (outputs != 1)
            return Refused(QStringLiteral("graph needs one of --wmf, --bmp, --png or --pdf and a file"),
                           command);
    }
    return inv;
}

namespace {

constexpr qsizetype kHelpColumn = 31;

QString Synopsis() {
    return QStringLiteral(
        "Usage: quorvant [--data FOLDER] [WEEK.sch]\n"
        "       quorvant [--data FOLDER] COMMAND ...\n");
}

// What a refused invocation shows below its reason: the usage of the command
// it was for, else the program's two lines; --help has the rest.
QString ShortUsage(const QString& command) {
    const CommandSpec* spec = FindCommand(command);
    if (!spec)
        return Synopsis() + QStringLiteral("quorvant --help lists the commands and options.\n");
    QString text;
    for (const char* line : spec->usage)
        text += (text.isEmpty() ? QStringLiteral("Usage: quorvant ") : QStringLiteral("       quorvant ")) +
                QLatin1String(line) + u'\n';
    return text;
}

}  // namespace

QString UsageText() {
    QString text = Synopsis() + QStringLiteral(
                                    "\n"
                                    "Without a command, the windows start (with WEEK.sch open when given).\n"
                                    "\n"
                                    "Commands:\n");
    for (const CommandSpec& c : Commands()) {
        QString line;
        for (const char* usage : c.usage) {
            if (!line.isEmpty())
                text += line + u'\n';
            line = QStringLiteral("  ") + QLatin1String(usage);
        }
        // A short usage takes the first line of its help beside it.
        for (const char* help : c.help) {
            if (line.size() >= kHelpColumn - 1) {
                text += line + u'\n';
                line.clear();
            }
            text += line.leftJustified(kHelpColumn) + QLatin1String(help) + u'\n';
            line.clear();
        }
    }
    return text + QStringLiteral(
                      "\n"
                      "Options:\n"
                      "  --data FOLDER   use this data folder instead of the settings file's\n"
                      "  --seed N        repeatable automatic scheduling\n"
                      "  --password-stdin  read the password of a protected program from standard input\n"
                      "  -h, --help      show this text\n"
                      "  --version       show the program's version\n"
                      "\n"
                      "Exit status: 0 done, 1 failed (the message says why), 2 wrong arguments.\n");
}

bool DrawsOutput(const Invocation& invocation) {
    return invocation.kind == Invocation::Kind::Command &&
           (invocation.command == QLatin1String("print") || invocation.command == QLatin1String("graph"));
}

std::optional<QString> ReadPasswordFromTerminal(bool fromStdin) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (!fromStdin && !terminal)
        return std::nullopt;
    termios saved{};
    const bool hide = terminal && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (!fromStdin) {
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
    }
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    if (hide) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString text = QString::fromLocal8Bit(line);
    std::fill(line.begin(), line.end(), '\0');
    return text;
}

int RunInvocation(const Invocation& invocation, const QProcessEnvironment& env, QTextStream& out,
                  QTextStream& err, const PasswordReader& readPassword, const CommandDrawing* drawing,
                  Clock* clock) {
    switch (invocation.kind) {
        case Invocation::Kind::Help:
            out << UsageText();
            return kExitOk;
        case Invocation::Kind::Version:
            out << "quorvant " << QUORVANT_VERSION << Qt::endl;
            return kExitOk;
        case Invocation::Kind::Usage:
            err << "quorvant: " << invocation.error << '\n' << ShortUsage(invocation.command);
            return kExitUsage;
        case Invocation::Kind::Windows:
            return kExitUsage;  // main starts the windows itself
        case Invocation::Kind::Command:
            break;
    }
    SystemClock system;
    return CommandRun(invocation, env, out, err, readPassword, drawing, clock ? *clock : system).run();
}

}  // namespace qv
