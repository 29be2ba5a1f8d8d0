#include "host/services/open_with_bridge.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using tessarin::host::OpenWithBridge;

class OpenWithBridgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (char const* name : { "x.pdf", "y.docx" }) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QDir(folder.path()).mkdir(QStringLiteral("sub"));
    }
    QString path(char const* name) const { return folder.filePath(QString::fromLatin1(name)); }
    static QStringList paths(QVariantList const& batch)
    {
        QStringList out;
        for (QVariant const& entry : batch)
            out.append(entry.toMap().value(QStringLiteral("path")).toString());
        return out;
    }

    QTemporaryDir folder;
    std::chrono::steady_clock::time_point now { 1000s };
    OpenWithBridge bridge { [this] { return now; } };
};

TEST_F(OpenWithBridgeTest, QueuesUntilTakenAndNamesEachEntry)
{
    QSignalSpy activated(&bridge, &OpenWithBridge::activateRequested);
    bridge.enqueuePaths({ path("x.pdf"), path("y.docx") });
    QVariantList const taken = bridge.takeInitialFiles();
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken[0].toMap().value("path").toString(), path("x.pdf"));
    EXPECT_EQ(taken[0].toMap().value("name").toString(), "x.pdf");
    EXPECT_EQ(taken[1].toMap().value("name").toString(), "y.docx");
    EXPECT_TRUE(bridge.takeInitialFiles().isEmpty());
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(OpenWithBridgeTest, FoldersAndMissingPathsAreDroppedWithoutActivating)
{
    QSignalSpy activated(&bridge, &OpenWithBridge::activateRequested);
    bridge.enqueuePaths({ path("sub"), path("gone.pdf") });
    EXPECT_EQ(bridge.pendingCount(), 0);
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(OpenWithBridgeTest, RepeatWindowIsMeasuredFromTheLastBatchLetThrough)
{
    QSignalSpy activated(&bridge, &OpenWithBridge::activateRequested);
    bridge.enqueuePaths({ path("x.pdf"), path("y.docx") });
    now += 400ms;
    bridge.enqueuePaths({ path("y.docx"), path("x.pdf") }); // same set, other order: a repeat
    EXPECT_EQ(activated.count(), 1);
    now += 400ms; // 0.8 s after the first batch
    bridge.enqueuePaths({ path("x.pdf"), path("y.docx") });
    EXPECT_EQ(activated.count(), 2);
    // The queue keeps each path once.
    EXPECT_EQ(paths(bridge.takeInitialFiles()), (QStringList { path("x.pdf"), path("y.docx") }));
}

TEST_F(OpenWithBridgeTest, ListenerGetsQueuedFilesAsOneBatchThenEachRequest)
{
    bridge.enqueuePaths({ path("x.pdf") });
    QList<QVariantList> events;
    bridge.listen([&](QVariantList const& batch) { events.append(batch); });
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(paths(events[0]), QStringList { path("x.pdf") });

    now += 1s;
    bridge.enqueuePaths({ path("y.docx"), path("y.docx") });
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(paths(events[1]), (QStringList { path("y.docx"), path("y.docx") })); // repeats within a request kept
    EXPECT_EQ(bridge.pendingCount(), 0);

    bridge.cancel();
    now += 1s;
    bridge.enqueuePaths({ path("x.pdf") });
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(bridge.pendingCount(), 1);
}

TEST_F(OpenWithBridgeTest, FileUrlsBecomePathsAndOtherSchemesAreIgnored)
{
    bridge.enqueueUrls({ QUrl::fromLocalFile(path("x.pdf")), QUrl(QStringLiteral("tessarin://open/x")) });
    EXPECT_EQ(paths(bridge.takeInitialFiles()), QStringList { path("x.pdf") });
}

}
