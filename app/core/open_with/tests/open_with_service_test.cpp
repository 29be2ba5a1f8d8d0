#include "app/core/open_with/open_with_service.h"

#include <QVariantMap>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace {

using namespace tessarin::open_with;

QVariantMap entry(QVariant path, QVariant name = QVariant())
{
    QVariantMap map { { QStringLiteral("path"), path } };
    if (name.isValid())
        map.insert(QStringLiteral("name"), name);
    return map;
}

TEST(OpenWithDecode, KeepsGoodEntriesAndSkipsTheRest)
{
    QVariantList const value {
        entry(QStringLiteral("  /a/x.pdf "), QStringLiteral("x.pdf")),
        entry(QStringLiteral("/b/y.docx"), QStringLiteral(" ")),
        entry(QString()),
        QStringLiteral("not a map"),
        entry(42, QStringLiteral("bad")),
        entry(QStringLiteral("/c/z.txt")),
    };
    DecodedBatch const decoded = decodeOpenWithValue(value);
    OpenWithBatch const expected {
        { QStringLiteral("/a/x.pdf"), QStringLiteral("x.pdf") },
        { QStringLiteral("/b/y.docx"), std::nullopt },
        { QStringLiteral("/c/z.txt"), std::nullopt },
    };
    EXPECT_EQ(decoded.requests, expected);
    EXPECT_EQ(decoded.errors.size(), 1);
    EXPECT_TRUE(decodeOpenWithValue(QStringLiteral("x")).requests.isEmpty());
    EXPECT_EQ(expected[1].toString(), QStringLiteral("OpenWithRequest(path: /b/y.docx, fileName: null)"));
}

class FakeBridge : public PlatformOpenWithBridge {
public:
    QCoro::Task<OpenWithBatch> takeInitial() override
    {
        ++takeCalls;
        if (failTake)
            throw std::runtime_error("channel closed");
        co_return initial;
    }
    void subscribe() override { subscribed = true; }

    OpenWithBatch initial;
    bool failTake = false;
    bool subscribed = false;
    int takeCalls = 0;
};

OpenWithRequest req(char const* path) { return { QString::fromLatin1(path), std::nullopt }; }

TEST(OpenWithService, InitialFilesComeFirstAndStartRunsOnce)
{
    FakeBridge bridge;
    bridge.initial = { req("/a/x.pdf"), req(" /a/x.pdf"), req("") };
    OpenWithService service(&bridge);
    QList<OpenWithBatch> seen;
    auto subscription = service.listen([&](OpenWithBatch const& b) { seen.append(b); });
    QCoro::waitFor(service.start());
    QCoro::waitFor(service.start());
    EXPECT_EQ(bridge.takeCalls, 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], OpenWithBatch { req("/a/x.pdf") });
    EXPECT_TRUE(bridge.subscribed);

    emit bridge.requests({ req("/b/y.docx") });
    emit bridge.requests({ req("/b/y.docx") }); // the same file in two batches is kept twice
    EXPECT_EQ(seen.size(), 3);
}

TEST(OpenWithService, BatchesWithoutListenerAreBufferedAndFlushedAsOne)
{
    FakeBridge bridge;
    OpenWithService service(&bridge);
    QCoro::waitFor(service.start());
    emit bridge.requests({ req("/a") });
    emit bridge.requests({ req("/b"), req("/a") });
    EXPECT_EQ(service.bufferedCount(), 3);

    QList<OpenWithBatch> seen;
    auto subscription = service.listen([&](OpenWithBatch const& b) { seen.append(b); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], (OpenWithBatch { req("/a"), req("/b") })); // de-duplicated again
    EXPECT_EQ(service.bufferedCount(), 0);

    subscription.cancel();
    emit bridge.requests({ req("/c") });
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(service.bufferedCount(), 1);
}

TEST(OpenWithService, AFailedInitialReadStillSubscribes)
{
    FakeBridge bridge;
    bridge.failTake = true;
    OpenWithService service(&bridge);
    QList<OpenWithBatch> seen;
    auto subscription = service.listen([&](OpenWithBatch const& b) { seen.append(b); });
    QCoro::waitFor(service.start());
    EXPECT_TRUE(bridge.subscribed);
    emit bridge.requests({ req("/a") });
    EXPECT_EQ(seen.size(), 1);
}

}
