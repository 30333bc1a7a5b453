#include "program/random_source.h"

#include <chrono>
#include <cmath>

namespace qv {

void ClockRandom::seedFromClock() {
    engine_.seed(static_cast<std::mt19937_64::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

namespace {

// generate_canonical may round up to 1.0; the shuffles need [0, 1).
double Canonical(std::mt19937_64& engine) {
    const double v = std::generate_canonical<double, 53>(engine);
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
