#pragma once

// The clock that time-dependent code asks for the current time and for timers. Production
// code uses systemClock(); tests inject a ManualClock and move time forward by hand, so no
// test waits for real time to pass.

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace tessarin::async {

// A pending one-shot timer. Destroying the handle cancels the timer.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    // The current wall-clock time, with microsecond resolution or better.
    virtual TimePoint now() const = 0;

    // Calls `fn` once, on the calling thread's event loop, after `delay`. The callback may
    // destroy the returned handle.
    [[nodiscard]] virtual std::unique_ptr<ClockTimer> callAfter(
        std::chrono::milliseconds delay, std::function<void()> fn)
        = 0;

    // Completes after `delay`.
    QCoro::Task<> sleep(std::chrono::milliseconds delay);
};

// The real clock: QTimer for timers, the system clock for now().
Clock& systemClock();

} // namespace tessarin::async
