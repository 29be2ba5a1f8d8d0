#pragma once

// The signal-driven half of one HTTP fetch: it owns the reply, its timers and the redirect
// checks, and says `done` once with the outcome. Private to the web folder.

#include "app/packages/agent_harness/web/fetch_types.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

namespace tessarin::agent_harness {

class PageLoader : public QObject {
    Q_OBJECT
public:
    PageLoader(QNetworkAccessManager& network, HttpFetchRequest const& request, FetchLimits const& limits);
    ~PageLoader() override;

    void start();
    bool isDone() const { return m_outcome.has_value(); }
    FetchOutcome const& outcome() const { return *m_outcome; }

    // The Location header of the answer, when it had one.
    QByteArray const& location() const { return m_location; }

Q_SIGNALS:
    void done();

private:
    void onReadyRead();
    void onFinished();
    void finish(FetchOutcome outcome);
    void fail(FetchFailureKind kind, QString message);
    WebPage page() const;

    QNetworkAccessManager& m_network;
    HttpFetchRequest m_request;
    FetchLimits m_limits;
    QPointer<QNetworkReply> m_reply;
    QTimer m_idle;
    QTimer m_whole;
    QByteArray m_body;
    bool m_truncated = false;
    QByteArray m_location;
    std::optional<FetchOutcome> m_outcome;
};

} // namespace tessarin::agent_harness
