#include "model/regional.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qv {
namespace {

const QDate kJuly14{1996, 7, 14};
const QString kUsPay = QStringLiteral("$1,250.00");
const QString kUsUnder = QStringLiteral("($100.00)");
const QString kUsDate = QStringLiteral("7/14/96");
const QString kDePay = QString::fromUtf8("1.250,00\u00a0\u20ac");
const QString kDeUnder = QString::fromUtf8("-100,00\u00a0\u20ac");
const QString kDeDate = QStringLiteral("14.07.96");

TEST(Regional, DefaultIsTheUsForm) {
    const Regional r;
    EXPECT_EQ(r.money(1250), kUsPay);
    EXPECT_EQ(r.money(-100), kUsUnder);
    EXPECT_EQ(r.money(0), QStringLiteral("$0.00"));
    EXPECT_EQ(r.money(407.5), QStringLiteral("$407.50"));
    EXPECT_EQ(r.money(1234567.891), QStringLiteral("$1,234,567.89"));
    EXPECT_EQ(r.shortDate(kJuly14), kUsDate);
}

TEST(Regional, FollowsTheFirstSetVariableOfEachCategory) {
    using Vars = std::vector<std::pair<const char*, const char*>>;
    const struct {
        const char* name;
        Vars vars;
        QString pay, under, date;
    } cases[] = {
        {"nothing set", {}, kUsPay, kUsUnder, kUsDate},
        {"C", {{"LANG", "C"}}, kUsPay, kUsUnder, kUsDate},
        {"POSIX", {{"LANG", "POSIX"}}, kUsPay, kUsUnder, kUsDate},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, kUsPay, kUsUnder, kUsDate},
        {"unknown name", {{"LANG", "xx_YY.UTF-8"}}, kUsPay, kUsUnder, kUsDate},
        {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, kDePay, kDeUnder, kDeDate},
        {"modifier", {{"LANG", "de_DE@euro"}}, kDePay, kDeUnder, kDeDate},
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
        {"LC_ALL over all",
         {{"LANG", "en_US.UTF-8"},
          {"LC_MONETARY", "en_US.UTF-8"},
          {"LC_TIME", "en_US.UTF-8"},
          {"LC_ALL", "de_DE.UTF-8"}},
         kDePay,
         kDeUnder,
         kDeDate},
        {"empty counts as unset",
         {{"LC_ALL", ""}, {"LC_MONETARY", ""}, {"LANG", "de_DE.UTF-8"}},
         kDePay,
         kDeUnder,
         kDeDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env;
        for (const auto& [key, value] : c.vars)
            env.insert(QLatin1String(key), QLatin1String(value));
        const Regional r = Regional::FromEnvironment(env);
        EXPECT_EQ(r.money(1250), c.pay);
        EXPECT_EQ(r.money(-100), c.under);
        EXPECT_EQ(r.shortDate(kJuly14), c.date);
    }
}

}  // namespace
}  // namespace qv
