/*
 * Turns the program's arguments into an Invocation and carries one out. ParseCommandLine reads
 * words and options against the global options and the table from Commands(), and answers with the
 * windows, a command, help, version or a refusal that says why. RunInvocation looks the command up
 * again by its name and hands it to its own entry or to a CommandSession. Parsing, the suggestion
 * for a mistyped word and the usage texts draw on the same table, so a row added there reaches
 * them all.
 */
#include "shell/command_line.h"

#include "program/arguments.h"
#include "program/clock.h"
#include "shell/builtin_commands.h"
#include "shell/command.h"
#include "shell/command_check.h"
#include "shell/command_import.h"
#include "shell/command_publish.h"
#include "shell/command_timeoff.h"

#include <QFileInfo>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace qv {

QString OneLine(const QString& text) {
    QString line = text;
    // The pair goes first: were a lone \r replaced before it, "\r\n" would leave a space and a
    // newline, and the loop below would put a colon after that space.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    for (qsizetype i = line.indexOf(u'\n'); i >= 0; i = line.indexOf(u'\n', i)) {
        // A line that already ends in a mark gets a space, any other a colon: "Failed.\nDisk full"
        // reads "Failed. Disk full", "Cannot write A\nDisk full" reads "Cannot write A: Disk
        // full". Testing i first keeps a newline at the very start from reading line[-1].
        const bool ended = i > 0 && QStringView(u".:!?").contains(line[i - 1]);
        line.replace(i, 1, ended ? QStringLiteral(" ") : QStringLiteral(": "));
    }
    return line;
}

// Built on the first call and unchanged after it, so pointers into it stay valid while the program
// runs. The order of the rows is the order in --help and in the list of known commands.
const std::vector<CommandSpec>& Commands() {
    // A command of its own file joins with its row here.
    static const std::vector<CommandSpec> commands = {
        ShowCommand(),  NewCommand(),   AutoscheduleCommand(), ExportCommand(),   ImportSpec(),
        PrintCommand(), PublishSpec(),  GraphCommand(),        TimeOffSpec(),     ArchiveSpec(),
        RestoreSpec(),  CheckCommand(), RulesCommand(),        TemplateCommand(), SalesCommand(),
    };
    return commands;
}

const CommandSpec* FindCommand(const QString& name, const std::vector<CommandSpec>& commands) {
    for (const CommandSpec& c : commands) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

namespace {

// The options of every command, and those that end the reading.
const std::vector<OptionSpec>& GlobalOptions() {
    static const std::vector<OptionSpec> global = {
        {.name = "--help", .ends = true},    {.name = "-h", .ends = true},
        {.name = "--version", .ends = true}, {.name = "--data", .takesValue = true},
        {.name = "--password-stdin"},
    };
    return global;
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
    // Row i holds the cost of turning the first i letters of x into each beginning of y. Three
    // rows are enough: the current one, last (i - 1) and before (i - 2), which the swap of
    // neighbours needs. For "shwo" and "show" the final cell finds o and w crossed and takes
    // before[2] + 1 = 0 + 1 = 1, where plain edits would cost 2.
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
const CommandSpec* ClosestCommand(const QString& word, const std::vector<CommandSpec>& commands) {
    const CommandSpec* closest = nullptr;
    // Starting at 3 lets through distances of 2 at most, and the half rule is stricter for short
    // names: "new" allows 1 edit (2 < 3) but not 2 (4 < 3), "print" allows 2 (4 < 5). On a tie the
    // earlier row stays.
    qsizetype best = 3;
    for (const CommandSpec& c : commands) {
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
std::optional<Invocation> UnknownCommand(const QString& word, const std::vector<CommandSpec>& commands) {
    // Nothing returned leaves the word to the caller as a file; a bare word passes only if it
    // exists, seen from the working directory.
    if (word.contains(u'.') || word.contains(u'/') || word.contains(u'\\') || QFileInfo::exists(word))
        return std::nullopt;
    if (const CommandSpec* meant = ClosestCommand(word, commands))
        return Refused(
            QStringLiteral("unknown command \"%1\"; did you mean %2?").arg(word, QLatin1String(meant->name)),
            meant);
    QStringList names;
    for (const CommandSpec& c : commands)
        names << QLatin1String(c.name);
    return Refused(QStringLiteral("unknown command \"%1\"; the commands are %2")
                       .arg(word, names.join(QStringLiteral(", "))));
}

// The checks every command's arguments go through: their count, the
// required options, then the command's own.
std::optional<QString> CommandProblem(const CommandSpec& command, const Invocation& inv) {
    // The count comes before the command's own check, which can then rely on it: print has files 1
    // and moreFiles 1, so one or two words pass and CheckPrint may read files[0].
    if (inv.files.size() < command.files || inv.files.size() > command.files + command.moreFiles) {
        return command.files == 0
                   ? QStringLiteral("%1 takes no file name").arg(inv.command)
                   : QStringLiteral("%1 needs %2").arg(inv.command, QLatin1String(command.fileName));
    }
    for (const OptionSpec& o : command.options) {
        if (o.required && !inv.has(QLatin1String(o.name)))
            return QStringLiteral("%1 needs %2").arg(inv.command, QLatin1String(o.name));
    }
    return command.check ? command.check(inv) : std::nullopt;
}

}  // namespace

Invocation ParseCommandLine(const QStringList& arguments) {
    return ParseCommandLine(arguments, Commands());
}

// Reads in one pass, with find and take sharing command: once take has recognized the first word,
// find knows that command's options too, so these have to come after its name. The outcomes are
// then tried in a fixed order: an ending option, a reading problem, no command, a command.
Invocation ParseCommandLine(const QStringList& arguments, const std::vector<CommandSpec>& commands) {
    const CommandSpec* command = nullptr;
    Arguments read;
    const auto find = [&](const QString& name) {
        const OptionSpec* global = FindOptionIn(GlobalOptions(), name);
        // A global option wins over a command's own of the same name. Before a command is known,
        // or with one that reads its own arguments, the global answer stands even when it is null.
        return global || !command || command->entry ? global : FindOptionIn(command->options, name);
    };
    // The first word may name a command; one that reads its own arguments
    // takes everything after its name.
    const auto take = [&](const QString& word, bool& stop) {
        if (command || !read.words.isEmpty())
            return true;
        // A command's name is taken out of the words (false), so files later holds what follows
        // it; another word is kept (true), and after that no later one is tried as a command.
        command = FindCommand(word, commands);
        stop = command && command->entry;
        return command == nullptr;
    };
    qsizetype last = 0;
    const std::optional<ArgumentProblem> problem = ReadArguments(arguments, read, find, take, &last);
    // Looked at before any problem, so "print --help" shows the help without asking for --pdf.
    if (!read.endedAt.isEmpty()) {
        Invocation ended;
        ended.kind =
            read.endedAt == QLatin1String("--version") ? Invocation::Kind::Version : Invocation::Kind::Help;
        return ended;
    }
    if (problem) {
        // "quorvant shwo --csv" is a mistyped command before a wrong option.
        if (problem->unknownOption && !command && !read.words.isEmpty()) {
            if (auto unknown = UnknownCommand(read.words.first(), commands))
                return *unknown;
        }
        return Refused(problem->message, command);
    }

    Invocation inv;
    inv.files = read.words;
    inv.options = read.options;
    // Moved out of the options because a run without a command refuses whatever is left in them:
    // --data is allowed there, --password-stdin is not.
    if (const auto data = inv.options.find(QStringLiteral("--data")); data != inv.options.end()) {
        inv.dataDir = Absolute(*data);
        inv.options.erase(data);
    }
    if (!command) {
        if (!inv.files.isEmpty()) {
            if (auto unknown = UnknownCommand(inv.files.first(), commands))
                return *unknown;
        }
        if (!inv.options.isEmpty())
            return Refused(QStringLiteral("unknown option %1").arg(inv.options.firstKey()));
        if (inv.files.size() > 1)
            return Refused(QStringLiteral("the windows open one week at a time"));
        return inv;
    }
    inv.kind = Invocation::Kind::Command;
    inv.command = QLatin1String(command->name);
    if (command->entry) {
        // last is where the reading stopped, so all after the name passes on as typed, and
        // CommandProblem is not asked about it.
        inv.arguments = arguments.mid(last);
        return inv;
    }
    if (const auto refused = CommandProblem(*command, inv))
        return Refused(*refused, command);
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
        // Each usage line is written when the next one comes, so the last can share its row with
        // the help. It is written only together with a help line, so a command needs at least one.
        for (const char* usage : c.usage) {
            if (!line.isEmpty())
                text += line + u'\n';
            line = QStringLiteral("  ") + QLatin1String(usage);
        }
        // A short usage takes the first line of its help beside it.
        for (const char* help : c.help) {
            // Up to 29 characters leave two spaces or more before the help: "  publish WEEK.sch -o
            // FOLDER" has 28 and is padded with three. A longer usage keeps a line to itself.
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
                      "Exit status: 0 done, 1 failed (the message says why), 2 wrong arguments,\n"
                      "3 for check when the week breaks a rule.\n");
}

bool DrawsOutput(const Invocation& invocation) {
    if (invocation.kind != Invocation::Kind::Command)
        return false;
    const CommandSpec* spec = FindCommand(invocation.command);
    return spec && spec->draws;
}

std::optional<QString> ReadPasswordFromTerminal(bool fromStdin) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (!fromStdin && !terminal)
        return std::nullopt;
    termios saved{};
    // Echo goes off whenever input is a terminal, even with --password-stdin, but only if the
    // present settings could be read, as they have to be put back afterwards.
    const bool hide = terminal && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (!fromStdin) {
        // Prompts go to stderr, which keeps them out of a command's redirected output.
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
    // c is an int so that EOF differs from every byte. The end of input also ends the line, so no
    // input at all gives an empty text, not nullopt.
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
    const CommandSpec* spec = FindCommand(invocation.command);
    if (!spec)
        return kExitUsage;
    // Made in this frame so that it outlasts the command, which uses it when the caller gave no
    // clock.
    SystemClock system;
    const CommandIo io{env, out, err, invocation.dataDir, readPassword, drawing, clock ? *clock : system};
    if (spec->entry)
        return spec->entry(invocation.arguments, io);
    return CommandSession(invocation, io).run(*spec);
}

}  // namespace qv
