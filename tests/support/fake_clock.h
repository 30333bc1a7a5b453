#pragma once

#include "program/clock.h"

#include <vector>

namespace qv::test {

// A clock whose time moves only when a test moves it or something sleeps on
// it; every sleep is recorded and returns at once.
class FakeClock final : public Clock {
public:
    qint64 now() const override { return now_; }
    void sleep(qint64 ms) override {
        sleeps.push_back(ms);
        now_ += ms;
    }
    void advance(qint64 ms) { now_ += ms; }

    std::vector<qint64> sleeps;

private:
    qint64 now_ = 1'800'000'000'000;  // a day in 2027
};

}  // namespace qv::test
