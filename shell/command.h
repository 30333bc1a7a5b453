#pragma once

#include "program/arguments.h"
#include "shell/command_line.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QTextStream;

namespace qv {

class CommandSession;
struct Context;

// What a command run is given besides its arguments.
struct CommandIo {
    const QProcessEnvironment& env;
    QTextStream& out;
    QTextStream& err;
    QString dataDir;  // --data, absolute; empty for the settings file's
    const PasswordReader& readPassword;
    const CommandDrawing* drawing;
    Clock& clock;
};

// One command of `quorvant COMMAND ...`: its options, its check, its lines of
// the usage and of --help, and its run. The parser, the usage, --help and
// the run all read it, so a command is declared here once.
struct CommandSpec {
    const char* name;
    int files = 0;              // how many arguments that are no options it takes at least
    int moreFiles = 0;          // how many more it may take
    const char* fileName = "";  // what the first of them is, for "NAME needs ..."
    std::vector<OptionSpec> options;
    // Its lines of the usage, after "quorvant ", and what it does.
    std::vector<const char*> usage;
    std::vector<const char*> help;
    bool writes = false;  // holds the data folder's lock for its whole run
    bool draws = false;   // needs a CommandDrawing
    // Checks of its arguments beyond their count and the required options:
    // the reason they make no command, or nothing.
    std::optional<QString> (*check)(const Invocation& inv) = nullptr;
    // The run, in a session whose program is started and whose tables are
    // read: returns the exit status.
    int (*run)(CommandSession& session) = nullptr;
    // A command that reads its own arguments: everything after its name goes
    // to entry untouched, and nothing is started for it.
    int (*entry)(const QStringList& arguments, const CommandIo& io) = nullptr;
};

// A command that parses its own arguments, by its name, usage, help and
// entry function.
inline CommandSpec EntryCommand(const char* name, std::vector<const char*> usage,
                                std::vector<const char*> help,
                                int (*entry)(const QStringList& arguments, const CommandIo& io)) {
    return {.name = name, .usage = std::move(usage), .help = std::move(help), .entry = entry};
}

// Every command, in the order of --help.
const std::vector<CommandSpec>& Commands();
const CommandSpec* FindCommand(const QString& name, const std::vector<CommandSpec>& commands = Commands());
// ParseCommandLine over another list of commands.
Invocation ParseCommandLine(const QStringList& arguments, const std::vector<CommandSpec>& commands);

// A command's program state without windows, started as the windows start
// it; the prompts answer as a terminal user would (see command_session.cpp).
class CommandSession {
public:
    CommandSession(const Invocation& inv, const CommandIo& io);
    ~CommandSession();
    CommandSession(const CommandSession&) = delete;
    CommandSession& operator=(const CommandSession&) = delete;

    // Starts the program, checks the password, takes the lock for a command
    // that writes, reads the tables, then runs the command.
    int run(const CommandSpec& spec);

    const Invocation& inv() const { return inv_; }
    Context& ctx();
    QTextStream& out() { return io_.out; }
    QTextStream& err() { return io_.err; }
    const CommandDrawing* drawing() const { return io_.drawing; }

    // Says message on the error stream as one line; returns kExitFailed.
    int fail(const QString& message);
    // Opens the week as the windows do; false, said, when it did not open.
    bool openWeek(const QString& file);
    // Saves the open week, as itself or as target.
    int saveWeek(const QString& target);
    // For a command that draws: false, said, when this run cannot draw or
    // the week it names (its second argument) did not open.
    bool readyToDraw();
    // A message box with a warning or stop sign was shown.
    bool failed() const;
    // The department of that name, without regard to case; -1, said, when
    // there is none.
    int departmentIndex(const QString& name);

private:
    int checkPassword();

    struct State;
    const Invocation& inv_;
    CommandIo io_;
    std::unique_ptr<State> state_;
};

// An argument's file as an absolute path.
QString Absolute(const QString& path);

// "--seed needs a whole number of 0 or more" when --seed is given and is none.
std::optional<QString> SeedProblem(const Invocation& inv);

// A name a command's argument can take, and what it stands for.
struct Named {
    const char* name;
    int value;
};

template <size_t N>
std::optional<int> Lookup(const Named (&table)[N], const QString& name) {
    for (const Named& n : table) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    }
    return std::nullopt;
}

// The names of a table, for "--x knows a, b, c".
template <size_t N>
QString Names(const Named (&table)[N]) {
    QStringList names;
    for (const Named& n : table)
        names << QLatin1String(n.name);
    return names.join(QStringLiteral(", "));
}

}  // namespace qv
