// Recorded answers of both wire formats with their expected events. Each is decoded whole,
// byte by byte and at random splits; every way must give the same events.

#include "fixture_support.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>
#include <random>

namespace tessarin::agent_harness::testing {
namespace {

    struct Fixture {
        char const* name;
        WireApi api;
    };

    Fixture const kFixtures[] = {
        { "openai_text_tool", WireApi::OpenAI },
        { "openai_think_tags", WireApi::OpenAI },
        { "openai_reasoning", WireApi::OpenAI },
        { "openai_content_filter", WireApi::OpenAI },
        { "openai_done_only", WireApi::OpenAI },
        { "openai_unclosed_think", WireApi::OpenAI },
        { "openai_split_surrogates", WireApi::OpenAI },
        { "openai_parallel_calls", WireApi::OpenAI },
        { "openai_stream_error", WireApi::OpenAI },
        { "openai_bad_chunk", WireApi::OpenAI },
        { "anthropic_full", WireApi::Anthropic },
        { "anthropic_unnamed", WireApi::Anthropic },
        { "anthropic_truncated", WireApi::Anthropic },
        { "anthropic_error", WireApi::Anthropic },
        { "anthropic_split_surrogates", WireApi::Anthropic },
    };

    void PrintTo(Fixture const& fixture, std::ostream* os) { *os << fixture.name; }

    QByteArray readFile(QString const& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    class StreamFixture : public ::testing::TestWithParam<Fixture> {
    protected:
        QString path(char const* ext) const
        {
            return sourceDir() + QStringLiteral("/tests/data/providers/") + QLatin1String(GetParam().name)
                + QLatin1String(ext);
        }
    };

    TEST_P(StreamFixture, GivesTheExpectedEventsHoweverItIsSplit)
    {
        QByteArray const sse = readFile(path(".sse"));
        ASSERT_FALSE(sse.isEmpty()) << path(".sse").toStdString();
        auto const whole = replayFixture(GetParam().api, sse, {});

        QString const expectedPath = path(".events.jsonl");
        QByteArray expectedText = readFile(expectedPath);
        if (expectedText.isEmpty() && qEnvironmentVariableIsSet("TESSARIN_UPDATE_FIXTURES")) {
            QFile out(expectedPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            for (auto const& line : whole)
                out.write(QByteArray::fromStdString(line) + "\n");
            out.close();
            expectedText = readFile(expectedPath);
        }
        std::vector<std::string> expected;
        for (auto const& line : expectedText.split('\n')) {
            if (!line.isEmpty())
                expected.push_back(line.toStdString());
        }
        ASSERT_EQ(whole, expected);

        std::vector<qsizetype> everyByte;
        for (qsizetype i = 1; i < sse.size(); ++i)
            everyByte.push_back(i);
        EXPECT_EQ(replayFixture(GetParam().api, sse, everyByte), whole) << "byte by byte";

        std::mt19937 random(1234);
        for (int round = 0; round < 20; ++round) {
            std::uniform_int_distribution<qsizetype> pick(1, std::max<qsizetype>(1, sse.size() - 1));
            std::vector<qsizetype> cuts;
            for (int i = 0; i < 8; ++i)
                cuts.push_back(pick(random));
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            EXPECT_EQ(replayFixture(GetParam().api, sse, cuts), whole) << "random split round " << round;
        }
    }

    INSTANTIATE_TEST_SUITE_P(Providers, StreamFixture, ::testing::ValuesIn(kFixtures),
        [](auto const& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::agent_harness::testing
