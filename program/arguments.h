#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qv {

// An option of a command line, "--name" or "-o": a switch, or one that takes
// a value as the next argument or after "=".
struct OptionSpec {
    const char* name;
    bool takesValue = false;
    bool required = false;
    // What its value is, for "--name needs a value".
    const char* valueIs = "a value";
    // Reading stops at it (--help, --version): the rest is not looked at.
    bool ends = false;
};

// What a command line gave: the arguments that are no options, in order,
// and each option's value ("" for a switch).
struct Arguments {
    QStringList words;
    QMap<QString, QString> options;
    QString endedAt;  // the option with `ends` that stopped the reading

    bool has(const QString& option) const { return options.contains(option); }
    QString value(const QString& option) const { return options.value(option); }
};

// The options in force, by name; nullptr for one that is not.
using OptionFinder = std::function<const OptionSpec*(const QString& name)>;
// Told of each word before it is kept; returns false for a word it took for
// itself (a command's name, which brings in that command's options), and may
// stop the reading there by setting stop.
using WordTaker = std::function<bool(const QString& word, bool& stop)>;

// Why an argument was refused: "unknown option --x", "--x needs a value",
// "--x takes no value".
struct ArgumentProblem {
    bool unknownOption = false;
    QString message;
};

// Reads arguments in order into into, up to the first that is refused (into
// then holds what came before it). Sets last to the index after the last
// argument read.
std::optional<ArgumentProblem> ReadArguments(const QStringList& arguments, Arguments& into,
                                             const OptionFinder& find, const WordTaker& take = {},
                                             qsizetype* last = nullptr);

// The first in specs named name.
const OptionSpec* FindOptionIn(const std::vector<OptionSpec>& specs, const QString& name);

}  // namespace qv
