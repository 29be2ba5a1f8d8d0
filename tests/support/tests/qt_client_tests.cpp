// The loopback test server seen from Qt's network stack, as the App's services will see it.

#include "tests/support/test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QUrl>
#include <gmock/gmock.h>
#include <memory>
#include <set>
#include <string>

namespace tessarin::test_support {
namespace {

    using ::testing::ElementsAre;

    constexpr int patience_ms = 5000;

    QUrl url_of(TestServer const& server, std::string_view path)
    {
        return QUrl(QString::fromStdString(server.url(path)));
    }

    bool wait_finished(QNetworkReply* reply)
    {
        if (reply->isFinished())
            return true;
        QSignalSpy finished(reply, &QNetworkReply::finished);
        return finished.wait(patience_ms);
    }

    TEST(TestServerQt, StreamArrivesPieceByPieceAndEndsCleanly)
    {
        Gate gate;
        TestServer server;
        server.route("POST", "/v1/messages",
            Response::sse({ "event: ping\nda", "ta: {}\n\n", "data: [DONE]\n\n" }).stall(gate, 2));
        server.start();

        QNetworkAccessManager network;
        QNetworkRequest request(url_of(server, "/v1/messages"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray(R"({"stream":true})")));

        // The first two pieces are readable while the stream is still held at the gate.
        QByteArray received;
        QSignalSpy ready(reply.get(), &QNetworkReply::readyRead);
        while (received != "event: ping\ndata: {}\n\n") {
            ASSERT_TRUE(ready.wait(patience_ms));
            received += reply->readAll();
        }
        EXPECT_FALSE(reply->isFinished());

        gate.open();
        ASSERT_TRUE(wait_finished(reply.get()));
        received += reply->readAll();
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(received, "event: ping\ndata: {}\n\ndata: [DONE]\n\n");
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

        auto const recorded = server.requests();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].body, R"({"stream":true})");
        EXPECT_EQ(recorded[0].header("Content-Type"), "application/json");
    }

    TEST(TestServerQt, FollowsRedirectsToAnotherOrigin)
    {
        TestServer target;
        target.route("GET", "/landing", Response::json(200, R"({"ok":true})"));
        target.start();
        TestServer server;
        server.route("GET", "/start", Response::redirect(302, "/middle"));
        server.route("GET", "/middle", Response::redirect(308, target.url("/landing")));
        server.start();

        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url_of(server, "/start"))));
        ASSERT_TRUE(wait_finished(reply.get()));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(reply->readAll(), R"({"ok":true})");
        EXPECT_EQ(reply->url(), url_of(target, "/landing"));
        // Qt's network stack may send a request of a redirect chain twice, so the record is
        // checked for the paths it holds rather than for a count.
        std::set<std::string> paths;
        for (auto const& request : server.requests())
            paths.insert(request.path);
        EXPECT_THAT(paths, ElementsAre("/middle", "/start"));
        EXPECT_GE(target.request_count(), 1u);
    }

    TEST(TestServerQt, EarlyCloseIsAnErrorForTheClient)
    {
        TestServer server;
        server.route("GET", "/cut", Response::fixed(200, "0123456789").close_after(4));
        server.start();

        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url_of(server, "/cut"))));
        ASSERT_TRUE(wait_finished(reply.get()));
        EXPECT_NE(reply->error(), QNetworkReply::NoError);
    }

} // namespace
} // namespace tessarin::test_support
