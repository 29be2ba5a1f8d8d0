#pragma once

// A clock for tests: time stands still until the test advances it, and timers fire during
// advance() in the order of their due times.

#include "app/platform/async/clock.h"

#include <cstdint>
#include <map>

namespace tessarin::async {

class ManualClock final : public Clock {
public:
    // Starts at 2024-01-01T00:00:00Z unless told otherwise.
    explicit ManualClock(TimePoint start = defaultStart());

    TimePoint now() const override;
    std::unique_ptr<ClockTimer> callAfter(std::chrono::milliseconds delay, std::function<void()> fn) override;

    // Moves time forward by `by`, firing every timer that falls due on the way (also timers
    // that the fired callbacks start, when they fall due before the end).
    void advance(std::chrono::microseconds by);
    std::size_t pendingTimers() const;

    static TimePoint defaultStart();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tessarin::async
