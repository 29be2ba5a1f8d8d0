#include "app/platform/async/manual_clock.h"

namespace tessarin::async {

struct ManualClock::State {
    using Key = std::pair<TimePoint, std::uint64_t>;
    TimePoint now;
    std::uint64_t nextSequence = 0;
    std::map<Key, std::function<void()>> timers;
};

namespace {

    class ManualTimer final : public ClockTimer {
    public:
        ManualTimer(std::weak_ptr<ManualClock::State> state, ManualClock::State::Key key)
            : m_state(std::move(state))
            , m_key(key)
        {
        }
        ~ManualTimer() override { cancel(); }

        void cancel() override
        {
            if (auto state = m_state.lock())
                state->timers.erase(m_key);
        }

        bool isActive() const override
        {
            auto state = m_state.lock();
            return state && state->timers.contains(m_key);
        }

    private:
        std::weak_ptr<ManualClock::State> m_state;
        ManualClock::State::Key m_key;
    };

} // namespace

ManualClock::ManualClock(TimePoint start)
    : m_state(std::make_shared<State>())
{
    m_state->now = start;
}

Clock::TimePoint ManualClock::defaultStart()
{
    // 2024-01-01T00:00:00Z.
    return TimePoint(std::chrono::seconds(1704067200));
}

Clock::TimePoint ManualClock::now() const { return m_state->now; }

std::unique_ptr<ClockTimer> ManualClock::callAfter(std::chrono::milliseconds delay, std::function<void()> fn)
{
    if (delay.count() < 0)
        delay = std::chrono::milliseconds(0);
    State::Key const key { m_state->now + delay, m_state->nextSequence++ };
    m_state->timers.emplace(key, std::move(fn));
    return std::make_unique<ManualTimer>(m_state, key);
}

void ManualClock::advance(std::chrono::microseconds by)
{
    if (by.count() < 0)
        return; // time does not run backwards
    auto const state = m_state; // callbacks may destroy this clock
    TimePoint const target = state->now + by;
    while (!state->timers.empty() && state->timers.begin()->first.first <= target) {
        auto node = state->timers.extract(state->timers.begin());
        state->now = node.key().first;
        node.mapped()();
    }
    state->now = target;
}

std::size_t ManualClock::pendingTimers() const { return m_state->timers.size(); }

} // namespace tessarin::async
