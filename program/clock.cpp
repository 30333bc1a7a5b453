/*
 * Reads the system's wall clock and blocks the calling thread, returning at once for zero or
 * negative waits.
 */
#include "program/clock.h"

#include <QDateTime>

#include <chrono>
#include <thread>

namespace qv {

qint64 SystemClock::now() const {
    return QDateTime::currentMSecsSinceEpoch();
}

void SystemClock::sleep(qint64 ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace qv
