/*
 * Drives the sales command, which stores expected sales by day and a target labour percentage for
 * a department. The first test is one sequence: it sets two days and a target, lists them, clears
 * one day and the target, and lists again, so each step depends on those before. The second runs
 * refused commands and then lists the department to prove that none of them stored anything.
 */
#include "support/small_business_commands.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

using SalesCommandTest = test::SmallBusinessCommands;

TEST_F(SalesCommandTest, SetListAndTargetKeepTheDepartmentsDays) {
    // The department is found whatever its case, and the reply uses its stored name and a full
    // money format: 1250.5 becomes $1,250.50.
    ASSERT_EQ(run({u"sales"_s, u"set"_s, u"--dept"_s, u"sales"_s, u"--date"_s, u"01/04/27"_s, u"--amount"_s,
                   u"1250.5"_s}),
              kExitOk)
        << err.toStdString();
    EXPECT_EQ(out, u"Sales 01/04/27: $1,250.50\n"_s);
    ASSERT_EQ(run({u"sales"_s, u"set"_s, u"--dept"_s, u"Sales"_s, u"--date"_s, u"01/10/27"_s, u"--amount"_s,
                   u"99"_s}),
              kExitOk);
    ASSERT_EQ(run({u"sales"_s, u"target"_s, u"--dept"_s, u"Sales"_s, u"--percent"_s, u"22.5"_s}), kExitOk);
    EXPECT_EQ(out, u"Sales: target labour 22.5%\n"_s);

    ASSERT_EQ(run({u"sales"_s, u"list"_s, u"--dept"_s, u"Sales"_s}), kExitOk) << err.toStdString();
    // The days come in date order, with the target on a line of its own at the end.
    EXPECT_EQ(out, u"01/04/27\t$1,250.50\n01/10/27\t$99.00\ntarget labour\t22.5%\n"_s);
    // Any day of a week lists that week from its Sunday.
    ASSERT_EQ(run({u"sales"_s, u"list"_s, u"--dept"_s, u"Sales"_s, u"--week"_s, u"01/06/27"_s}), kExitOk);
    // 01/06/27 is a Wednesday, so the list starts at Sunday 01/03/27. A listed week also shows
    // days with no figure, as not known rather than $0.00.
    EXPECT_TRUE(out.startsWith(u"01/03/27\tnot known\n01/04/27\t$1,250.50\n01/05/27\tnot known\n"_s))
        << out.toStdString();

    ASSERT_EQ(run({u"sales"_s, u"set"_s, u"--dept"_s, u"Sales"_s, u"--date"_s, u"01/04/27"_s, u"--amount"_s,
                   u"none"_s}),
              kExitOk);
    ASSERT_EQ(run({u"sales"_s, u"target"_s, u"--dept"_s, u"Sales"_s, u"--percent"_s, u"off"_s}), kExitOk);
    ASSERT_EQ(run({u"sales"_s, u"list"_s, u"--dept"_s, u"Sales"_s}), kExitOk);
    // The words none and off remove the figures: the cleared day and the target have no line left.
    EXPECT_EQ(out, u"01/10/27\t$99.00\n"_s);
}

TEST_F(SalesCommandTest, RefusesWhatMakesNoFigureAndNamesTheReason) {
    const struct {
        QStringList args;
        int status;
        const char* said;
    } cases[] = {
        {{u"sales"_s, u"add"_s, u"--dept"_s, u"Sales"_s}, kExitUsage, "set, list or target"},
        {{u"sales"_s, u"list"_s}, kExitUsage, "needs --dept"},
        {{u"sales"_s, u"list"_s, u"--dept"_s, u"Bakery'; --"_s}, kExitFailed, "No department is named"},
        {{u"sales"_s, u"set"_s, u"--dept"_s, u"Sales"_s, u"--date"_s, u"13/40/27"_s, u"--amount"_s, u"5"_s},
         kExitUsage,
         "--date needs a date"},
        {{u"sales"_s, u"set"_s, u"--dept"_s, u"Sales"_s, u"--date"_s, u"01/04/27"_s, u"--amount"_s, u"-5"_s},
         kExitUsage,
         "cannot be negative"},
        {{u"sales"_s, u"set"_s, u"--dept"_s, u"Sales"_s, u"--date"_s, u"01/04/27"_s}, kExitUsage, "--amount"},
        {{u"sales"_s, u"target"_s, u"--dept"_s, u"Sales"_s, u"--percent"_s, u"0"_s},
         kExitUsage,
         "above 0 and at most"},
    };
    // Only the unknown department gives kExitFailed, because it takes the stored data to find out;
    // the others are wrong in the arguments themselves. The quote in Bakery'; -- is just part of a
    // name that matches nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.said))) << err.toStdString();
    }
    ASSERT_EQ(run({u"sales"_s, u"list"_s, u"--dept"_s, u"Sales"_s}), kExitOk);
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
}

}  // namespace
}  // namespace qv
