#pragma once

#include <QDate>
#include <QLocale>
#include <QProcessEnvironment>
#include <QString>

namespace qv {

// The user's regional settings for money, dates and numbers. Qt's system
// locale takes its currency form from LANG alone, so the locale of each is
// built from the first of LC_ALL, LC_MONETARY (LC_TIME for dates, LC_NUMERIC
// for plain numbers), LANG that is set.
class Regional {
public:
    Regional();  // the C/US forms, for tests
    static Regional FromEnvironment(const QProcessEnvironment& env);

    // Currency symbol, thousands separators, two decimals, the negative form
    // of the locale: $1,250.00, ($100.00) in a US setting. Never rounded
    // before formatting beyond the two decimals shown.
    QString money(double amount) const;
    // The short date form.
    QString shortDate(const QDate& date) const;
    // A stored 32-bit number such as the week's hours, in the shortest form
    // that shows its 7 digits, with the locale's decimal sign and no group
    // separators: 7.5 is "7,5" in a German setting.
    QString plainNumber(float v) const;

    const QLocale& moneyLocale() const { return money_; }
    const QLocale& dateLocale() const { return dates_; }
    const QLocale& numberLocale() const { return numbers_; }

private:
    QLocale money_;
    QLocale dates_;
    QLocale numbers_;
};

}  // namespace qv
