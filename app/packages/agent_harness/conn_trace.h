#pragma once

// Opt-in diagnostics of the connections to model endpoints, switched on by the environment:
// one JSON line per event on standard error (and in a trace file), and a snapshot of the
// last request with its credentials redacted.

#include "app/packages/agent_harness/conversation.h"
#include "app/packages/agent_harness/provider_headers.h"

#include <QElapsedTimer>
#include <QUrl>
#include <memory>

namespace tessarin::agent_harness {

class ProviderHttpClient;

class ConnTrace {
public:
    static ConnTrace& instance();

    // Reads the environment once per process.
    void configureFromEnv();
    void enable();
    bool enabled() const { return m_enabled; }
    std::optional<QString> const& traceFile() const { return m_traceFile; }
    std::optional<QString> const& payloadSnapshotPath() const { return m_payloadSnapshotPath; }

    // A traced client over `inner` when tracing is on, else none.
    std::shared_ptr<ProviderHttpClient> tracedClient(std::shared_ptr<ProviderHttpClient> inner);

    void emitEvent(Json const& fields);
    int nextSeq() { return ++m_seq; }

    void requestStart(int seq, QByteArray const& method, QUrl const& url);
    void firstByte(int seq, double wallSec);
    void requestDone(int seq, int statusCode);
    void connectFailed(QString const& error);
    void streamError(QString const& error);
    void idleWatchdogFired(double idleSec);
    void connectWatchdogFired(double timeoutSec, int attempt);
    void retry(int attempt, double delaySec, QString const& reason);
    void payloadSnapshot(
        QByteArray const& body, ProviderHeaders const& headers, QByteArray const& method, QUrl const& url);

private:
    bool m_enabled = false;
    bool m_configured = false;
    std::optional<QString> m_traceFile;
    std::optional<QString> m_payloadSnapshotPath;
    int m_seq = 0;
};

// True for "1", "true", "yes" and "on", trimmed and ignoring case.
bool isTrueFlag(QByteArray const& value);

} // namespace tessarin::agent_harness
