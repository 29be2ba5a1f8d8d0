#include "app/features/models/widgets/model_texts.h"

#include <gtest/gtest.h>

using namespace tessarin::models;

namespace {

TEST(ModelTexts, ShortNamesContextWindowsAndMetaLines)
{
    EXPECT_EQ(shortModelName("openai/gpt-5"), "gpt-5");
    EXPECT_EQ(shortModelName("a/b/c"), "c");
    EXPECT_EQ(shortModelName("plain"), "plain");
    EXPECT_EQ(shortModelName("ends/"), "");

    struct Case {
        std::optional<qint64> value;
        std::optional<QString> text;
    };
    Case const cases[] = {
        { std::nullopt, std::nullopt },
        { 0, std::nullopt },
        { -5, std::nullopt },
        { 845, QString("845") },
        { 8192, QString("8k") },
        { 128000, QString("128k") },
        { 1000000, QString("1M") },
        { 1500000, QString("1.5M") },
        { 2000000, QString("2M") },
    };
    for (auto const& c : cases)
        EXPECT_EQ(formatContextWindow(c.value), c.text) << c.value.value_or(-1);

    EXPECT_EQ(
        modelMetaLine(128000, "openai/gpt-5", QString("$1 / $2 per M")), "openai/gpt-5 · $1 / $2 per M · ctx 128k");
    EXPECT_EQ(modelMetaLine(std::nullopt, "gpt-5", std::nullopt), "");
    EXPECT_EQ(modelMetaLine(8192, "gpt-5", std::nullopt), "ctx 8k");
}

} // namespace
