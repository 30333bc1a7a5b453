/*
 * Reads numbers out of typed text and writes numbers back as text, with the rounding to 16-bit
 * integers between. LeadingNumber copies the part it accepts into a plain string and has
 * from_chars convert that. The writing functions share one rule, that zero is "0", and NumberForm
 * builds on PlainNumber.
 */
#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qv {

double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::string s;
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        s += static_cast<char>(text[i++].unicode());
    bool digits = false;
    while (isDigit(i)) {
        s += static_cast<char>(text[i++].unicode());
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        s += '.';
        ++i;
        while (isDigit(i)) {
            s += static_cast<char>(text[i++].unicode());
            digits = true;
        }
    }
    // A lone sign or point ends here, so s is not empty when its front is looked at below.
    if (!digits)
        return 0;
    // The exponent is gathered apart and joined only if it has a digit: "3e" and "3e+" give 3,
    // "3e2" gives 300.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype k = i + 1;
        std::string exp = "e";
        if (k < n && (text[k] == u'+' || text[k] == u'-'))
            exp += static_cast<char>(text[k++].unicode());
        if (isDigit(k)) {
            while (isDigit(k))
                exp += static_cast<char>(text[k++].unicode());
            s += exp;
        }
    }
    // from_chars reads "." whatever the C library's numeric locale, which Qt
    // sets from the user's environment; it takes no "+".
    const char* first = s.data() + (s.front() == '+' ? 1 : 0);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v);
    // A number out of a double's range, such as "1e999", gives 0.
    return ec == std::errc() && std::isfinite(v) ? v : 0;
}

double RoundHalfEven(double v) {
    if (!std::isfinite(v))
        return v;
    return std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
}

std::int16_t ToInt16(double v) {
    if (std::isnan(v))
        return 0;
    const double r = RoundHalfEven(v);
    // Clamped before the cast, which is undefined for a value that doesn't fit; infinities end at
    // the limits too.
    if (r <= std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    if (r >= std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(r);
}

QString PlainNumber(double v) {
    // Also catches negative zero, which would otherwise show as "-0".
    if (v == 0)
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

QString PlainSingle(float v) {
    if (v == 0)
        return QStringLiteral("0");
    return QString::number(static_cast<double>(v), 'g', 7);
}

QString NumberForm(double v) {
    const QString digits = PlainNumber(v);
    // A negative number's digits already carry the minus sign.
    return v < 0 ? digits : QLatin1Char(' ') + digits;
}

}  // namespace qv
