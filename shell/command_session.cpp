/*
 * Runs one command in a program without windows, from start-up to exit status, and gives commands
 * their shared helpers. The session's State owns the headless program together with the prompts
 * that answer its dialogs. run starts the program, checks the password, takes the data lock for a
 * writing command, loads the tables and then calls the command, in that order. Code written for
 * dialogs reports trouble through a message box, so TerminalPrompts remembers such a message, and
 * openWeek and saveWeek consult it besides their own results.
 */
#include "shell/command.h"

#include "model/tables.h"
#include "program/clock.h"
#include "program/data_lock.h"
#include "program/database.h"
#include "program/headless.h"
#include "program/random_source.h"
#include "schedule/file_commands.h"
#include "schedule/grid_window.h"
#include "settings/password.h"
#include "settings/password_tries.h"
#include "shell/data_folder.h"
#include "shell/startup.h"

#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <optional>

namespace qv {

namespace {

// Questions are answered as the command asked (clear the week, replace the
// output file); a message with a warning or stop sign is the command's
// failure, others are notes. Save dialogs answer with the output file.
class TerminalPrompts final : public Prompts {
public:
    explicit TerminalPrompts(QTextStream& err) : err_(err) {}

    // The buttons are looked at before the icon, so a question is answered without being printed
    // and does not count as a failure, even if it carries a warning sign.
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
        // Without a target there is no file to answer with, and the dialog returns no choice.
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
    // Nothing sets this back, so one failure message counts against every later openWeek and
    // saveWeek of the session.
    bool failed_ = false;
};

}  // namespace

struct CommandSession::State {
    explicit State(const Invocation& inv, const CommandIo& io) : prompts(io.err) {
        // Without --seed the pointer stays null and is handed on as null. Text that is not a
        // number would become 0 here; SeedProblem is the check that tells the two apart.
        if (inv.has(QStringLiteral("--seed")))
            seeded = std::make_unique<SeededRandom>(inv.value(QStringLiteral("--seed")).toULongLong());
        app = std::make_unique<Headless>(io.env, &prompts, seeded.get());
    }

    // The order of these members matters: app is given pointers to the other two, and as the last
    // member it is destroyed first.
    TerminalPrompts prompts;
    std::unique_ptr<SeededRandom> seeded;
    std::unique_ptr<Headless> app;
};

CommandSession::CommandSession(const Invocation& inv, const CommandIo& io)
    : inv_(inv), io_(io), state_(std::make_unique<State>(inv, io)) {}

// Defined here because State is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
CommandSession::~CommandSession() = default;

Context& CommandSession::ctx() {
    return state_->app->ctx;
}

int CommandSession::run(const CommandSpec& spec) {
    Context& ctx = this->ctx();
    if (!StartProgram(ctx, inv_.dataDir))
        return kExitFailed;
    // A note about the folder is printed, but the command goes on.
    if (const QString note = TightenDataFolder(QFileInfo(ctx.t.CfgFile).absolutePath()); !note.isEmpty())
        io_.err << "quorvant: " << note << Qt::endl;
    if (PasswordProtected(ctx)) {
        // Comes before the lock and the table load, so a refused password ends the run without
        // either.
        if (const int refused = checkPassword(); refused != kExitOk)
            return refused;
    }
    // A command that writes holds the lock from its first read to its last
    // write, so that it works from the files as they are and another
    // program's change cannot fall between the two.
    std::optional<DataLockHold> hold;
    if (spec.writes) {
        hold.emplace(ctx.lock, ctx.t);
        // hold has a value as soon as emplace returns; *hold is what tells whether the lock was
        // obtained.
        if (!*hold)
            return fail(hold->status().error().message());
    }
    if (const Status loaded = LoadStartupTables(ctx); !loaded)
        return fail(loaded.error().message());
    ScheduleWindowLoad(ctx);
    // The command finishes before hold is destroyed, so the lock covers all of its work.
    return spec.run(*this);
}

// Returns the status as well, so that a caller can print and leave in one statement.
int CommandSession::fail(const QString& message) {
    io_.err << "quorvant: " << OneLine(message) << Qt::endl;
    return kExitFailed;
}

bool CommandSession::failed() const {
    return state_->prompts.failed();
}

// The same check as the windows' start-up prompt, one try, after the wait
// that wrong passwords of earlier runs put before it.
int CommandSession::checkPassword() {
    std::optional<QString> text = io_.readPassword(inv_.has(QStringLiteral("--password-stdin")));
    if (!text)
        return fail(
            QStringLiteral("the program is password protected: give the password on the terminal "
                           "or through --password-stdin"));
    PasswordTries tries(DatabaseFile(ctx()), io_.clock);
    if (const auto& problem = tries.problem())
        io_.err << "quorvant: " << OneLine(problem->message()) << Qt::endl;
    // The wait is shown in whole seconds, rounded up: 1500 ms gives (1500 + 999) / 1000 = 2, and
    // 2000 ms gives 2.
    const Result<bool> right = tries.waitAndTry(ctx().t, *text, [this](qint64 ms) {
        io_.err << "quorvant: after wrong passwords, this try waits " << (ms + 999) / 1000 << " s"
                << Qt::endl;
    });
    // Overwrites the password text before the result is looked at, so each way out below has it
    // done.
    text->fill(u'\0');
    if (!right)
        return fail(right.error().message());
    return right.value() ? kExitOk : fail(kIncorrectPassword);
}

bool CommandSession::openWeek(const QString& file) {
    const QFileInfo info(file);
    // A folder is not a file either and gets the same message.
    if (!info.isFile()) {
        fail(QStringLiteral("%1: no such file").arg(file));
        return false;
    }
    if (!info.isReadable()) {
        fail(QStringLiteral("%1: permission denied").arg(file));
        return false;
    }
    OpenSchedule(ctx(), info.absoluteFilePath());
    // Success is read from the state left behind: a week must be open and no failure message may
    // have come up.
    return ctx().t.WeekOpen && !failed();
}

bool CommandSession::readyToDraw() {
    if (!io_.drawing || !io_.drawing->pdfPrinter || !io_.drawing->saveGraph) {
        fail(QStringLiteral("%1 cannot draw in this run").arg(inv_.command));
        return false;
    }
    // With two words the second is the week file to open; with another number there is nothing to
    // open and drawing can start.
    return inv_.files.size() != 2 || openWeek(inv_.files[1]);
}

int CommandSession::saveWeek(const QString& target) {
    bool saved = false;
    if (target.isEmpty()) {
        saved = SaveSchedule(ctx());
    } else {
        // Must be set before SaveScheduleAs, whose file dialog is answered with this path.
        state_->prompts.setSaveTarget(Absolute(target));
        saved = SaveScheduleAs(ctx());
    }
    return saved && !failed() ? kExitOk : kExitFailed;
}

int CommandSession::departmentIndex(const QString& name) {
    const Tables& t = ctx().t;
    // Limits the count to the names that exist. The max comes before the cast because a negative
    // count would turn into a huge size_t; a count of 5 with 3 names gives 3.
    const auto n = std::min(static_cast<size_t>(std::max(t.DeptCount, 0)), t.DeptNames.size());
    QStringList names;
    for (size_t i = 0; i < n; ++i) {
        if (t.DeptNames[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
        names << t.DeptNames[i];
    }
    // Reached after the loop has passed all names without a match, so the list in the message is
    // complete.
    fail(QStringLiteral("No department is named \"%1\"; the departments are: %2")
             .arg(name, names.join(QStringLiteral(", "))));
    return -1;
}

// Relative paths are taken from the current folder; the file need not exist.
QString Absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Returns the message for a seed that does not fit an unsigned 64-bit number, such as "abc", or
// nothing when the seed is usable or absent.
std::optional<QString> SeedProblem(const Invocation& inv) {
    if (!inv.has(QStringLiteral("--seed")))
        return std::nullopt;
    bool ok = false;
    inv.value(QStringLiteral("--seed")).toULongLong(&ok);
    if (!ok)
        return QStringLiteral("--seed needs a whole number of 0 or more");
    return std::nullopt;
}

}  // namespace qv
