#include "app/packages/agent_harness/shell/job_log_ceiling.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    // Applies the writes to an in-memory file the way a job applies them to its log.
    struct FakeLog {
        QByteArray bytes;
        void apply(std::vector<JobLogWrite> const& writes)
        {
            for (JobLogWrite const& write : writes)
                apply(write);
        }
        void apply(JobLogWrite const& write)
        {
            if (!write.offset) {
                bytes += write.bytes;
                return;
            }
            bytes.resize(*write.offset);
            bytes += write.bytes;
        }
    };

    struct ProbeCounter {
        int calls = 0;
        std::optional<qint64> answer = std::nullopt;
        JobLogCeiling::Probe probe()
        {
            return [this] {
                ++calls;
                return answer;
            };
        }
    };

    TEST(JobLogCeilingTest, GrowsWithOneCheckBeforeTheFirstWrite)
    {
        ProbeCounter probe;
        JobLogCeiling ceiling(probe.probe());
        FakeLog log;
        for (int i = 0; i < 10; ++i) {
            auto writes = ceiling.ingest(QByteArray(100, 'a'));
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_FALSE(writes[0].offset.has_value());
            log.apply(writes);
        }
        EXPECT_EQ(log.bytes.size(), 1000);
        EXPECT_EQ(probe.calls, 1);
        EXPECT_FALSE(ceiling.settleFlush().has_value());
    }

    TEST(JobLogCeilingTest, ChecksSpaceOncePerMebibyteUntilCrossing)
    {
        ProbeCounter probe;
        JobLogCeiling ceiling(probe.probe());
        QByteArray const piece(65536, 'x');
        for (int i = 0; i < 64; ++i)
            ceiling.ingest(piece);
        // 4 MiB in: checks at 0, 1, 2 and 3 MiB.
        EXPECT_EQ(probe.calls, 4);
    }

    TEST(JobLogCeilingTest, CrossingKeepsHeadMarkerAndWindow)
    {
        JobLogCeiling ceiling(nullptr);
        FakeLog log;
        QByteArray const head(jobLogHeadBudget - 10, 'h');
        log.apply(ceiling.ingest(head));
        // The crossing piece is not split into the head.
        QByteArray crossing(2 * jobLogTailWindow, 'c');
        crossing.back() = 'z';
        log.apply(ceiling.ingest(crossing));
        ASSERT_TRUE(ceiling.crossed());
        EXPECT_EQ(ceiling.patchOffset(), head.size());
        QByteArray const marker = jobLogTruncationMarker(jobLogTailWindow);
        EXPECT_EQ(marker, "[… log truncated: 1048576 bytes dropped …]\n");
        EXPECT_EQ(marker.size(), 40 + 7);
        EXPECT_EQ(log.bytes.size(), head.size() + marker.size() + jobLogTailWindow);
        EXPECT_TRUE(log.bytes.sliced(head.size()).startsWith(marker));
        EXPECT_TRUE(log.bytes.endsWith('z'));
        EXPECT_LE(log.bytes.size(), jobLogMaxBytes);

        // Just under the rewrite interval nothing is written; one more byte rewrites in place.
        EXPECT_TRUE(ceiling.ingest(QByteArray(jobLogRewriteInterval - 1, 'n')).empty());
        auto rewrite = ceiling.ingest("N");
        ASSERT_EQ(rewrite.size(), 1u);
        EXPECT_EQ(rewrite[0].offset, head.size());
        log.apply(rewrite);
        EXPECT_TRUE(log.bytes.endsWith(QByteArray(jobLogRewriteInterval - 1, 'n') + "N"));
        EXPECT_EQ(log.bytes.size(),
            head.size() + jobLogTruncationMarker(jobLogTailWindow + jobLogRewriteInterval).size() + jobLogTailWindow);

        // The settle flush writes the newest window even below the interval.
        ceiling.ingest("tail-end");
        auto flush = ceiling.settleFlush();
        ASSERT_TRUE(flush.has_value());
        log.apply(*flush);
        EXPECT_TRUE(log.bytes.endsWith("tail-end"));
        EXPECT_LE(log.bytes.size(), jobLogMaxBytes);
    }

    TEST(JobLogCeilingTest, WindowStartsOnACharacter)
    {
        JobLogCeiling ceiling(nullptr);
        ceiling.ingest(QByteArray(jobLogHeadBudget, 'h'));
        // "é" is two bytes: after a one-byte lead the cut falls on a character; with the byte
        // at the end instead it falls inside one, and the window starts one byte later.
        QByteArray wide = "a" + QString(int(jobLogTailWindow), QChar(0xE9)).toUtf8();
        auto writes = ceiling.ingest(wide);
        ASSERT_EQ(writes.size(), 1u);
        QByteArray const window = writes[0].bytes.sliced(writes[0].bytes.indexOf('\n') + 1);
        EXPECT_EQ(window.size(), jobLogTailWindow);
        EXPECT_EQ(uchar(window[0]), 0xC3);

        JobLogCeiling odd(nullptr);
        odd.ingest(QByteArray(jobLogHeadBudget, 'h'));
        auto oddWrites = odd.ingest(QString(int(jobLogTailWindow), QChar(0xE9)).toUtf8() + "b");
        QByteArray const oddWindow = oddWrites[0].bytes.sliced(oddWrites[0].bytes.indexOf('\n') + 1);
        EXPECT_EQ(oddWindow.size(), jobLogTailWindow - 1);
        EXPECT_EQ(uchar(oddWindow[0]), 0xC3);
    }

    TEST(JobLogCeilingTest, LowSpaceSuspendsForGood)
    {
        ProbeCounter probe;
        probe.answer = jobLogMinFreeBytes - 1;
        JobLogCeiling ceiling(probe.probe());
        EXPECT_TRUE(ceiling.ingest("first").empty());
        EXPECT_TRUE(ceiling.suspended());
        probe.answer = std::nullopt;
        EXPECT_TRUE(ceiling.ingest(QByteArray(2 * jobLogFreeCheckInterval, 'x')).empty());
        EXPECT_FALSE(ceiling.settleFlush().has_value());
        EXPECT_EQ(probe.calls, 1);

        // Exactly the minimum, or no answer, is enough.
        ProbeCounter enough;
        enough.answer = jobLogMinFreeBytes;
        JobLogCeiling fine(enough.probe());
        EXPECT_EQ(fine.ingest("x").size(), 1u);
    }

} // namespace
} // namespace tessarin::agent_harness
