#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace qv {

// The routines count rows, days, shifts and departments in ints, as the
// stored forms do; the tables are standard containers. These turn the one
// into the other in one place, and a negative index is caught where it is
// made rather than where it lands.

// i as an index of a table; i is never negative.
constexpr std::size_t Ix(int i) {
    Q_ASSERT(i >= 0);
    return static_cast<std::size_t>(i);
}

// A count as a size: none for a negative one (a count read from a file).
constexpr std::size_t CountOf(int n) {
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// True when i is an index of c.
template <class C>
constexpr bool Has(const C& c, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < std::size(c);
}

// The rows of c that a count of count rows may use: no more than c has.
template <class C>
constexpr std::size_t SizeIn(const C& c, int count) {
    return std::min(CountOf(count), std::size(c));
}
template <class C>
constexpr int RowsIn(const C& c, int count) {
    return static_cast<int>(SizeIn(c, count));
}

// c's element at i, or fallback when c has none there.
template <class C, class T>
auto ValueAt(const C& c, int i, T fallback) {
    using Value = std::remove_cvref_t<decltype(c[0])>;
    return Has(c, i) ? c[static_cast<std::size_t>(i)] : Value(fallback);
}

}  // namespace qv
