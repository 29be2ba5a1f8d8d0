#include "app/platform/async/clock.h"

#include <QTimer>

namespace tessarin::async {

namespace {

    class SystemTimer final : public ClockTimer {
    public:
        SystemTimer(std::chrono::milliseconds delay, std::function<void()> fn)
            : m_fn(std::move(fn))
        {
            m_timer = new QTimer;
            m_timer->setSingleShot(true);
            m_timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_timer, &QTimer::timeout, [this] {
                m_firing = true;
                auto fn = std::move(m_fn);
                m_fn = nullptr;
                // `this` may be destroyed by the callback; nothing below touches it after the
                // call except through the flag the destructor clears.
                auto alive = m_alive;
                fn();
                if (*alive)
                    m_firing = false;
            });
            m_timer->start(delay);
        }

        ~SystemTimer() override
        {
            *m_alive = false;
            m_timer->stop();
            QObject::disconnect(m_timer, nullptr, nullptr, nullptr);
            // A timer deleted from inside its own timeout signal is handed to the event loop.
            if (m_firing)
                m_timer->deleteLater();
            else
                delete m_timer;
        }

        void cancel() override
        {
            m_timer->stop();
            m_fn = nullptr;
        }

        bool isActive() const override { return m_timer->isActive(); }

    private:
        QTimer* m_timer = nullptr;
        std::function<void()> m_fn;
        bool m_firing = false;
        std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    };

    class SystemClock final : public Clock {
    public:
        TimePoint now() const override { return std::chrono::system_clock::now(); }

        std::unique_ptr<ClockTimer> callAfter(std::chrono::milliseconds delay, std::function<void()> fn) override
        {
            return std::make_unique<SystemTimer>(delay, std::move(fn));
        }
    };

    // Suspends the awaiting coroutine until the clock's timer fires.
    struct SleepAwaiter {
        Clock& clock;
        std::chrono::milliseconds delay;
        std::unique_ptr<ClockTimer> timer;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            timer = clock.callAfter(delay, [handle] { handle.resume(); });
        }
        void await_resume() noexcept { }
    };

} // namespace

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay) { co_await SleepAwaiter { *this, delay, nullptr }; }

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace tessarin::async
