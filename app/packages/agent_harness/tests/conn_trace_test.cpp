#include "fake_client.h"
#include "fixture_support.h"

#include "app/packages/agent_harness/conn_trace.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace tessarin::agent_harness::testing {
namespace {

    using ::testing::HasSubstr;
    using ::testing::Not;

    TEST(ConnTrace, FlagValues)
    {
        struct Case {
            char const* value;
            bool on;
        };
        Case const cases[] = { { " YES ", true }, { "1", true }, { "true", true }, { "On", true }, { "2", false },
            { "", false }, { "no", false } };
        for (auto const& c : cases)
            EXPECT_EQ(isTrueFlag(c.value), c.on) << c.value;
    }

    class TracedRequests : public ::testing::Test {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(dir.isValid());
            tracePath = dir.filePath("trace.jsonl");
            snapshotPath = dir.filePath("snapshot.json");
            qputenv("ZEPH_CONN_TRACE_FILE", tracePath.toLocal8Bit());
            qputenv("ZEPH_CONN_PAYLOAD_SNAPSHOT", snapshotPath.toLocal8Bit());
            trace.enable();
        }
        void TearDown() override
        {
            qunsetenv("ZEPH_CONN_TRACE_FILE");
            qunsetenv("ZEPH_CONN_PAYLOAD_SNAPSHOT");
        }

        static QByteArray read(QString const& path)
        {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }

        // A trace of the test's own; the process's trace stays as the environment set it.
        ConnTrace trace;
        QTemporaryDir dir;
        QString tracePath;
        QString snapshotPath;
    };

    TEST_F(TracedRequests, TraceLinesAndASnapshotWithoutCredentials)
    {
        auto inner = std::make_shared<FakeClient>(
            [](FakeReply& r, ProviderRequest const&, int) { serveStream(r, "data: x\n\n"); });
        auto traced = trace.tracedClient(inner);
        ASSERT_TRUE(traced);
        ProviderRequest request;
        request.url = QUrl("https://api.example.com/v1/messages?api_key=K");
        request.headers = { { "content-type", "application/json" }, { "X-Api-Key", "sk-ant-secret" },
            { "authorization", "Bearer sk" } };
        request.body = "{\"model\":\"m\"}";
        auto reply = traced->send(request);
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));

        QByteArray const trace = read(tracePath);
        auto const lines = trace.split('\n');
        ASSERT_GE(lines.size(), 3);
        auto const start = nlohmann::ordered_json::parse(lines[0].mid(QByteArray("ZEPH_CONN ").size()).toStdString());
        EXPECT_EQ(start.dump(),
            R"({"event":"request_start","seq":1,"method":"POST","url":"https://api.example.com/v1/messages","fresh":null})");
        EXPECT_THAT(lines[1].toStdString(), HasSubstr(R"("event":"first_byte","seq":1)"));
        EXPECT_THAT(lines[2].toStdString(), HasSubstr(R"({"event":"request_done","seq":1,"statusCode":200})"));

        QByteArray const snapshot = read(snapshotPath);
        auto const json = nlohmann::ordered_json::parse(snapshot.toStdString());
        EXPECT_EQ(json["url"], "https://api.example.com/v1/messages?api_key=**redacted**");
        EXPECT_EQ(json["headers"]["X-Api-Key"], "**redacted**");
        EXPECT_EQ(json["headers"]["authorization"], "**redacted**");
        EXPECT_EQ(json["body"], "{\"model\":\"m\"}");
        EXPECT_THAT(snapshot.toStdString(), Not(HasSubstr("sk-ant-secret")));
        for (auto const& path : { tracePath, snapshotPath }) {
            struct stat st { };
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << path.toStdString();
        }
    }

    TEST_F(TracedRequests, FailuresAreTraced)
    {
        auto inner = std::make_shared<FakeClient>([](FakeReply& r, ProviderRequest const&, int) {
            after(&r, 0, [&r] { r.fail(QStringLiteral("Connection refused")); });
        });
        auto reply
            = trace.tracedClient(inner)->send(ProviderRequest { "POST", QUrl("http://127.0.0.1:9/x"), {}, "{}" });
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        EXPECT_THAT(
            read(tracePath).toStdString(), HasSubstr(R"({"event":"connect_failed","error":"Connection refused"})"));
    }

    TEST(ConnTraceOff, NothingIsTracedWhenOff)
    {
        ConnTrace trace;
        EXPECT_FALSE(trace.tracedClient(std::make_shared<FakeClient>([](FakeReply&, ProviderRequest const&, int) {})));
    }

} // namespace
} // namespace tessarin::agent_harness::testing
