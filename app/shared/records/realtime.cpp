#include "app/shared/records/realtime.h"

#include "app/platform/sse/sse_decoder.h"
#include "app/shared/records/records_error.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcRealtime, "tessarin.records.realtime")

namespace tessarin::records {

Realtime::Realtime(RecordsClient& client, QObject* parent)
    : QObject(parent)
    , m_client(client)
{
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, &Realtime::connectStream);
}

Realtime::~Realtime()
{
    if (m_stream) {
        m_stream->disconnect(this);
        m_stream->abort();
        m_stream->deleteLater();
    }
}

QStringList Realtime::topics() const
{
    QStringList out;
    for (auto const& [id, entry] : m_listeners)
        if (!out.contains(entry.first))
            out << entry.first;
    return out;
}

void Realtime::connectStream()
{
    if (m_stream || m_listeners.empty())
        return;
    QUrl url = m_client.baseUrl();
    QString base = url.path();
    while (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + QStringLiteral("/api/realtime"));
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Accept-Language", RecordsClient::languageTag);
    if (!m_client.authStore().token().isEmpty())
        request.setRawHeader("Authorization", m_client.authStore().token().toUtf8());
    m_decoder = std::make_unique<sse::SseDecoder>();
    m_utf8 = QStringDecoder(QStringDecoder::Utf8);
    m_stream = m_network.get(request);
    connect(m_stream, &QNetworkReply::readyRead, this, &Realtime::onData);
    connect(m_stream, &QNetworkReply::finished, this, &Realtime::onStreamEnded);
}

void Realtime::onData()
{
    if (!m_stream)
        return;
    QString text = m_utf8.decode(m_stream->readAll());
    try {
        for (auto const& event : m_decoder->feed(text))
            dispatch(event.event.value_or(QStringLiteral("message")), event.data);
    } catch (std::exception const&) {
        qCWarning(lcRealtime) << "The realtime stream sent an event it cannot read; connecting again.";
        m_stream->abort();
    }
}

void Realtime::dispatch(QString const& event, QString const& data)
{
    if (event == u"PB_CONNECT") {
        auto json = values::parseJson(data.toUtf8(), { .maxBytes = 64 * 1024, .maxDepth = 8 });
        m_clientId = json && json->is_object() ? values::stringOf(json->value("clientId", values::Json())) : QString();
        if (m_clientId.isEmpty())
            return;
        Q_EMIT connected(m_clientId);
        postTopics();
        return;
    }
    auto json = values::parseJson(data.toUtf8(), { .maxBytes = 16 * 1024 * 1024, .maxDepth = 128 });
    if (!json) {
        qCWarning(lcRealtime) << "A realtime event was not JSON; it is skipped.";
        return;
    }
    // Listeners may unsubscribe while they are called: call a copy.
    std::vector<Listener> targets;
    for (auto const& [id, entry] : m_listeners)
        if (entry.first == event)
            targets.push_back(entry.second);
    for (auto const& listener : targets)
        listener(*json);
}

void Realtime::onStreamEnded()
{
    if (m_stream)
        m_stream->deleteLater();
    m_stream = nullptr;
    bool was = !m_clientId.isEmpty();
    m_clientId.clear();
    if (was)
        Q_EMIT disconnected();
    if (!m_listeners.empty())
        m_reconnect.start(m_reconnectDelay);
}

QCoro::Task<> Realtime::postTopics()
{
    if (m_clientId.isEmpty())
        co_return;
    values::Json body = values::Json::object();
    body["clientId"] = m_clientId.toStdString();
    values::Json list = values::Json::array();
    for (auto const& topic : topics())
        list.push_back(topic.toStdString());
    body["subscriptions"] = std::move(list);
    QPointer<Realtime> self(this);
    try {
        co_await m_client.send(QByteArrayLiteral("POST"), QStringLiteral("/api/realtime"), {}, std::move(body));
        if (self)
            Q_EMIT self->topicsPosted();
    } catch (std::exception const&) {
        // The connection is cut so the next one posts the topics again.
        qCWarning(lcRealtime) << "The realtime topics could not be posted; connecting again.";
        if (self && self->m_stream)
            self->m_stream->abort();
    }
}

QCoro::Task<quint64> Realtime::subscribe(QString topic, Listener listener)
{
    quint64 id = m_nextId++;
    m_listeners.emplace(id, std::make_pair(std::move(topic), std::move(listener)));
    if (!m_clientId.isEmpty()) {
        co_await postTopics();
        co_return id;
    }
    if (!m_stream) {
        m_reconnect.stop();
        connectStream();
    }
    // The connection's greeting posts every topic; the subscription stands once that is done.
    co_await qCoro(this, &Realtime::topicsPosted, subscribeWait);
    co_return id;
}

QCoro::Task<> Realtime::unsubscribe(quint64 id)
{
    m_listeners.erase(id);
    if (m_listeners.empty()) {
        m_reconnect.stop();
        if (m_stream)
            m_stream->abort();
        co_return;
    }
    co_await postTopics();
}

} // namespace tessarin::records
