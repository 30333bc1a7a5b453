/*
 * Sorts a command line into options and words, with the option lookup and the verdict on words
 * supplied by the caller. ReadArguments goes through the list once and stops at the first problem,
 * at an option marked ends, or when take asks; what was stored by then stays in into.
 */
#include "program/arguments.h"

namespace qv {

// The result points into specs and is valid only while that vector is unchanged.
const OptionSpec* FindOptionIn(const std::vector<OptionSpec>& specs, const QString& name) {
    for (const OptionSpec& o : specs) {
        if (name == QLatin1String(o.name))
            return &o;
    }
    return nullptr;
}

std::optional<ArgumentProblem> ReadArguments(const QStringList& arguments, Arguments& into,
                                             const OptionFinder& find, const WordTaker& take,
                                             qsizetype* last) {
    qsizetype i = 0;
    // After a normal stop, last is the first unread position, or the list's size.
    auto done = [&](std::optional<ArgumentProblem> problem) {
        if (last)
            *last = i;
        return problem;
    };
    for (; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.startsWith(u'-') && arg.size() > 1) {
            if (const OptionSpec* whole = find(arg); whole && whole->ends) {
                into.endedAt = arg;
                ++i;
                return done(std::nullopt);
            }
            // Splits at the first "=": "--out=a=b" gives "--out" and "a=b".
            const qsizetype eq = arg.indexOf(u'=');
            const QString name = eq > 0 ? arg.left(eq) : arg;
            const OptionSpec* option = find(name);
            if (!option || option->ends)
                return done(ArgumentProblem{true, QStringLiteral("unknown option %1").arg(name)});
            QString value;
            if (option->takesValue) {
                if (eq > 0)
                    value = arg.mid(eq + 1);
                else if (i + 1 < arguments.size())
                    value = arguments[++i];
                // Rejects "--out=" as well as a missing value.
                if (value.isEmpty())
                    return done(ArgumentProblem{
                        false, QStringLiteral("%1 needs %2").arg(name, QLatin1String(option->valueIs))});
            } else if (eq > 0) {
                return done(ArgumentProblem{false, QStringLiteral("%1 takes no value").arg(name)});
            }
            into.options.insert(name, value);
            continue;
        }
        bool stop = false;
        // Keeping and stopping are independent: a kept word can also end the reading.
        const bool keep = !take || take(arg, stop);
        if (keep)
            into.words << arg;
        if (stop) {
            ++i;
            break;
        }
    }
    return done(std::nullopt);
}

}  // namespace qv
