#pragma once

// The carriers of MCP messages. The streamable-HTTP transport POSTs every message and reads
// the answer from a JSON body or an event-stream body; the SSE transport holds a long-lived
// GET event stream that first names the URL to POST to. Neither follows a redirect to
// another origin, and neither logs the entry's headers (they may hold credentials).

#include "app/packages/agent_harness/mcp/completion_signal.h"
#include "app/packages/agent_harness/mcp/mcp_types.h"
#include "app/packages/agent_harness/mcp/sse_parser.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>
#include <functional>

namespace tessarin::agent_harness::mcp {

// How the transports reach their servers. Loopback tests turn the proxy off.
struct McpNetworkOptions {
    std::optional<QNetworkProxy> proxy;
    // How long the SSE transport waits for its endpoint event.
    std::chrono::milliseconds endpointWait { 30'000 };
};

class McpTransport {
public:
    using Listener = std::function<void(Json const&)>;

    virtual ~McpTransport();

    // Sends one message; answers and failures arrive through the listener.
    virtual void send(Json message) = 0;
    // Closes the transport; the closed signal is given once.
    void close();

    void setListener(Listener listener) { m_listener = std::move(listener); }
    std::shared_ptr<CompletionSignal> closed() const { return m_closed; }

protected:
    McpTransport();
    // Decodes one data text and hands a JSON object to the listener; anything else is dropped.
    void emitData(QByteArrayView data);
    void emitMessage(Json const& message);
    // An error answer for a message that has an id; notifications get none.
    void emitErrorAnswer(Json const& message, QString const& text);
    QNetworkRequest requestFor(QUrl const& url, McpHeaders const& headers) const;

    struct NetworkDeleter {
        void operator()(QNetworkAccessManager* network) const;
    };
    std::unique_ptr<QNetworkAccessManager, NetworkDeleter> m_network;
    Listener m_listener;
    std::shared_ptr<CompletionSignal> m_closed;
};

class McpStreamableHttpTransport : public McpTransport {
public:
    McpStreamableHttpTransport(McpHttpServerConfig config, McpNetworkOptions const& options);
    void send(Json message) override;
    std::optional<QString> sessionId() const { return m_sessionId; }

private:
    void finishReply(QNetworkReply* reply, Json const& message, SseParser* events, QByteArray* body);

    McpHttpServerConfig m_config;
    std::optional<QString> m_sessionId;
};

class McpSseTransport : public McpTransport {
public:
    McpSseTransport(McpHttpServerConfig config, McpNetworkOptions const& options);

    // Opens the event stream and waits for the endpoint event.
    static QCoro::Task<McpResult<McpValue<std::unique_ptr<McpSseTransport>>>> connect(
        McpHttpServerConfig config, McpNetworkOptions options);

    void send(Json message) override;
    std::optional<QUrl> postUrl() const { return m_postUrl; }

private:
    void takeEvents(QByteArrayView bytes);

    McpHttpServerConfig m_config;
    McpNetworkOptions m_options;
    QPointer<QNetworkReply> m_stream;
    SseParser m_parser;
    std::optional<QUrl> m_postUrl;
    std::optional<QString> m_endpointError;
    std::shared_ptr<CompletionSignal> m_endpoint;
};

// For the SSE kind, connects; for the streamable-HTTP kind a transport that sends nothing
// until its first message.
QCoro::Task<McpResult<McpValue<std::unique_ptr<McpTransport>>>> httpMcpTransport(
    McpHttpServerConfig config, McpNetworkOptions options = {});

} // namespace tessarin::agent_harness::mcp
