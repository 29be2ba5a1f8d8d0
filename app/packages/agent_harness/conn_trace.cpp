#include "app/packages/agent_harness/conn_trace.h"

#include "app/packages/agent_harness/http_client.h"
#include "app/platform/values/url_redaction.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcConnTrace, "agent_harness.conn_trace")

namespace tessarin::agent_harness {

namespace {

    double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

    // Trace and snapshot files may hold request bodies: only the user may read them.
    void writeFile(QString const& path, QByteArray const& bytes, bool append)
    {
        int const flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
        int const fd = ::open(QFile::encodeName(path).constData(), flags, 0600);
        if (fd < 0)
            return;
        qsizetype written = 0;
        while (written < bytes.size()) {
            auto const n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        ::fsync(fd);
        ::close(fd);
    }

    std::optional<QString> envPath(char const* name)
    {
        QByteArray const value = qgetenv(name);
        if (value.trimmed().isEmpty())
            return std::nullopt;
        return QString::fromLocal8Bit(value);
    }

    // Traces requests whose body is in memory, which is every request of the pipeline, into the
    // trace that made the client (which outlives it).
    class TracedProviderClient final : public ProviderHttpClient {
    public:
        TracedProviderClient(ConnTrace& trace, ProviderHttpClientPtr inner)
            : m_trace(trace)
            , m_inner(std::move(inner))
        {
        }

        ProviderReplyPtr send(ProviderRequest const& request) override
        {
            auto& trace = m_trace;
            int const seq = trace.nextSeq();
            auto timer = std::make_shared<QElapsedTimer>();
            timer->start();
            trace.requestStart(seq, request.method, request.url);
            trace.payloadSnapshot(request.body, request.headers, request.method, request.url);
            auto reply = m_inner->send(request);
            auto* r = reply.get();
            QObject::connect(r, &ProviderReply::headersReady, r, [&trace, r, seq, timer] {
                auto& t = trace;
                t.firstByte(seq, double(timer->elapsed()) / 1000.0);
                t.requestDone(seq, r->statusCode());
            });
            QObject::connect(r, &ProviderReply::finished, r, [&trace, r] {
                auto const failure = r->failure();
                if (!failure)
                    return;
                // The local port of a connection is not known here, so a failure cannot be
                // blamed on a stale pooled socket.
                if (r->headersReceived())
                    trace.streamError(*failure);
                else
                    trace.connectFailed(*failure);
            });
            return reply;
        }

    private:
        ConnTrace& m_trace;
        ProviderHttpClientPtr m_inner;
    };

} // namespace

bool isTrueFlag(QByteArray const& value)
{
    QByteArray const v = value.trimmed().toLower();
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

ConnTrace& ConnTrace::instance()
{
    static ConnTrace trace;
    return trace;
}

void ConnTrace::configureFromEnv()
{
    if (m_configured)
        return;
    m_configured = true;
    if (isTrueFlag(qgetenv("ZEPH_CONN_DEBUG")) || isTrueFlag(qgetenv("ZEPH_PROVIDER_DEBUG")))
        enable();
}

void ConnTrace::enable()
{
    m_enabled = true;
    m_traceFile = envPath("ZEPH_CONN_TRACE_FILE");
    m_payloadSnapshotPath = envPath("ZEPH_CONN_PAYLOAD_SNAPSHOT");
    if (m_payloadSnapshotPath)
        qCWarning(lcConnTrace) << "Request payload snapshots are on: every provider request body is written to"
                               << *m_payloadSnapshotPath;
}

std::shared_ptr<ProviderHttpClient> ConnTrace::tracedClient(std::shared_ptr<ProviderHttpClient> inner)
{
    if (!m_enabled)
        return nullptr;
    return std::make_shared<TracedProviderClient>(*this, std::move(inner));
}

void ConnTrace::emitEvent(Json const& fields)
{
    if (!m_enabled)
        return;
    QByteArray line = "ZEPH_CONN " + QByteArray::fromStdString(fields.dump()) + "\n";
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (m_traceFile)
        writeFile(*m_traceFile, line, true);
}

void ConnTrace::requestStart(int seq, QByteArray const& method, QUrl const& url)
{
    emitEvent({ { "event", "request_start" }, { "seq", seq }, { "method", method.toStdString() },
        { "url", values::redactUrl(url).toStdString() }, { "fresh", nullptr } });
}

void ConnTrace::firstByte(int seq, double wallSec)
{
    // QtNetwork does not tell the local port, so every answer counts as a fresh connection
    // and the pool stays empty.
    emitEvent({ { "event", "first_byte" }, { "seq", seq }, { "wallSec", round3(wallSec) }, { "slow", wallSec > 120.0 },
        { "fresh", true }, { "poolSize", 0 } });
}

void ConnTrace::requestDone(int seq, int statusCode)
{
    emitEvent({ { "event", "request_done" }, { "seq", seq }, { "statusCode", statusCode } });
}

void ConnTrace::connectFailed(QString const& error)
{
    emitEvent({ { "event", "connect_failed" }, { "error", error.toStdString() } });
}

void ConnTrace::streamError(QString const& error)
{
    emitEvent({ { "event", "stream_error" }, { "error", error.toStdString() } });
}

void ConnTrace::idleWatchdogFired(double idleSec)
{
    emitEvent({ { "event", "idle_watchdog_fired" }, { "idleSec", round3(idleSec) } });
}

void ConnTrace::connectWatchdogFired(double timeoutSec, int attempt)
{
    emitEvent({ { "event", "connect_watchdog_fired" }, { "timeoutSec", round3(timeoutSec) }, { "attempt", attempt } });
}

void ConnTrace::retry(int attempt, double delaySec, QString const& reason)
{
    emitEvent({ { "event", "retry" }, { "attempt", attempt }, { "delaySec", round3(delaySec) },
        { "reason", reason.toStdString() } });
}

void ConnTrace::payloadSnapshot(
    QByteArray const& body, ProviderHeaders const& headers, QByteArray const& method, QUrl const& url)
{
    if (!m_enabled || !m_payloadSnapshotPath)
        return;
    static QStringList const secretHeaders { "authorization", "x-api-key", "cookie", "set-cookie" };
    Json headerJson = Json::object();
    for (auto const& [name, value] : headers) {
        bool const secret = secretHeaders.contains(name.toLower());
        headerJson[name.toStdString()] = secret ? std::string("**redacted**") : value.toStdString();
    }
    Json snapshot = Json::object();
    snapshot["capturedAtSec"] = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    snapshot["method"] = method.toStdString();
    snapshot["url"] = values::redactUrl(url, values::UrlQuery::SecretsMasked).toStdString();
    snapshot["headers"] = headerJson;
    snapshot["body"] = QString::fromUtf8(body).toStdString();
    writeFile(*m_payloadSnapshotPath, QByteArray::fromStdString(snapshot.dump()), false);
}

} // namespace tessarin::agent_harness
