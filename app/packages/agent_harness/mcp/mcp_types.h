#pragma once

// The vocabulary shared by the MCP client, its transports and the manager: server entries
// as the user configures them, the failures of a connection and the tool descriptions a
// server lists.

#include "app/packages/agent_harness/conversation.h"

#include <QString>
#include <QStringList>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tessarin::agent_harness::mcp {

// The protocol revision every request announces.
inline constexpr char const* mcpProtocolVersion = "2025-06-18";

enum class McpHttpTransportKind { streamableHttp, sse };

// Header maps keep their names in sorted order so that equal maps compare equal.
using McpHeaders = std::map<QString, QString>;

struct McpHttpServerConfig {
    QString name;
    QString url;
    McpHttpTransportKind transport = McpHttpTransportKind::streamableHttp;
    McpHeaders headers;

    friend bool operator==(McpHttpServerConfig const&, McpHttpServerConfig const&) = default;
};

struct McpStdioServerConfig {
    QString name;
    QString command;
    QStringList args;
    std::map<QString, QString> env;

    friend bool operator==(McpStdioServerConfig const&, McpStdioServerConfig const&) = default;
};

// Entries of different kinds never compare equal.
using McpServerConfig = std::variant<McpHttpServerConfig, McpStdioServerConfig>;
QString serverName(McpServerConfig const& config);

enum class McpErrorKind {
    request, // a request failed: closed connection, time limit, error answer
    unavailable, // the server cannot be reached
};

// The text form of either kind is the message alone.
struct McpError {
    McpErrorKind kind = McpErrorKind::request;
    QString message;

    static McpError request(QString message) { return { McpErrorKind::request, std::move(message) }; }
    static McpError unavailable(QString message) { return { McpErrorKind::unavailable, std::move(message) }; }
};

template <typename T> using McpResult = std::expected<T, McpError>;

// Coroutine results hold JSON values and owning pointers in this box: both are constructible
// from nullptr, which makes the coroutine library's handle comparisons consider the
// expected's equality operator and fail to compile.
template <typename T> struct McpValue {
    T value;
};

struct McpToolInfo {
    QString name;
    std::optional<QString> description;
    std::optional<Json> inputSchema;
};

struct McpInitializeResult {
    std::optional<QString> name;
    std::optional<QString> version;
};

// Server data is not trusted to bound itself: bodies, events and lines beyond this size are
// treated as undecodable.
inline constexpr qsizetype mcpMaxMessageBytes = 16 * 1024 * 1024;
inline constexpr int mcpMaxJsonDepth = 128;

// Decodes one message from a server; nothing when it is not JSON, nests deeper than
// mcpMaxJsonDepth or is larger than mcpMaxMessageBytes.
std::optional<Json> parseMcpJson(QByteArrayView bytes);

// {"jsonrpc": "2.0", "id": id, "error": {"code": code, "message": message}}.
Json mcpErrorAnswer(Json const& id, int code, QString const& message);

} // namespace tessarin::agent_harness::mcp
