#include "model/number_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace qv {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12 hours", 12}, {"letters", 0}, {"1,250", 1}, {"-2.5e1x", -25}, {"  7.5", 7.5}, {"", 0},
        {"+3", 3},        {"-", 0},       {".5", 0.5},  {"-.5", -0.5},    {"1.2.3", 1.2}, {"2e", 2},
        {"2e+", 2},       {"1E+2", 100},  {"x12", 0},   {"1e400", 0},     {"\t4", 4},     {"3 .5", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// The C library's numeric locale follows the user's environment once Qt has
// started; a locale that writes decimals with a comma must not change how
// typed numbers are read.
TEST(LeadingNumber, IgnoresTheNumericLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    auto commaLocale = []() -> const char* {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_NUMERIC, name))
                return name;
        return nullptr;
    };
    const char* comma = commaLocale();
    // Machines without such a locale installed can still build one from the
    // locale sources into a folder of the test's own.
    QTemporaryDir compiled;
    if (!comma && QFile::exists(QStringLiteral("/usr/share/i18n/locales/de_DE"))) {
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), compiled.filePath(QStringLiteral("de_DE.UTF-8"))});
        qputenv("LOCPATH", QFile::encodeName(compiled.path()));
        comma = commaLocale();
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma installed or buildable";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const double value = LeadingNumber(u"2.5");
    std::setlocale(LC_NUMERIC, before.c_str());
    qunsetenv("LOCPATH");
    EXPECT_EQ(value, 2.5) << comma;
}

TEST(ToInt16, RoundsHalvesToEvenAndClamps) {
    const struct {
        double in;
        int out;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {0.5, 0},
        {1.5, 2},
        {2.4, 2},
        {2.6, 3},
        {-3.5, -4},
        {40000, 32767},
        {-40000, -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 32767},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToInt16(c.in), c.out) << c.in;
    EXPECT_EQ(ToInt16(LeadingNumber(u"2.5 days")), 2);
}

TEST(NumberText, NumberFormReservesTheSignPlainNumberDoesNot) {
    const struct {
        double v;
        const char* form;
        const char* plain;
    } cases[] = {
        {3, " 3", "3"},       {-2, "-2", "-2"},
        {0, " 0", "0"},       {-0.0, " 0", "0"},
        {0.5, " 0.5", "0.5"}, {37.5, " 37.5", "37.5"},
        {40, " 40", "40"},    {-8.5, "-8.5", "-8.5"},
        {12, " 12", "12"},    {1234567, " 1234567", "1234567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberForm(c.v), QLatin1String(c.form)) << c.v;
        EXPECT_EQ(PlainNumber(c.v), QLatin1String(c.plain)) << c.v;
    }
    // Hours are kept as 32-bit values: shown to the digits such a value holds.
    EXPECT_EQ(PlainSingle(7.3f), QLatin1String("7.3"));
    EXPECT_EQ(PlainSingle(37.5f), QLatin1String("37.5"));
    EXPECT_EQ(PlainSingle(-0.0f), QLatin1String("0"));
}

}  // namespace
}  // namespace qv
