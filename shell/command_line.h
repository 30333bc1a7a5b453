#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "model/result.h"

#include <memory>

class QTextStream;

namespace qv {

class Clock;
class Printer;
class Regional;
struct Tables;
struct ChartData;

// Exit codes of a command: done, failed (the message says why), or arguments
// that make no command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// What the arguments (without the program's name) ask of the program.
struct Invocation {
    enum class Kind {
        Windows,  // the windows, with the week of files[0] open when one is given
        Command,  // a command without a window
        Help,
        Version,
        Usage,  // arguments that make no sense: error says why
    };
    Kind kind = Kind::Windows;
    QString command;                 // show, new, autoschedule, export, print, graph; for
                                     // Usage, the one whose usage goes with the error
    QStringList files;               // the arguments that are no options
    QMap<QString, QString> options;  // "--dept" -> "Sales"; a switch maps to ""
    QString dataDir;                 // --data, as an absolute path
    QStringList arguments;           // for a command that reads its own: all after its name
    QString error;

    bool has(const QString& option) const { return options.contains(option); }
    QString value(const QString& option) const { return options.value(option); }
};

Invocation ParseCommandLine(const QStringList& arguments);

// The text of --help.
QString UsageText();

// What the commands that draw (print, graph) need of the windows' layer,
// which alone draws: a printer whose printouts go to a PDF file without a
// dialog, and a graph written as a file ("wmf", "bmp" or "png"). A run
// without them refuses those commands.
struct CommandDrawing {
    std::function<std::unique_ptr<Printer>(const QString& pdfPath)> pdfPrinter;
    std::function<Status(const Tables& t, const Regional& regional, int kind, int chartType,
                         const QString& format, const QString& path)>
        saveGraph;
    // A chart made by its command (Labour % by Day), written as saveGraph
    // writes one.
    std::function<Status(const ChartData& data, const Tables& t, const Regional& regional, int chartType,
                         const QString& format, const QString& path)>
        saveChart;
};

// True for the commands that need a CommandDrawing (and so a screen, which
// may be the offscreen one).
bool DrawsOutput(const Invocation& invocation);

// Where a command gets the password of a protected program: from standard
// input (--password-stdin), else asked on the terminal without echo; nothing
// when there is no terminal to ask on. Never from an argument, which other
// users of the machine can see.
using PasswordReader = std::function<std::optional<QString>(bool fromStdin)>;
std::optional<QString> ReadPasswordFromTerminal(bool fromStdin);

// A message of several lines as one line of the terminal; an error's what
// and reason, which a window shows on two lines, read "Cannot write FILE:
// reason".
QString OneLine(const QString& text);

// Runs a Command, Help, Version or Usage invocation over the settings file of
// env's Windows folder and the data folder it names, through the same
// routines the windows use. Messages the windows would show go to err; what
// a command prints (show) goes to out. A protected program's password waits
// on clock after wrong ones (the system's clock when none is given). Returns
// one of the exit codes.
int RunInvocation(const Invocation& invocation, const QProcessEnvironment& env, QTextStream& out,
                  QTextStream& err, const PasswordReader& readPassword = ReadPasswordFromTerminal,
                  const CommandDrawing* drawing = nullptr, Clock* clock = nullptr);

}  // namespace qv
