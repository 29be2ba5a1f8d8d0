#include "app/platform/async/fire_and_forget.h"
#include "app/platform/async/manual_clock.h"
#include "app/platform/async/rate_limit.h"
#include "app/platform/async/shared_future.h"
#include "app/platform/async/still_shown.h"
#include "app/platform/async/wait.h"

#include "app/platform/errors/errors.h"

#include <gtest/gtest.h>

using namespace tessarin::async;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcAsyncTest, "tessarin.async_test")

TEST(ManualClockTest, FiresTimersInDueOrderAndMovesNowToEachDueTime)
{
    ManualClock clock;
    auto const start = clock.now();
    std::vector<std::pair<int, long long>> fired;
    auto stamp = [&](int id) {
        fired.emplace_back(id, std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start).count());
    };
    auto late = clock.callAfter(300ms, [&] { stamp(3); });
    auto early = clock.callAfter(100ms, [&] { stamp(1); });
    auto cancelled = clock.callAfter(200ms, [&] { stamp(2); });
    std::unique_ptr<ClockTimer> chained;
    auto chain = clock.callAfter(150ms, [&] { chained = clock.callAfter(10ms, [&] { stamp(4); }); });
    cancelled.reset();

    clock.advance(299ms);
    EXPECT_EQ(fired, (std::vector<std::pair<int, long long>> { { 1, 100 }, { 4, 160 } }));
    EXPECT_TRUE(late->isActive());
    clock.advance(1ms);
    EXPECT_EQ(fired.back(), (std::pair<int, long long> { 3, 300 }));
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(ManualClockTest, SleepCompletesWhenTimeIsAdvanced)
{
    ManualClock clock;
    bool woke = false;
    // The coroutine's captures live in the lambda object, so the lambda must outlive it.
    auto body = [&]() -> QCoro::Task<> {
        co_await clock.sleep(5s);
        woke = true;
    };
    auto task = body();
    clock.advance(4999ms);
    EXPECT_FALSE(woke);
    clock.advance(1ms);
    EXPECT_TRUE(woke);
}

TEST(DebouncerTest, OnlyTheLastCallWithinTheQuietTimeRuns)
{
    ManualClock clock;
    Debouncer debounce(220ms, clock);
    std::vector<QString> ran;
    debounce.call([&] { ran.push_back("a"); });
    clock.advance(100ms);
    debounce.call([&] { ran.push_back("ab"); });
    clock.advance(219ms);
    EXPECT_TRUE(ran.empty());
    clock.advance(1ms);
    EXPECT_EQ(ran, (std::vector<QString> { "ab" }));
    EXPECT_FALSE(debounce.isPending());

    debounce.call([&] { ran.push_back("cancelled"); });
    debounce.cancel();
    clock.advance(1s);
    debounce.call([&] { ran.push_back("flushed"); });
    debounce.flush();
    EXPECT_EQ(ran, (std::vector<QString> { "ab", "flushed" }));
}

TEST(ThrottlerTest, LeadingRunThenOneTrailingRunOfTheLatestCall)
{
    ManualClock clock;
    Throttler throttle(1000ms, clock);
    std::vector<int> ran;
    throttle.call([&] { ran.push_back(1); });
    clock.advance(200ms);
    throttle.call([&] { ran.push_back(2); });
    throttle.call([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int> { 1 }));
    clock.advance(800ms);
    EXPECT_EQ(ran, (std::vector<int> { 1, 3 }));
    clock.advance(1000ms);
    throttle.call([&] { ran.push_back(4); });
    EXPECT_EQ(ran, (std::vector<int> { 1, 3, 4 }));
}

// A wall clock that can be set back, as a user or a time service may do; its timers are
// those of a manual clock, which keeps counting forward.
class SettableClock final : public Clock {
public:
    TimePoint now() const override { return m_timers.now() + m_offset; }
    std::unique_ptr<ClockTimer> callAfter(std::chrono::milliseconds delay, std::function<void()> fn) override
    {
        return m_timers.callAfter(delay, std::move(fn));
    }
    void setBack(std::chrono::hours by) { m_offset -= by; }
    ManualClock& timers() { return m_timers; }

private:
    ManualClock m_timers;
    std::chrono::microseconds m_offset { 0 };
};

TEST(ThrottlerTest, AClockSetBackDoesNotHoldCallsBack)
{
    SettableClock clock;
    Throttler throttle(1000ms, clock);
    std::vector<int> ran;
    throttle.call([&] { ran.push_back(1); });
    clock.timers().advance(1500ms);
    clock.setBack(std::chrono::hours(1));
    throttle.call([&] { ran.push_back(2); });
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
    // Calls right after still fold into one trailing run, due one interval later.
    throttle.call([&] { ran.push_back(3); });
    clock.timers().advance(1000ms);
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3 }));
}

TEST(ShownGuardTest, TokenFailsAfterInvalidationOrDestruction)
{
    auto owner = std::make_unique<QObject>();
    ShownGuard guard(owner.get());
    ShownToken const before = guard.token();
    EXPECT_TRUE(before);
    guard.invalidate();
    EXPECT_FALSE(before);
    ShownToken const after = guard.token();
    EXPECT_TRUE(after);
    owner.reset();
    EXPECT_FALSE(after);
}

TEST(FireAndForgetTest, FailureReachesTheHandlerAndSuccessDoesNot)
{
    SharedPromise<int> failing;
    SharedPromise<int> succeeding;
    std::vector<QString> errors;
    auto onError = [&](std::exception_ptr const& e) { errors.push_back(tessarin::errors::errorText(e)); };
    fireAndForget([](SharedFuture<int> f) -> QCoro::Task<int> { co_return co_await f; }(failing.future()), onError);
    fireAndForget([](SharedFuture<int> f) -> QCoro::Task<int> { co_return co_await f; }(succeeding.future()), onError);
    succeeding.setValue(1);
    failing.setException(std::make_exception_ptr(tessarin::errors::StateError("closed")));
    EXPECT_EQ(errors, (std::vector<QString> { "Bad state: closed" }));
}

namespace {
QStringList g_messages;
void captureMessage(QtMsgType, QMessageLogContext const& context, QString const& text)
{
    g_messages << QString::fromUtf8(context.category) + " " + text;
}
} // namespace

TEST(FireAndForgetTest, LogsUnderTheGivenCategory)
{
    g_messages.clear();
    auto previous = qInstallMessageHandler(captureMessage);
    fireAndForget(
        []() -> QCoro::Task<> {
            throw tessarin::errors::AppException("no host");
            co_return;
        }(),
        lcAsyncTest, QStringLiteral("Could not read initial files"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_messages, QStringList { "tessarin.async_test Could not read initial files: Exception: no host" });
}

TEST(WaitForTest, GivesValuesRethrowsFailuresAndStopsAtItsLimit)
{
    ManualClock clock;
    EXPECT_EQ(waitForTask([]() -> QCoro::Task<int> { co_return 3; }()), 3);
    EXPECT_THROW(waitForTask([]() -> QCoro::Task<> {
        co_await systemClock().sleep(1ms);
        throw tessarin::errors::StateError("late failure");
    }()),
        tessarin::errors::StateError);
    // A task that never completes: the wait gives up, and completing the task later is safe.
    SharedPromise<int> never;
    EXPECT_THROW(
        waitForTask([](SharedFuture<int> f) -> QCoro::Task<int> { co_return co_await f; }(never.future()), 20ms),
        tessarin::errors::TimeoutError);
    never.setValue(1);
}

TEST(SystemClockTest, DebouncerMayDropItsTimerFromInsideTheTimerCallback)
{
    // Debouncer::flush releases the timer whose callback is running; the real timer must
    // survive that and fire only once.
    Debouncer debounce(1ms);
    SharedPromise<void> fired;
    int runs = 0;
    debounce.call([&] {
        ++runs;
        fired.setValue();
    });
    waitForTask([](SharedFuture<void> f) -> QCoro::Task<> { co_await f; }(fired.future()), 5000ms);
    waitForTask(systemClock().sleep(5ms));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(debounce.isPending());
}
