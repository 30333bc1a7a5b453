#pragma once

#include <QtGlobal>

namespace qv {

// The wall clock, and a way to wait on it, for what must wait between tries
// of a password: tests pass a clock whose time they move themselves.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the epoch.
    virtual qint64 now() const = 0;
    // Blocks for ms milliseconds; only runs without an event loop wait so.
    virtual void sleep(qint64 ms) = 0;
};

class SystemClock final : public Clock {
public:
    qint64 now() const override;
    void sleep(qint64 ms) override;
};

}  // namespace qv
