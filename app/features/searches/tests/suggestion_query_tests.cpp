#include "app/features/searches/suggestions.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::searches;

namespace {

// A manual timer: the test fires the pending callback itself; a dropped handle cancels it.
struct ManualTimers {
    struct Pending {
        std::function<void()> fire;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Pending>> started;

    StartTimer starter()
    {
        return [this](std::chrono::milliseconds delay, std::function<void()> fire) -> std::shared_ptr<void> {
            EXPECT_EQ(delay, suggestionDebounce);
            auto pending = std::make_shared<Pending>(Pending { std::move(fire) });
            started.push_back(pending);
            return std::shared_ptr<void>(nullptr, [pending](void*) { pending->cancelled = true; });
        };
    }
    void fireLast()
    {
        auto last = started.back();
        ASSERT_FALSE(last->cancelled);
        last->fire();
    }
};

class SuggestionQueryTest : public ::testing::Test {
protected:
    state::ProviderContainer container { { state::overrideWith(
        suggestionQueryProvider, [this] { return std::make_unique<SuggestionQuery>(timers.starter()); }) } };
    ManualTimers timers;
    state::ProviderSubscription subscription
        = container.listen(suggestionQueryProvider, [](auto const&, auto const&) {});
    SuggestionQuery& query() { return container.notifier(suggestionQueryProvider); }
    QString committed() { return container.read(suggestionQueryProvider); }
};

} // namespace

TEST_F(SuggestionQueryTest, CommitsOnlyTheLastTextWhenTheTimerFires)
{
    query().setQuery(QStringLiteral("p"));
    query().setQuery(QStringLiteral("pa"));
    query().setQuery(QStringLiteral("paj "));
    ASSERT_EQ(timers.started.size(), 3u);
    EXPECT_TRUE(timers.started[0]->cancelled);
    EXPECT_TRUE(timers.started[1]->cancelled);
    EXPECT_EQ(committed(), QString());
    timers.fireLast();
    EXPECT_EQ(committed(), QStringLiteral("paj"));
    // A trailing space on the committed text starts nothing.
    query().setQuery(QStringLiteral("paj  "));
    EXPECT_EQ(timers.started.size(), 3u);
}

TEST_F(SuggestionQueryTest, EmptyTextAndClearCommitAtOnce)
{
    query().setQuery(QStringLiteral("pajak"));
    timers.fireLast();
    query().setQuery(QStringLiteral("pajakx"));
    query().setQuery(QStringLiteral("   "));
    EXPECT_TRUE(timers.started.back()->cancelled);
    EXPECT_EQ(committed(), QString());
    query().setQuery(QStringLiteral("uu"));
    query().clear();
    EXPECT_TRUE(timers.started.back()->cancelled);
    EXPECT_EQ(committed(), QString());
}

TEST_F(SuggestionQueryTest, RetypingTheCommittedTextKeepsTheLongerTimer)
{
    query().setQuery(QStringLiteral("paj"));
    timers.fireLast();
    query().setQuery(QStringLiteral("paja"));
    query().setQuery(QStringLiteral("paj"));
    EXPECT_FALSE(timers.started.back()->cancelled);
    timers.fireLast();
    EXPECT_EQ(committed(), QStringLiteral("paja"));
}
