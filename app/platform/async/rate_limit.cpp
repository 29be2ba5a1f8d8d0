#include "app/platform/async/rate_limit.h"

namespace tessarin::async {

Debouncer::Debouncer(std::chrono::milliseconds delay, Clock& clock)
    : m_delay(delay)
    , m_clock(clock)
{
}

void Debouncer::call(std::function<void()> fn)
{
    m_pending = std::move(fn);
    m_timer = m_clock.callAfter(m_delay, [this] { flush(); });
}

void Debouncer::cancel()
{
    m_timer.reset();
    m_pending = nullptr;
}

void Debouncer::flush()
{
    auto fn = std::move(m_pending);
    m_pending = nullptr;
    m_timer.reset();
    if (fn)
        fn();
}

Throttler::Throttler(std::chrono::milliseconds interval, Clock& clock)
    : m_interval(interval)
    , m_clock(clock)
{
}

void Throttler::call(std::function<void()> fn)
{
    auto const now = m_clock.now();
    // The clock is the wall clock: when it is set back, the last run counts as long past
    // instead of holding every call back until the clock catches up again.
    if (m_lastRun && now < *m_lastRun)
        m_lastRun = now - m_interval;
    if (!m_timer && (!m_lastRun || now - *m_lastRun >= m_interval)) {
        runNow(std::move(fn));
        return;
    }
    m_pending = std::move(fn);
    if (!m_timer) {
        auto const wait = std::chrono::ceil<std::chrono::milliseconds>(*m_lastRun + m_interval - now);
        m_timer = m_clock.callAfter(wait, [this] {
            m_timer.reset();
            runNow(std::exchange(m_pending, nullptr));
        });
    }
}

void Throttler::cancel()
{
    m_timer.reset();
    m_pending = nullptr;
}

void Throttler::runNow(std::function<void()> fn)
{
    m_lastRun = m_clock.now();
    if (fn)
        fn();
}

} // namespace tessarin::async
