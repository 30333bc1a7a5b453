#include "program/random_source.h"

#include <chrono>
#include <cmath>

namespace qv {

void ClockRandom::seedFromClock() {
    engine_.seed(static_cast<std::mt19937_64::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

namespace {

// generate_canonical<double, 53> of a 64-bit engine, without the logarithms
// it works out on every call: one draw, rounded to a double, over 2^64. That
// may round up to 1.0; the shuffles need [0, 1).
double Canonical(std::mt19937_64& engine) {
    static_assert(std::mt19937_64::min() == 0 && std::mt19937_64::max() == ~std::uint64_t{0});
    const double v = static_cast<double>(engine()) * 0x1p-64;
    return v < 1.0 ? v : std::nextafter(1.0, 0.0);
}

}  // namespace

double ClockRandom::next() {
    return Canonical(engine_);
}

double SeededRandom::next() {
    return Canonical(engine_);
}

}  // namespace qv
