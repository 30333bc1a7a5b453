/*
 * Checks how money, short dates and plain numbers are written, both in the default US form and in
 * the form chosen by locale variables. The tests pass these variables to FromEnvironment in an
 * environment of their own instead of changing that of the process, so no test affects another.
 * The constants hold the expected US and German texts that the cases combine.
 */
#include "model/regional.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qv {
namespace {

// Day 14 cannot be taken for a month, so a swapped order would show.
const QDate kJuly14{1996, 7, 14};
const QString kUsPay = QStringLiteral("$1,250.00");
const QString kUsUnder = QStringLiteral("($100.00)");
const QString kUsDate = QStringLiteral("7/14/96");
// The gap before the euro sign is a no-break space; an ordinary blank would not compare equal.
const QString kDePay = QString::fromUtf8("1.250,00\u00a0\u20ac");
const QString kDeUnder = QString::fromUtf8("-100,00\u00a0\u20ac");
const QString kDeDate = QStringLiteral("14.07.96");
const QString kUsHours = QStringLiteral("7.5");
const QString kDeHours = QStringLiteral("7,5");

TEST(Regional, DefaultIsTheUsForm) {
    const Regional r;
    EXPECT_EQ(r.money(1250), kUsPay);
    EXPECT_EQ(r.money(-100), kUsUnder);
    EXPECT_EQ(r.money(0), QStringLiteral("$0.00"));
    EXPECT_EQ(r.money(407.5), QStringLiteral("$407.50"));
    // The amount is rounded to two decimals, .891 to .89, and its digits are grouped in threes.
    EXPECT_EQ(r.money(1234567.891), QStringLiteral("$1,234,567.89"));
    EXPECT_EQ(r.shortDate(kJuly14), kUsDate);
}

TEST(Regional, FollowsTheFirstSetVariableOfEachCategory) {
    using Vars = std::vector<std::pair<const char*, const char*>>;
    // For each category LC_ALL decides first, then the category's own variable, then LANG. Names
    // that are empty are passed over, and C, POSIX or an unknown locale give the US form. The
    // categories are independent: with LANG en_US and LC_TIME de_DE only the date turns German.
    const struct {
        const char* name;
        Vars vars;
        // The default for hours lets the cases that keep the decimal point leave it out.
        QString pay, under, date, hours = QStringLiteral("7.5");
    } cases[] = {
        {"nothing set", {}, kUsPay, kUsUnder, kUsDate},
        {"C", {{"LANG", "C"}}, kUsPay, kUsUnder, kUsDate},
        {"POSIX", {{"LANG", "POSIX"}}, kUsPay, kUsUnder, kUsDate},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, kUsPay, kUsUnder, kUsDate},
        {"unknown name", {{"LANG", "xx_YY.UTF-8"}}, kUsPay, kUsUnder, kUsDate},
        {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, kDePay, kDeUnder, kDeDate, kDeHours},
        {"modifier", {{"LANG", "de_DE@euro"}}, kDePay, kDeUnder, kDeDate, kDeHours},
        {"LC_MONETARY over LANG",
         {{"LANG", "en_US.UTF-8"}, {"LC_MONETARY", "de_DE.UTF-8"}},
         kDePay,
         kDeUnder,
         kUsDate},
        {"LC_TIME over LANG",
         {{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}},
         kUsPay,
         kUsUnder,
         kDeDate},
        {"LC_NUMERIC over LANG",
         {{"LANG", "en_US.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}},
         kUsPay,
         kUsUnder,
         kUsDate,
         kDeHours},
        {"LC_ALL over all",
         {{"LANG", "en_US.UTF-8"},
          {"LC_MONETARY", "en_US.UTF-8"},
          {"LC_TIME", "en_US.UTF-8"},
          {"LC_NUMERIC", "en_US.UTF-8"},
          {"LC_ALL", "de_DE.UTF-8"}},
         kDePay,
         kDeUnder,
         kDeDate,
         kDeHours},
        {"empty counts as unset",
         {{"LC_ALL", ""}, {"LC_MONETARY", ""}, {"LANG", "de_DE.UTF-8"}},
         kDePay,
         kDeUnder,
         kDeDate,
         kDeHours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case keeps the variables of the one before from leaking in.
        QProcessEnvironment env;
        for (const auto& [key, value] : c.vars)
            env.insert(QLatin1String(key), QLatin1String(value));
        const Regional r = Regional::FromEnvironment(env);
        EXPECT_EQ(r.money(1250), c.pay);
        EXPECT_EQ(r.money(-100), c.under);
        EXPECT_EQ(r.shortDate(kJuly14), c.date);
        // The value is a float, and 7.5 is held exactly, so this compares only the decimal sign;
        // digits are tested further down.
        EXPECT_EQ(r.plainNumber(7.5f), c.hours);
    }
}

TEST(Regional, PlainNumbersKeepTheirDigitsAndTakeTheLocalesSigns) {
    QProcessEnvironment de;
    // LC_NUMERIC alone is enough here, as plain numbers do not depend on the money or date
    // settings.
    de.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("de_DE.UTF-8"));
    const Regional german = Regional::FromEnvironment(de);
    const Regional us;
    const struct {
        float v;
        const char *us, *de;
    } cases[] = {
        {7.3f, "7.3", "7,3"},  // the stored 32-bit value's digits, not its double's
        {40, "40", "40"},        {1234.5f, "1234.5", "1234,5"},  // no group separator
        {-2.5f, "-2.5", "-2,5"}, {0, "0", "0"},
    };
    // Widened to a double, 7.3f is about 7.30000019, so formatting it with a double's precision
    // would show digits nobody entered. Both forms must give the same digits and differ in the
    // decimal sign alone.
    for (const auto& c : cases) {
        EXPECT_EQ(us.plainNumber(c.v), QLatin1String(c.us));
        EXPECT_EQ(german.plainNumber(c.v), QLatin1String(c.de));
    }
}

}  // namespace
}  // namespace qv
