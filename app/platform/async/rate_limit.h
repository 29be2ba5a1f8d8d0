#pragma once

// Debounce and throttle timers over an injectable clock.

#include "app/platform/async/clock.h"

#include <functional>
#include <memory>
#include <optional>

namespace tessarin::async {

// Runs only the last call after `delay` has passed without a newer one.
class Debouncer {
public:
    explicit Debouncer(std::chrono::milliseconds delay, Clock& clock = systemClock());

    void call(std::function<void()> fn);
    void cancel();
    // Runs the pending call now, if there is one.
    void flush();
    bool isPending() const { return m_timer != nullptr; }

private:
    std::chrono::milliseconds m_delay;
    Clock& m_clock;
    std::function<void()> m_pending;
    std::unique_ptr<ClockTimer> m_timer;
};

// Runs a call at once when the previous run is at least `interval` ago; calls inside the
// interval are folded into one trailing run of the latest call when the interval ends.
class Throttler {
public:
    explicit Throttler(std::chrono::milliseconds interval, Clock& clock = systemClock());

    void call(std::function<void()> fn);
    void cancel();
    bool isPending() const { return m_timer != nullptr; }

private:
    void runNow(std::function<void()> fn);

    std::chrono::milliseconds m_interval;
    Clock& m_clock;
    std::optional<Clock::TimePoint> m_lastRun;
    std::function<void()> m_pending;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace tessarin::async
