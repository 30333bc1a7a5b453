// Typed payroll budgets in three regional forms: never a crash, and an
// accepted amount is a finite amount of 0 or more.
#include "reports/payroll.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::French, QLocale::France)};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QLocale& locale : locales) {
        const qv::Result<double> amount = qv::ParseBudget(text, locale);
        if (amount.ok() && (!std::isfinite(*amount) || *amount < 0))
            std::abort();
    }
    return 0;
}
