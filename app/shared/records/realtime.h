#pragma once

// Realtime subscriptions of the records backend over one server-sent event stream. The
// backend opens the stream with a "PB_CONNECT" event that names the connection; the client
// then posts its topics for that connection. When the stream drops, the client connects
// again after a short wait and posts every topic again, so subscribers see nothing of it
// but the events missed in between.

#include "app/platform/values/json.h"
#include "app/shared/records/records_client.h"

#include <QCoro/QCoroTask>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace tessarin::sse {
class SseDecoder;
}

namespace tessarin::records {

class Realtime : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(values::Json const& data)>;

    explicit Realtime(RecordsClient& client, QObject* parent = nullptr);
    ~Realtime() override;

    // Listens to a topic ("notifications/*", "notifications/<id>", "@oauth2"); the returned
    // id ends the subscription through unsubscribe(). The first subscription connects. It
    // completes once the backend holds the topic (or after subscribeWait when the backend
    // cannot be reached; the stream keeps trying), so an event sent right after is not lost.
    QCoro::Task<quint64> subscribe(QString topic, Listener listener);
    // Drops one subscription; the last one closes the stream.
    QCoro::Task<> unsubscribe(quint64 id);

    QString clientId() const { return m_clientId; }
    bool isConnected() const { return !m_clientId.isEmpty(); }
    // Waits between reconnections; tests shorten it.
    void setReconnectDelay(std::chrono::milliseconds delay) { m_reconnectDelay = delay; }

    static constexpr std::chrono::seconds subscribeWait { 15 };

Q_SIGNALS:
    void connected(QString clientId);
    void disconnected();
    // The backend accepted the topics of the current connection.
    void topicsPosted();

private:
    void connectStream();
    void onData();
    void onStreamEnded();
    void dispatch(QString const& event, QString const& data);
    QStringList topics() const;
    QCoro::Task<> postTopics();

    RecordsClient& m_client;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_stream;
    std::unique_ptr<sse::SseDecoder> m_decoder;
    QStringDecoder m_utf8 { QStringDecoder::Utf8 };
    QString m_clientId;
    std::map<quint64, std::pair<QString, Listener>> m_listeners;
    quint64 m_nextId = 1;
    QTimer m_reconnect;
    std::chrono::milliseconds m_reconnectDelay { 2000 };
};

} // namespace tessarin::records
