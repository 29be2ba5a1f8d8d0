#include "app/core/open_with/channel_open_with_bridge.h"
#include "app/core/open_with/open_with_gate.h"
#include "app/platform/channels/channels.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>

namespace {

using namespace tessarin;
using namespace tessarin::open_with;

// A host over a messenger of the test's own: "takeInitialFiles" answers `initial`, and
// `send` emits an event while the App listens.
struct FakeHost {
    FakeHost()
    {
        messenger.setMethodHandler(QString::fromLatin1(kOpenWithChannel), [this](channels::MethodCall const& call) {
            if (call.method != QLatin1String("takeInitialFiles"))
                return channels::MethodResponse::notImplemented();
            ++takes;
            return channels::MethodResponse::success(std::exchange(initial, {}));
        });
        channels::StreamHandler handler;
        handler.onListen = [this](QVariant const&, std::shared_ptr<channels::EventSink> s) { sink = s; };
        handler.onCancel = [this](QVariant const&) { sink.reset(); };
        messenger.setStreamHandler(QString::fromLatin1(kOpenWithEventsChannel), handler);
    }
    static QVariantMap entry(QString path, QVariant name = QVariant())
    {
        return { { QStringLiteral("path"), path },
            { QStringLiteral("name"), name.isValid() ? name : QFileInfo(path).fileName() } };
    }
    void send(QVariantList batch)
    {
        ASSERT_TRUE(sink);
        sink->success(batch);
        QApplication::processEvents();
    }

    channels::ChannelMessenger messenger;
    QVariantList initial;
    std::shared_ptr<channels::EventSink> sink;
    int takes = 0;
};

// Opens files by extension; while `hold` is set, each call waits for `release`.
class FakeOpener : public QObject, public DocumentOpener {
    Q_OBJECT
public:
    QCoro::Task<QList<OpenResult>> openDroppedFiles(QList<DocsDroppedFile> files, DocsTabPolicy policy) override
    {
        calls.append(files);
        policies.append(policy);
        if (hold)
            co_await qCoro(this, &FakeOpener::release);
        QList<OpenResult> results;
        for (auto const& file : files) {
            OpenResult r;
            QString const name = file.fileName.value_or(QFileInfo(*file.path).fileName());
            if (name.endsWith(QLatin1String(".pdf"))) {
                r.kind = OpenResult::Kind::OpenedNew;
                r.tab.documentId = name;
                r.tab.uid = QStringLiteral("u-") + name;
                r.uid = r.tab.uid;
            } else {
                r.kind = OpenResult::Kind::OpenFailed;
                r.message = name + QStringLiteral(": unsupported file type.");
            }
            results.append(r);
        }
        finished.append(files);
        co_return results;
    }
    bool hold = false;
    QList<QList<DocsDroppedFile>> calls;
    QList<QList<DocsDroppedFile>> finished;
    QList<DocsTabPolicy> policies;

signals:
    void release();
};

class GateTest : public testing::Test {
protected:
    void makeGate()
    {
        bridge = new ChannelOpenWithBridge(host.messenger, &window);
        service = new OpenWithService(bridge, &window);
        OpenWithGate::Hooks hooks;
        hooks.documents = [this] { return &opener; };
        hooks.navigate = [this](QString const& location) { navigations << location; };
        hooks.showError = [this](QString const& text) { errors << text; };
        gate = new OpenWithGate(service, new QLabel(QStringLiteral("content")), hooks, &window);
    }
    void showAndWaitForStart()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return service->isStarted() && host.sink; }, 5000));
        QApplication::processEvents();
    }

    FakeHost host;
    FakeOpener opener;
    QWidget window;
    ChannelOpenWithBridge* bridge = nullptr;
    OpenWithService* service = nullptr;
    OpenWithGate* gate = nullptr;
    QStringList navigations;
    QStringList errors;
};

TEST(OpenWithGateText, FailureSuffixCountsTheOtherFiles)
{
    struct Case {
        QStringList failures;
        char const* text;
    };
    for (Case const& c : { Case { {}, "" }, Case { { "a: x." }, "a: x." },
             Case { { "a: x.", "b" }, "a: x. (1 more file could not be opened.)" },
             Case { { "a: x.", "b", "c", "d" }, "a: x. (3 more files could not be opened.)" } })
        EXPECT_EQ(OpenWithGate::failureText(c.failures), QString::fromUtf8(c.text));
}

TEST_F(GateTest, LaunchFilesOpenAfterTheFirstFrameAndTheRouterGoesToTheFirst)
{
    host.initial = { FakeHost::entry(QStringLiteral("/a/x.pdf")) };
    makeGate();
    EXPECT_FALSE(service->isStarted());
    EXPECT_EQ(host.takes, 0);
    showAndWaitForStart();
    EXPECT_EQ(host.takes, 1);
    ASSERT_EQ(opener.calls.size(), 1);
    EXPECT_EQ(opener.calls[0],
        (QList<DocsDroppedFile> { { QStringLiteral("/a/x.pdf"), std::nullopt, QStringLiteral("x.pdf") } }));
    EXPECT_EQ(opener.policies[0], DocsTabPolicy::focusExisting);
    EXPECT_EQ(navigations, QStringList { QStringLiteral("/docs/x.pdf?t=u-x.pdf&p=1&kind=generic") });
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GateTest, ABatchOpensItsGoodFilesAndReportsTheRestOnce)
{
    makeGate();
    showAndWaitForStart();
    // Blank and repeated paths collapse; a malformed entry is skipped alone.
    host.send({ FakeHost::entry(QStringLiteral(" /a/x.pdf")), FakeHost::entry(QStringLiteral("/a/x.pdf")),
        FakeHost::entry(QString()), QVariantMap { { QStringLiteral("path"), 7 } },
        FakeHost::entry(QStringLiteral("/a/y.zip"), QString()) });
    ASSERT_EQ(opener.calls.size(), 1);
    EXPECT_EQ(opener.calls[0].size(), 2);
    EXPECT_EQ(opener.calls[0][1].fileName, std::nullopt);
    EXPECT_EQ(navigations.size(), 1);
    EXPECT_EQ(errors, QStringList { QStringLiteral("y.zip: unsupported file type.") });

    host.send({ FakeHost::entry(QStringLiteral("/a.zip")), FakeHost::entry(QStringLiteral("/b.zip")),
        FakeHost::entry(QStringLiteral("/c.zip")) });
    EXPECT_EQ(navigations.size(), 1);
    EXPECT_EQ(errors.last(), QStringLiteral("a.zip: unsupported file type. (2 more files could not be opened.)"));

    // Things that are not batches of entries do nothing.
    host.send({ QStringLiteral("x"), 3 });
    EXPECT_EQ(opener.calls.size(), 2);
}

TEST_F(GateTest, BatchesOpenOneAfterAnotherInArrivalOrder)
{
    makeGate();
    showAndWaitForStart();
    opener.hold = true;
    host.send({ FakeHost::entry(QStringLiteral("/1.pdf")) });
    host.send({ FakeHost::entry(QStringLiteral("/2.pdf")) });
    EXPECT_EQ(opener.calls.size(), 1);
    EXPECT_TRUE(gate->isBusy());
    emit opener.release();
    QApplication::processEvents();
    ASSERT_EQ(opener.calls.size(), 2);
    EXPECT_EQ(opener.finished.size(), 1);
    EXPECT_EQ(*opener.calls[1][0].path, QStringLiteral("/2.pdf"));
    emit opener.release();
    QApplication::processEvents();
    EXPECT_EQ(opener.finished.size(), 2);
    EXPECT_EQ(navigations.size(), 2);
    EXPECT_FALSE(gate->isBusy());
}

TEST_F(GateTest, WithoutAGateBatchesWaitInTheServiceForTheNextListener)
{
    makeGate();
    showAndWaitForStart();
    opener.hold = true;
    host.send({ FakeHost::entry(QStringLiteral("/1.pdf")) });
    delete gate; // while the first batch is still opening
    emit opener.release();
    QApplication::processEvents();
    EXPECT_TRUE(navigations.isEmpty());

    host.send({ FakeHost::entry(QStringLiteral("/2.pdf")) });
    EXPECT_EQ(service->bufferedCount(), 1);
    opener.hold = false;
    OpenWithGate::Hooks hooks;
    hooks.documents = [this] { return &opener; };
    hooks.navigate = [this](QString const& location) { navigations << location; };
    OpenWithGate again(service, nullptr, hooks);
    EXPECT_EQ(service->bufferedCount(), 0);
    QApplication::processEvents();
    EXPECT_EQ(navigations.size(), 1);
}

TEST_F(GateTest, AnotherServiceIsStartedAtOnceAndTheOldOneNoLongerHeard)
{
    makeGate();
    showAndWaitForStart();
    FakeHost otherHost;
    otherHost.initial = { FakeHost::entry(QStringLiteral("/other.pdf")) };
    auto* otherBridge = new ChannelOpenWithBridge(otherHost.messenger, &window);
    auto* other = new OpenWithService(otherBridge, &window);
    gate->setService(other);
    QApplication::processEvents();
    EXPECT_TRUE(other->isStarted());
    ASSERT_EQ(opener.calls.size(), 1);
    EXPECT_EQ(*opener.calls[0][0].path, QStringLiteral("/other.pdf"));

    host.send({ FakeHost::entry(QStringLiteral("/old.pdf")) });
    EXPECT_EQ(opener.calls.size(), 1);
    EXPECT_EQ(service->bufferedCount(), 1);
}

}

#include "open_with_gate_test.moc"
