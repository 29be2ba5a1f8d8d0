#pragma once

// One JSON-RPC 2.0 session with an MCP server over one transport: the initialize handshake,
// the paged tool listing and tool calls, each request under a time limit. Several requests
// may be in flight; ids keep them apart. Everything runs on the application's event loop.

#include "app/packages/agent_harness/mcp/mcp_transport.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <map>

namespace tessarin::agent_harness::mcp {

enum class McpClientStatus { connecting, ready, closed };

// The name this client gives servers in the handshake.
inline constexpr char const* mcpClientName = "tessarin";

class McpClient : public std::enable_shared_from_this<McpClient> {
public:
    static constexpr std::chrono::milliseconds defaultRequestLimit { 60'000 };
    // Bounds on what one tools/list may bring, since servers are not trusted to stop paging.
    static constexpr int maxToolPages = 100;
    static constexpr std::size_t maxTools = 10'000;
    static constexpr std::size_t maxSchemaBytes = 1024 * 1024;

    // Starts listening to the transport at once.
    static std::shared_ptr<McpClient> create(QString serverName, std::unique_ptr<McpTransport> transport,
        std::chrono::milliseconds requestLimit = defaultRequestLimit);
    ~McpClient();
    McpClient(McpClient const&) = delete;
    McpClient& operator=(McpClient const&) = delete;

    // The "result" of the answer (null when the answer had none).
    QCoro::Task<McpResult<McpValue<Json>>> request(
        QString method, Json params, std::optional<std::chrono::milliseconds> limit = std::nullopt);
    QCoro::Task<McpResult<McpInitializeResult>> initialize();
    // Sends "notifications/initialized".
    void notify();
    QCoro::Task<McpResult<std::vector<McpToolInfo>>> listTools();
    // The "result" of tools/call; an empty object when it is not an object.
    QCoro::Task<McpResult<McpValue<Json>>> callTool(QString toolName, Json arguments);
    QCoro::Task<> close();

    McpClientStatus status() const { return m_status; }
    // Given once the client is torn down.
    std::shared_ptr<CompletionSignal> done() const { return m_done; }

private:
    struct Waiter {
        std::shared_ptr<CompletionSignal> settled = std::make_shared<CompletionSignal>();
        std::optional<McpResult<McpValue<Json>>> outcome;
    };

    McpClient(QString serverName, std::unique_ptr<McpTransport> transport, std::chrono::milliseconds requestLimit);
    void dispatch(Json const& message);
    void expire(std::int64_t id, QString const& method, std::chrono::milliseconds limit);
    void teardown(QString const& reason);
    static void settle(std::shared_ptr<Waiter> const& waiter, McpResult<McpValue<Json>> outcome);

    QString m_serverName;
    std::unique_ptr<McpTransport> m_transport;
    std::chrono::milliseconds m_requestLimit;
    std::map<std::int64_t, std::shared_ptr<Waiter>> m_pending;
    std::int64_t m_lastId = 0;
    McpClientStatus m_status = McpClientStatus::connecting;
    std::shared_ptr<CompletionSignal> m_done = std::make_shared<CompletionSignal>();
    QMetaObject::Connection m_closedConnection;
};

} // namespace tessarin::agent_harness::mcp
