#include "app/packages/agent_harness/mcp/mcp_transport.h"

#include <QNetworkRequest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tessarin::agent_harness::mcp {

namespace {

    int statusOf(QNetworkReply const* reply)
    {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    QString originOf(QUrl const& url)
    {
        return url.scheme().toLower() + u"://"_s + url.host().toLower() + u':'
            + QString::number(url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80));
    }

    QByteArray compact(Json const& message)
    {
        return QByteArray::fromStdString(message.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

} // namespace

void McpTransport::NetworkDeleter::operator()(QNetworkAccessManager* network) const
{
    // A transport may be dropped from inside one of its replies' handlers; the network
    // object and its replies go once that handler has returned.
    network->deleteLater();
}

McpTransport::McpTransport()
    : m_network(new QNetworkAccessManager)
    , m_closed(std::make_shared<CompletionSignal>())
{
}

McpTransport::~McpTransport() { close(); }

void McpTransport::close()
{
    if (m_closed->given())
        return;
    m_closed->give();
    // Replies still running belong to the network object; aborting them here keeps their
    // handlers from reporting into a closed transport.
    for (auto* reply : m_network->findChildren<QNetworkReply*>())
        reply->disconnect();
    for (auto* reply : m_network->findChildren<QNetworkReply*>())
        reply->abort();
}

void McpTransport::emitData(QByteArrayView data)
{
    if (auto message = parseMcpJson(data); message && message->is_object())
        emitMessage(*message);
}

void McpTransport::emitMessage(Json const& message)
{
    if (!m_closed->given() && m_listener)
        m_listener(message);
}

void McpTransport::emitErrorAnswer(Json const& message, QString const& text)
{
    auto const id = message.find("id");
    if (id == message.end() || id->is_null())
        return;
    emitMessage(mcpErrorAnswer(*id, -32603, text));
}

QNetworkRequest McpTransport::requestFor(QUrl const& url, McpHeaders const& headers) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(0);
    for (auto const& [name, value] : headers)
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    return request;
}

McpStreamableHttpTransport::McpStreamableHttpTransport(McpHttpServerConfig config, McpNetworkOptions const& options)
    : m_config(std::move(config))
{
    if (options.proxy)
        m_network->setProxy(*options.proxy);
}

void McpStreamableHttpTransport::send(Json message)
{
    if (m_closed->given())
        return;
    QNetworkRequest request = requestFor(QUrl(m_config.url), m_config.headers);
    request.setRawHeader("content-type", "application/json");
    request.setRawHeader("accept", "application/json, text/event-stream");
    if (m_sessionId)
        request.setRawHeader("mcp-session-id", m_sessionId->toUtf8());
    QNetworkReply* reply = m_network->post(request, compact(message));
    // The body is read as it arrives, so that an event-stream answer is handled event by
    // event and a JSON body can be refused once it passes the size limit.
    auto events = std::make_shared<SseParser>();
    auto body = std::make_shared<QByteArray>();
    auto closed = m_closed;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply, message, events, body, closed] {
        int const status = statusOf(reply);
        bool const stream = status < 400 && status != 202 && status != 204
            && reply->header(QNetworkRequest::ContentTypeHeader).toString().contains(u"text/event-stream");
        if (!stream) {
            *body += reply->read(mcpMaxMessageBytes + 1 - body->size());
            if (body->size() > mcpMaxMessageBytes)
                reply->abort();
            return;
        }
        for (auto const& event : events->push(reply->readAll())) {
            if (closed->given())
                return;
            emitData(event.data.toUtf8());
        }
        if (events->overflowed())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, message, events, body, closed] {
        reply->deleteLater();
        if (!closed->given())
            finishReply(reply, message, events.get(), body.get());
    });
}

void McpStreamableHttpTransport::finishReply(
    QNetworkReply* reply, Json const& message, SseParser* events, QByteArray* body)
{
    int const status = statusOf(reply);
    if (status == 0) {
        emitErrorAnswer(message, u"MCP HTTP request failed: "_s + reply->errorString());
        return;
    }
    if (!m_sessionId && reply->hasRawHeader("mcp-session-id"))
        m_sessionId = QString::fromUtf8(reply->rawHeader("mcp-session-id"));
    if (status == 202 || status == 204)
        return;
    if (status >= 400) {
        *body += reply->readAll();
        QString text = u"MCP server answered HTTP "_s + QString::number(status);
        QString const answer = QString::fromUtf8(*body);
        if (!answer.isEmpty())
            text += u": "_s + answer.left(300);
        emitErrorAnswer(message, text);
        return;
    }
    if (reply->header(QNetworkRequest::ContentTypeHeader).toString().contains(u"text/event-stream")) {
        for (auto const& event : events->push(reply->readAll()))
            emitData(event.data.toUtf8());
        return;
    }
    // A body cut off at the size limit, or by a failure, cannot be decoded and is dropped;
    // the request then ends by its time limit.
    if (reply->error() != QNetworkReply::NoError)
        return;
    *body += reply->readAll();
    if (!QString::fromUtf8(*body).trimmed().isEmpty())
        emitData(*body);
}

McpSseTransport::McpSseTransport(McpHttpServerConfig config, McpNetworkOptions const& options)
    : m_config(std::move(config))
    , m_options(options)
    , m_endpoint(std::make_shared<CompletionSignal>())
{
    if (options.proxy)
        m_network->setProxy(*options.proxy);
}

QCoro::Task<McpResult<McpValue<std::unique_ptr<McpSseTransport>>>> McpSseTransport::connect(
    McpHttpServerConfig config, McpNetworkOptions options)
{
    QString const url = config.url;
    auto transport = std::make_unique<McpSseTransport>(std::move(config), options);
    McpSseTransport* self = transport.get();
    QNetworkRequest request = self->requestFor(QUrl(url), self->m_config.headers);
    request.setRawHeader("accept", "text/event-stream");
    QNetworkReply* reply = self->m_network->get(request);
    self->m_stream = reply;
    auto endpoint = self->m_endpoint;
    auto closed = self->m_closed;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [self, reply, endpoint] {
        if (statusOf(reply) != 200) {
            if (!endpoint->given()) {
                self->m_endpointError = u"MCP SSE stream "_s + self->m_config.url + u" answered HTTP "_s
                    + QString::number(statusOf(reply));
                endpoint->give();
            }
            reply->abort();
            return;
        }
        self->takeEvents(reply->readAll());
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [self, reply, endpoint, closed] {
        reply->deleteLater();
        if (closed->given())
            return;
        if (!endpoint->given()) {
            int const status = statusOf(reply);
            QString const& url = self->m_config.url;
            if (status == 0)
                self->m_endpointError = u"cannot open MCP SSE stream "_s + url + u": "_s + reply->errorString();
            else if (status != 200)
                self->m_endpointError = u"MCP SSE stream "_s + url + u" answered HTTP "_s + QString::number(status);
            else if (reply->error() != QNetworkReply::NoError)
                self->m_endpointError = u"MCP SSE stream "_s + url + u" failed before the endpoint event"_s;
            else
                self->m_endpointError = u"MCP SSE stream "_s + url + u" closed before the endpoint event"_s;
            endpoint->give();
            return;
        }
        // The end of the event stream is the end of the session.
        self->close();
    });

    bool const named = co_await waitFor(endpoint, options.endpointWait);
    if (!named) {
        transport->close();
        co_return std::unexpected(McpError::unavailable(u"MCP SSE stream "_s + url + u" sent no endpoint event"_s));
    }
    if (transport->m_endpointError) {
        QString error = *transport->m_endpointError;
        transport->close();
        co_return std::unexpected(McpError::unavailable(std::move(error)));
    }
    co_return McpValue<std::unique_ptr<McpSseTransport>> { std::move(transport) };
}

void McpSseTransport::takeEvents(QByteArrayView bytes)
{
    auto const closed = m_closed;
    for (auto const& event : m_parser.push(bytes)) {
        if (closed->given())
            return;
        if (event.event != u"endpoint") {
            emitData(event.data.toUtf8());
            continue;
        }
        if (m_endpoint->given())
            continue;
        QUrl const base(m_config.url);
        QUrl const target = base.resolved(QUrl(event.data.trimmed()));
        // The entry's headers may carry credentials, so they only go to the server's own
        // origin.
        if (!target.isValid() || originOf(target) != originOf(base))
            m_endpointError = u"MCP SSE stream "_s + m_config.url + u" named an endpoint on another origin"_s;
        else
            m_postUrl = target;
        m_endpoint->give();
    }
    if (m_parser.overflowed() && m_stream)
        m_stream->abort();
}

void McpSseTransport::send(Json message)
{
    if (m_closed->given())
        return;
    if (!m_postUrl) {
        emitErrorAnswer(message, u"MCP SSE transport has no POST URL"_s);
        return;
    }
    QNetworkRequest request = requestFor(*m_postUrl, m_config.headers);
    request.setRawHeader("content-type", "application/json");
    QNetworkReply* reply = m_network->post(request, compact(message));
    auto closed = m_closed;
    // Answers arrive on the event stream; the POST's own body is read and dropped.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->readAll(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, message, closed] {
        reply->deleteLater();
        if (closed->given())
            return;
        int const status = statusOf(reply);
        if (status == 0)
            emitErrorAnswer(message, u"MCP SSE POST failed: "_s + reply->errorString());
        else if (status > 399)
            emitErrorAnswer(message, u"MCP SSE POST answered HTTP "_s + QString::number(status));
    });
}

QCoro::Task<McpResult<McpValue<std::unique_ptr<McpTransport>>>> httpMcpTransport(
    McpHttpServerConfig config, McpNetworkOptions options)
{
    if (config.transport == McpHttpTransportKind::streamableHttp)
        co_return McpValue<std::unique_ptr<McpTransport>> { std::make_unique<McpStreamableHttpTransport>(
            std::move(config), options) };
    auto connected = co_await McpSseTransport::connect(std::move(config), options);
    if (!connected)
        co_return std::unexpected(connected.error());
    co_return McpValue<std::unique_ptr<McpTransport>> { std::move(connected->value) };
}

} // namespace tessarin::agent_harness::mcp
