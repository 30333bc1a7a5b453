#pragma once

#include <cstdint>
#include <random>

namespace qv {

// Random numbers in [0, 1) for the row and day shuffles.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    virtual double next() = 0;
};

// The product's generator, seeded from the clock.
class ClockRandom final : public RandomSource {
public:
    void seedFromClock() override;
    double next() override;

private:
    std::mt19937_64 engine_{std::random_device{}()};
};

// A repeatable generator for runs from the command line (--seed): one stream
// from a fixed seed, which a clock seeding leaves alone.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    void seedFromClock() override {}
    double next() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace qv
