#include "app/packages/agent_harness/mcp/mcp_types.h"

namespace tessarin::agent_harness::mcp {

QString serverName(McpServerConfig const& config)
{
    return std::visit([](auto const& entry) { return entry.name; }, config);
}

namespace {

    // Nesting is checked before parsing so that a hostile body cannot exhaust the stack of
    // the parser or of the value's destructor.
    bool nestingWithin(QByteArrayView bytes, int limit)
    {
        int depth = 0;
        bool inString = false;
        bool escaped = false;
        for (char c : bytes) {
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"')
                inString = true;
            else if (c == '{' || c == '[') {
                if (++depth > limit)
                    return false;
            } else if (c == '}' || c == ']')
                --depth;
        }
        return true;
    }

} // namespace

std::optional<Json> parseMcpJson(QByteArrayView bytes)
{
    if (bytes.size() > mcpMaxMessageBytes || !nestingWithin(bytes, mcpMaxJsonDepth))
        return std::nullopt;
    Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

Json mcpErrorAnswer(Json const& id, int code, QString const& message)
{
    return Json { { "jsonrpc", "2.0" }, { "id", id },
        { "error", Json { { "code", code }, { "message", message.toStdString() } } } };
}

} // namespace tessarin::agent_harness::mcp
