#include "app/platform/channels/channels.h"

#include "app/platform/async/wait.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <QThread>

#include <stdexcept>
#include <thread>

using namespace tessarin::channels;
using tessarin::async::waitForTask;

namespace {

// A host-side handler in the shape the trash channel has: one method, a map argument with a
// text "path", snake_case error codes.
MethodResponse trashHandler(MethodCall const& call)
{
    if (call.method != "trash")
        return MethodResponse::notImplemented();
    QString const path = call.arguments.typeId() == QMetaType::QVariantMap
        ? call.arguments.toMap().value("path").toString()
        : QString();
    if (path.isEmpty())
        return MethodResponse::error("bad_args", "A file path is required");
    if (path == "/missing")
        return MethodResponse::error("trash_failed", "The file doesn't exist.");
    return MethodResponse::success();
}

void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(MethodChannelTest, AnswersSuccessErrorAndNotImplemented)
{
    ChannelMessenger messenger;
    MethodChannel host("tessarin/trash", messenger);
    host.setMethodCallHandler(trashHandler);
    MethodChannel app("tessarin/trash", messenger);

    struct Case {
        QString method;
        QVariant arguments;
        MethodResponse::Kind kind;
        QString code;
        QString message;
    };
    std::vector<Case> const cases = {
        { "trash", QVariantMap { { "path", "/a/x.pdf" } }, MethodResponse::Kind::Success, "", "" },
        { "trash", QVariantMap { { "path", "" } }, MethodResponse::Kind::Error, "bad_args", "A file path is required" },
        { "trash", QVariantList { "/a/x.pdf" }, MethodResponse::Kind::Error, "bad_args", "A file path is required" },
        { "trash", QVariant(), MethodResponse::Kind::Error, "bad_args", "A file path is required" },
        { "trash", QVariantMap { { "path", "/missing" } }, MethodResponse::Kind::Error, "trash_failed",
            "The file doesn't exist." },
        { "delete", QVariantMap { { "path", "/a/x.pdf" } }, MethodResponse::Kind::NotImplemented, "", "" },
    };
    for (auto const& c : cases) {
        MethodResponse const response = app.call(c.method, c.arguments);
        EXPECT_EQ(response.kind(), c.kind) << c.method.toStdString() << " " << c.code.toStdString();
        EXPECT_EQ(response.code(), c.code);
        EXPECT_EQ(response.message(), c.message);
    }
}

TEST(MethodChannelTest, InvokeMethodRaisesTypedErrors)
{
    ChannelMessenger messenger;
    MethodChannel channel("tessarin/open_with", messenger);
    channel.setMethodCallHandler([](MethodCall const& call) {
        if (call.method == "takeInitialFiles")
            return MethodResponse::success(
                QVariantList { QVariantMap { { "path", "/a/x.pdf" }, { "name", "x.pdf" } } });
        if (call.method == "explode")
            throw std::runtime_error("handler bug");
        return MethodResponse::notImplemented();
    });

    QVariant const files = waitForTask(channel.invokeMethod("takeInitialFiles"));
    ASSERT_EQ(files.toList().size(), 1);
    EXPECT_EQ(files.toList()[0].toMap()["name"], "x.pdf");

    try {
        waitForTask(channel.invokeMethod("other"));
        FAIL() << "expected NotImplementedError";
    } catch (NotImplementedError const& e) {
        EXPECT_EQ(e.displayText(), "No implementation found for method other on channel tessarin/open_with");
    }
    try {
        waitForTask(channel.invokeMethod("explode"));
        FAIL() << "expected ChannelError";
    } catch (ChannelError const& e) {
        EXPECT_EQ(e.code(), "error");
        EXPECT_EQ(e.message(), "handler bug");
    }
    // A channel nobody registered answers not-implemented too.
    EXPECT_THROW(waitForTask(MethodChannel("tessarin/none", messenger).invokeMethod("x")), NotImplementedError);
    channel.setMethodCallHandler({});
    EXPECT_EQ(channel.call("takeInitialFiles").kind(), MethodResponse::Kind::NotImplemented);
}

TEST(EventChannelTest, BroadcastSessionStartsWithTheFirstListenerAndEndsWithTheLast)
{
    ChannelMessenger messenger;
    EventChannel channel("tessarin/open_with_events", messenger);
    int listens = 0;
    int cancels = 0;
    std::shared_ptr<EventSink> sink;
    channel.setStreamHandler({
        [&](QVariant const&, std::shared_ptr<EventSink> s) {
            ++listens;
            sink = std::move(s);
            // Sent during listen: still reaches the new listener.
            sink->success(QVariantList { "pending" });
        },
        [&](QVariant const&) { ++cancels; },
    });

    auto first = channel.listen();
    QSignalSpy firstEvents(first.get(), &EventSubscription::event);
    auto second = channel.listen();
    QSignalSpy secondEvents(second.get(), &EventSubscription::event);
    QSignalSpy secondErrors(second.get(), &EventSubscription::error);
    QSignalSpy secondDone(second.get(), &EventSubscription::done);
    EXPECT_EQ(listens, 1);

    sink->success("batch 1");
    sink->error("boom", "host failed");
    drainEvents();
    ASSERT_EQ(firstEvents.count(), 2);
    EXPECT_EQ(firstEvents[0][0].toList(), QVariantList { "pending" });
    EXPECT_EQ(firstEvents[1][0], "batch 1");
    EXPECT_EQ(secondEvents.count(), 2);
    ASSERT_EQ(secondErrors.count(), 1);
    EXPECT_EQ(secondErrors[0][0], "boom");

    first.reset();
    sink->success("batch 2");
    sink->endOfStream();
    drainEvents();
    EXPECT_EQ(firstEvents.count(), 2);
    EXPECT_EQ(secondEvents.count(), 3);
    EXPECT_EQ(secondDone.count(), 1);
    EXPECT_EQ(cancels, 0);

    second->cancel();
    EXPECT_EQ(cancels, 1);
    auto staleSink = sink;
    auto third = channel.listen();
    QSignalSpy thirdEvents(third.get(), &EventSubscription::event);
    EXPECT_EQ(listens, 2);
    staleSink->success("from the ended session");
    drainEvents();
    // Only the new session's own "pending" event arrives.
    ASSERT_EQ(thirdEvents.count(), 1);
    EXPECT_EQ(thirdEvents[0][0].toList(), QVariantList { "pending" });
}

TEST(EventChannelTest, EventsSentBeforeAListenerCancelsAreNotDeliveredAfterward)
{
    ChannelMessenger messenger;
    EventChannel channel("events", messenger);
    std::shared_ptr<EventSink> sink;
    channel.setStreamHandler({ [&](QVariant const&, std::shared_ptr<EventSink> s) { sink = std::move(s); }, {} });
    auto subscription = channel.listen();
    QSignalSpy events(subscription.get(), &EventSubscription::event);
    sink->success("queued");
    subscription->cancel();
    drainEvents();
    EXPECT_EQ(events.count(), 0);
}

TEST(EventChannelTest, EventsFromAnotherThreadArriveInOrderOnTheMessengerThread)
{
    ChannelMessenger messenger;
    EventChannel channel("threaded", messenger);
    std::shared_ptr<EventSink> sink;
    channel.setStreamHandler({ [&](QVariant const&, std::shared_ptr<EventSink> s) { sink = std::move(s); }, {} });
    auto subscription = channel.listen();
    QList<int> received;
    QObject::connect(subscription.get(), &EventSubscription::event, [&](QVariant const& v) {
        EXPECT_EQ(QThread::currentThread(), messenger.thread());
        received << v.toInt();
    });
    std::thread worker([sink] {
        for (int i = 0; i < 100; ++i)
            sink->success(i);
    });
    worker.join();
    drainEvents();
    QList<int> expected;
    for (int i = 0; i < 100; ++i)
        expected << i;
    EXPECT_EQ(received, expected);
}
