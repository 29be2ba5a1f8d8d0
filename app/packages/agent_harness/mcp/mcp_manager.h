#pragma once

// The user's MCP servers kept connected in the background: one connection loop per server
// (connecting → connected → failed, then again after an exponential back-off counted from
// the start of the attempt), and the tools of the connected servers adapted for the
// assistant. A changed configuration replaces only the servers whose entries changed.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/mcp/mcp_client.h"

#include <functional>

namespace tessarin::agent_harness::mcp {

struct McpConfig {
    // In the order given; names are unique.
    std::vector<McpServerConfig> servers;
    std::chrono::milliseconds requestTimeout { 60'000 };

    bool isEmpty() const { return servers.empty(); }
    McpServerConfig const* find(QString const& name) const;
};

enum class McpServerStatus { connecting, connected, failed };
QString mcpServerStatusName(McpServerStatus status);

struct McpServerState {
    McpServerStatus status = McpServerStatus::connecting;
    std::optional<QString> error;
};

// The clocks and the network of the manager; tests shorten the clocks.
struct McpManagerOptions {
    McpNetworkOptions network;
    std::chrono::milliseconds initialBackoff { 1'000 };
    std::chrono::milliseconds maxBackoff { 30'000 };
    std::chrono::milliseconds requestLimit = McpClient::defaultRequestLimit;
};

using McpCallTool = std::function<QCoro::Task<std::expected<McpValue<Json>, ToolFailure>>(
    QString server, QString tool, Json arguments)>;

class McpManager {
public:
    McpManager(McpConfig config, std::function<void()> onChange, McpManagerOptions options = {});
    // Ends every loop at its next check, as dispose does.
    ~McpManager();
    McpManager(McpManager const&) = delete;
    McpManager& operator=(McpManager const&) = delete;

    void start();
    QCoro::Task<> applyConfig(McpConfig config);
    QCoro::Task<> dispose();

    std::vector<AgentToolPtr> tools() const;
    std::vector<std::pair<QString, McpServerState>> states() const;
    // The "tools/call" result; a state failure when the server is not connected or the
    // request failed.
    QCoro::Task<std::expected<McpValue<Json>, ToolFailure>> callTool(QString server, QString tool, Json arguments);

    struct Impl;

private:
    std::shared_ptr<Impl> m;
};

// "mcp__" + server + "__" + tool, each name sanitised, cut to 64 characters.
QString mcpToolName(QString const& server, QString const& tool);
AgentToolPtr mcpAgentTool(McpCallTool call, QString const& server, McpToolInfo const& info);
// A state failure when the tool reported an error.
ToolOutcome mcpResultToToolResult(Json const& result);
ContentList mcpContentBlocks(Json const& content);

inline constexpr qsizetype mcpResultBudget = 100'000;

} // namespace tessarin::agent_harness::mcp
