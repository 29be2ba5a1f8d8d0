#pragma once

// A scripted HTTP client: each send hands its reply to the test, which answers it (or not)
// from the event loop. Replaces the network for the pipeline's timing and failure cases.

#include "app/packages/agent_harness/http_client.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <vector>

namespace tessarin::agent_harness::testing {

class FakeReply final : public ProviderReply {
public:
    using ProviderReply::ProviderReply;

    bool headersReceived() const override { return m_headers; }
    int statusCode() const override { return m_status; }
    HeaderList headers() const override { return m_headerList; }
    QByteArray read(qint64 maxBytes) override
    {
        if (maxBytes < 0 || maxBytes >= m_body.size())
            return std::exchange(m_body, {});
        QByteArray head = m_body.left(maxBytes);
        m_body.remove(0, maxBytes);
        return head;
    }
    bool isFinished() const override { return m_finished; }
    std::optional<QString> failure() const override { return m_failure; }
    void abort() override
    {
        m_aborted = true;
        m_finished = true;
    }
    bool aborted() const { return m_aborted; }
    qsizetype unreadBytes() const { return m_body.size(); }

    void respond(int status, HeaderList headers = {})
    {
        if (m_aborted)
            return;
        m_status = status;
        m_headerList = std::move(headers);
        m_headers = true;
        Q_EMIT headersReady();
    }
    void write(QByteArray const& bytes)
    {
        if (m_aborted)
            return;
        m_body += bytes;
        Q_EMIT readyRead();
    }
    void finish()
    {
        if (m_aborted)
            return;
        m_finished = true;
        Q_EMIT finished();
    }
    void fail(QString const& message)
    {
        if (m_aborted)
            return;
        m_failure = message;
        m_finished = true;
        Q_EMIT finished();
    }

private:
    bool m_headers = false;
    bool m_finished = false;
    bool m_aborted = false;
    int m_status = 0;
    HeaderList m_headerList;
    QByteArray m_body;
    std::optional<QString> m_failure;
};

class FakeClient final : public ProviderHttpClient {
public:
    using Script = std::function<void(FakeReply& reply, ProviderRequest const& request, int index)>;

    explicit FakeClient(Script script)
        : m_script(std::move(script))
    {
    }

    ProviderReplyPtr send(ProviderRequest const& request) override
    {
        auto reply = std::make_shared<FakeReply>(request.url);
        requests.push_back(request);
        replies.push_back(reply);
        int const index = int(requests.size()) - 1;
        m_script(*reply, request, index);
        return reply;
    }

    std::vector<ProviderRequest> requests;
    std::vector<std::shared_ptr<FakeReply>> replies;

private:
    Script m_script;
};

inline void after(int ms, std::function<void()> fn)
{
    QTimer::singleShot(ms, QCoreApplication::instance(), std::move(fn));
}

// Runs `fn` later unless `context` is gone by then (a reply of an earlier test, say).
inline void after(QObject* context, int ms, std::function<void()> fn)
{
    QTimer::singleShot(ms, context, std::move(fn));
}

// Answers with status 200, an event-stream content type and `body`, then ends.
inline void serveStream(FakeReply& reply, QByteArray body, int delayMs = 0)
{
    after(&reply, delayMs, [&reply, body] {
        reply.respond(200, { { "Content-Type", "text/event-stream" } });
        reply.write(body);
        reply.finish();
    });
}

} // namespace tessarin::agent_harness::testing
