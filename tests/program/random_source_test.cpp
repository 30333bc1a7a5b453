#include "program/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace qv {
namespace {

// A run from the command line with --seed gives the same week as before:
// the numbers are those of the standard library's canonical draw.
TEST(SeededRandom, GivesTheStandardCanonicalNumbers) {
    for (std::uint64_t seed : {0ULL, 1ULL, 20260101ULL, ~0ULL}) {
        SeededRandom random(seed);
        std::mt19937_64 engine(seed);
        for (int i = 0; i < 20000; ++i) {
            double expected = std::generate_canonical<double, 53>(engine);
            if (expected >= 1.0)
                expected = std::nextafter(1.0, 0.0);
            ASSERT_EQ(random.next(), expected) << seed << " " << i;
        }
    }
}

}  // namespace
}  // namespace qv
