/*
 * Turns the argument list into a SetupOptions by matching it against a fixed option table, then
 * adds its own rules on how the options combine and leaves any complaint in problem for the caller
 * to check.
 */
#include "setup/setup_options.h"

#include "program/arguments.h"

#include <vector>

namespace qv {

SetupOptions ParseSetupOptions(const QStringList& arguments) {
    static const std::vector<OptionSpec> options = {
        {.name = "--help"},
        {.name = "-h"},
        {.name = "--unattended"},
        {.name = "--user-data"},
        {.name = "--destination", .takesValue = true, .valueIs = "a folder"},
        {.name = "--package-data", .takesValue = true, .valueIs = "a folder"},
    };
    Arguments read;
    const auto problem =
        ReadArguments(arguments, read, [](const QString& name) { return FindOptionIn(options, name); });
    SetupOptions o;
    o.help = read.has(QStringLiteral("--help")) || read.has(QStringLiteral("-h"));
    o.unattended = read.has(QStringLiteral("--unattended"));
    o.userData = read.has(QStringLiteral("--user-data"));
    o.destination = read.value(QStringLiteral("--destination"));
    o.packageData = read.value(QStringLiteral("--package-data"));
    // value(0) gives an empty string when there is no plain word, so an empty source means none
    // was given.
    o.source = read.words.value(0);
    // Only the first problem found is kept, the reader's own before the two rules here.
    if (problem)
        o.problem = problem->message;
    else if (read.words.size() > 1)
        o.problem = QStringLiteral("more than one source folder");
    else if (o.unattended && o.destination.isEmpty())
        o.problem = QStringLiteral("--unattended needs --destination");
    return o;
}

}  // namespace qv
