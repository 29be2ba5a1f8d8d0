#include "app/packages/deep_research/options.h"

#include "app/platform/errors/errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessarin::deep_research;

TEST(DeepResearchOptions, ProfilesCarryTheirTables)
{
    auto const quick = DeepResearchOptions::forProfile(DeepResearchProfile::quick);
    auto const standard = DeepResearchOptions::forProfile(DeepResearchProfile::standard);
    auto const thorough = DeepResearchOptions::forProfile(DeepResearchProfile::thorough);
    EXPECT_EQ(quick.planningWriters, 1);
    EXPECT_FALSE(quick.judgeEnabled);
    EXPECT_EQ(quick.editorMode, DeepResearchEditorMode::off);
    EXPECT_EQ(quick.maxSections, 8);
    EXPECT_EQ(standard.maxToolCalls, 12);
    EXPECT_EQ(standard.terminalMaxTokens, 16000);
    EXPECT_FALSE(standard.criticSearchEnabled);
    EXPECT_TRUE(thorough.judgeSearchEnabled);
    EXPECT_EQ(thorough.planningRevisionRounds, 2);
    EXPECT_EQ(thorough.maxFetchCalls, 8);
    EXPECT_EQ(thorough.maxSections, 16);
    for (auto const& options : { quick, standard, thorough })
        EXPECT_NO_THROW(options.validate());
}

TEST(DeepResearchOptions, ForProfileReplacesOnlyTheThreeLimits)
{
    auto const options = DeepResearchOptions::forProfile(DeepResearchProfile::thorough, 3, 8192, 8192);
    auto expected = DeepResearchOptions::forProfile(DeepResearchProfile::thorough);
    expected.concurrency = 3;
    expected.maxOutputTokens = 8192;
    expected.terminalMaxTokens = 8192;
    EXPECT_EQ(options, expected);
}

TEST(DeepResearchOptions, ValidationNamesOptionRuleAndValue)
{
    struct Case {
        std::function<void(DeepResearchOptions&)> change;
        QString text;
    };
    Case const cases[] = {
        { [](auto& o) { o.planningWriters = 4; }, "planningWriters must be between 1 and 3 (got 4)" },
        { [](auto& o) { o.planningWriters = 1; }, "judge requires at least two planning writers" },
        { [](auto& o) { o.judgeEnabled = false; }, "disable the judge only when there is one planning writer" },
        { [](auto& o) { o.planningRevisionRounds = 3; }, "planningRevisionRounds must be 1 or 2 (got 3)" },
        { [](auto& o) { o.editorRevisionRounds = 0; }, "editorRevisionRounds must be 1 or 2 (got 0)" },
        { [](auto& o) { o.maxFetchCalls = 0; }, "maxFetchCalls must be positive (got 0)" },
        // The first failing positive option is reported, in declaration order.
        { [](auto& o) {
             o.maxSections = -1;
             o.concurrency = 0;
         },
            "concurrency must be positive (got 0)" },
    };
    for (auto const& c : cases) {
        auto options = DeepResearchOptions::forProfile(DeepResearchProfile::standard);
        c.change(options);
        try {
            options.validate();
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (tessarin::errors::ArgumentError const& e) {
            EXPECT_EQ(e.message(), c.text);
        }
    }
}
