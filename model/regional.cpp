#include "model/regional.h"

#include "model/number_text.h"

namespace qv {

namespace {

QLocale UsLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// A POSIX locale name ("de_DE.UTF-8", "sr_RS@latin") as a QLocale; the C
// locale, and names Qt does not know, give the US forms.
QLocale LocaleFromName(const QString& name) {
    QString base = name;
    for (qsizetype i = 0; i < base.size(); ++i) {
        if (base[i] == u'.' || base[i] == u'@') {
            base.truncate(i);
            break;
        }
    }
    if (base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return UsLocale();
    QLocale locale(base);
    return locale.language() == QLocale::C ? UsLocale() : locale;
}

QString FirstSet(const QProcessEnvironment& env, const char* category) {
    // An empty variable counts as unset, as in the C library.
    for (const QString& key :
         {QStringLiteral("LC_ALL"), QString::fromLatin1(category), QStringLiteral("LANG")}) {
        QString value = env.value(key);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

bool IsUs(const QLocale& l) {
    return l.language() == QLocale::English && l.territory() == QLocale::UnitedStates;
}

}  // namespace

Regional::Regional() : money_(UsLocale()), dates_(UsLocale()), numbers_(UsLocale()) {}

Regional Regional::FromEnvironment(const QProcessEnvironment& env) {
    Regional r;
    r.money_ = LocaleFromName(FirstSet(env, "LC_MONETARY"));
    r.dates_ = LocaleFromName(FirstSet(env, "LC_TIME"));
    r.numbers_ = LocaleFromName(FirstSet(env, "LC_NUMERIC"));
    return r;
}

QString Regional::money(double amount) const {
    // The US form is the accounting one, whatever locale data Qt carries.
    if (amount < 0 && IsUs(money_))
        return QLatin1Char('(') + money_.toCurrencyString(-amount, QString(), 2) + QLatin1Char(')');
    return money_.toCurrencyString(amount, QString(), 2);
}

QString Regional::shortDate(const QDate& date) const {
    return dates_.toString(date, QLocale::ShortFormat);
}

QString Regional::plainNumber(float v) const {
    // The digits are those of the stored value in any setting; only the signs
    // are the locale's.
    QString text = PlainSingle(v);
    text.replace(QLatin1Char('.'), numbers_.decimalPoint());
    if (text.startsWith(QLatin1Char('-')))
        text.replace(0, 1, numbers_.negativeSign());
    return text;
}

}  // namespace qv
