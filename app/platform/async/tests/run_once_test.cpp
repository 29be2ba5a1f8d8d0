#include "app/platform/async/run_once.h"
#include "app/platform/async/wait.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tessarin::async;

namespace {

// A load whose completion the test controls.
struct ControlledLoad {
    int calls = 0;
    std::vector<SharedPromise<QString>> pending;

    RunOnce<QString>::Start start()
    {
        return [this]() -> QCoro::Task<QString> {
            ++calls;
            pending.emplace_back();
            auto future = pending.back().future();
            co_return co_await future;
        };
    }
};

QCoro::Task<> collect(RunOnce<QString>& once, std::vector<QString>& out)
{
    try {
        out.push_back(co_await once.get());
    } catch (std::exception const& e) {
        out.push_back(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

TEST(RunOnceTest, ConcurrentAndLaterCallersShareOneRun)
{
    ControlledLoad load;
    RunOnce<QString> once(load.start());
    std::vector<QString> results;
    auto a = collect(once, results);
    auto b = collect(once, results);
    EXPECT_EQ(load.calls, 1);
    EXPECT_TRUE(results.empty());

    load.pending[0].setValue(QStringLiteral("loaded"));
    EXPECT_EQ(results, (std::vector<QString> { "loaded", "loaded" }));
    EXPECT_EQ(waitForTask(once.get()), "loaded");
    EXPECT_EQ(load.calls, 1);
}

TEST(RunOnceTest, FailurePolicy)
{
    struct Case {
        OnFailure policy;
        int expectedCalls;
        std::vector<QString> expected;
    };
    for (auto const& c : {
             Case { OnFailure::Keep, 1, { "error: broken", "error: broken", "error: broken" } },
             Case { OnFailure::Retry, 2, { "error: broken", "error: broken", "second" } },
         }) {
        ControlledLoad load;
        RunOnce<QString> once(load.start(), c.policy);
        std::vector<QString> results;
        auto a = collect(once, results);
        auto b = collect(once, results);
        load.pending[0].setException(std::make_exception_ptr(std::runtime_error("broken")));

        auto later = collect(once, results);
        if (load.pending.size() > 1)
            load.pending[1].setValue(QStringLiteral("second"));
        EXPECT_EQ(load.calls, c.expectedCalls);
        EXPECT_EQ(results, c.expected);
    }
}

TEST(RunOnceTest, LoadThatCompletesAtOnceAndVoidLoads)
{
    int calls = 0;
    RunOnce<void> once([&]() -> QCoro::Task<> {
        ++calls;
        co_return;
    });
    waitForTask(once.get());
    waitForTask(once.get());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(once.isDone());
}

TEST(RunOnceTest, OwnerMayGoAwayWhileTheRunIsPending)
{
    ControlledLoad load;
    auto once = std::make_unique<RunOnce<QString>>(load.start());
    std::vector<QString> results;
    auto a = collect(*once, results);
    once.reset();
    load.pending[0].setValue(QStringLiteral("late"));
    EXPECT_EQ(results, (std::vector<QString> { "late" }));
}
