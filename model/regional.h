#pragma once

#include <QDate>
#include <QLocale>
#include <QProcessEnvironment>
#include <QString>

namespace qv {

// The user's regional settings for money, dates and numbers. Qt's system
// locale takes its currency form from LANG alone, so the locale of each is
// built from the first of LC_ALL, LC_MONETARY (LC_TIME for dates), LANG that
// is set.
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

    const QLocale& moneyLocale() const { return money_; }
    const QLocale& dateLocale() const { return dates_; }

private:
    QLocale money_;
    QLocale dates_;
};

}  // namespace qv
