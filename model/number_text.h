#pragma once

#include <QString>

#include <cstdint>

namespace qv {

// The number at the start of a typed text: leading blanks skipped, then an
// optional sign, digits, at most one decimal point and an optional exponent,
// up to the first other character. 0 when the text does not start with one.
double LeadingNumber(QStringView text);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2).
double RoundHalfEven(double v);

// RoundHalfEven, clamped to the 16-bit range; NaN gives 0.
std::int16_t ToInt16(double v);

// The shortest general form of a number, without a leading blank: 37.5, 40, 0.
QString PlainNumber(double v);

// The same for a 32-bit value, to the 7 digits it holds: a stored 7.3 shows
// as 7.3, not as the 7.30000019073486 its double would.
QString PlainSingle(float v);

// The number form: a blank before a number that is not negative, a minus sign
// before one that is (" 3", "-2", " 0.5").
QString NumberForm(double v);

}  // namespace qv
