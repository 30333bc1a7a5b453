/*
 * Runs ParseSetupOptions over a table of argument lists and compares the source, destination and
 * problem it returns with each row. Accepted rows leave problem empty, and refused ones fill it
 * with the exact text. Two switches that only set a flag are checked after the table.
 */
#include "setup/setup_options.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ParseSetupOptions, ReadsTheFoldersAndRefusesWhatMakesNoInstallation) {
    const struct {
        QStringList args;
        const char* source;
        const char* destination;
        const char* problem;
    } cases[] = {
        {{}, "", "", ""},
        {{u"dist"_s}, "dist", "", ""},
        {{u"--unattended"_s, u"--destination"_s, u"~/Q"_s, u"dist"_s}, "dist", "~/Q", ""},
        {{u"--destination=C:\\QUORVANT"_s, u"--unattended"_s}, "", "C:\\QUORVANT", ""},
        // A folder that starts like an option is still the value asked for.
        {{u"--destination"_s, u"--odd"_s}, "", "--odd", ""},
        {{u"--unattended"_s}, "", "", "--unattended needs --destination"},
        {{u"--destination"_s}, "", "", "--destination needs a folder"},
        {{u"--user-data"_s, u"--package-data"_s}, "", "", "--package-data needs a folder"},
        {{u"--bogus"_s}, "", "", "unknown option --bogus"},
        {{u"a"_s, u"b"_s}, "a", "", "more than one source folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const SetupOptions o = ParseSetupOptions(c.args);
        // What was read before a refusal stays in the result: for the arguments a b, source is
        // still a when b is refused as a second folder.
        EXPECT_EQ(o.source, QLatin1String(c.source));
        EXPECT_EQ(o.destination, QLatin1String(c.destination));
        EXPECT_EQ(o.problem, QLatin1String(c.problem));
    }
    EXPECT_TRUE(ParseSetupOptions({u"-h"_s}).help);
    EXPECT_TRUE(ParseSetupOptions({u"--user-data"_s}).userData);
}

}  // namespace
}  // namespace qv
