#include "app/packages/agent_harness/mcp/mcp_manager.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tessarin::agent_harness::mcp {

namespace {

    QString const truncationNote = u"[... truncated: MCP result exceeded the 100000-character budget]"_s;

    QString sanitised(QString const& name)
    {
        static QRegularExpression const outside(u"[^a-zA-Z0-9_-]+"_s);
        QString result = name;
        result.replace(outside, u"_"_s);
        return result.isEmpty() ? u"x"_s : result;
    }

    std::optional<QString> text(Json const& object, char const* key)
    {
        auto const found = object.find(key);
        if (found == object.end() || !found->is_string())
            return std::nullopt;
        return QString::fromStdString(found->get<std::string>());
    }

    QString nonEmpty(Json const& object, char const* key) { return text(object, key).value_or(QString()); }

    QString resourceText(Json const& item)
    {
        auto const resource = item.find("resource");
        if (resource == item.end() || !resource->is_object())
            return u"[Embedded resource: unreadable]"_s;
        QString const uri = text(*resource, "uri").value_or(u"unknown"_s);
        if (auto body = text(*resource, "text"))
            return u"[Resource: "_s + uri + u"]\n"_s + *body;
        QString const mime = text(*resource, "mimeType").value_or(u"application/octet-stream"_s);
        qsizetype const chars = text(*resource, "blob").value_or(QString()).size();
        return u"[Embedded resource: "_s + uri + u" ("_s + mime + u", "_s + QString::number(chars)
            + u" base64 chars — binary content not shown)]"_s;
    }

    QString resourceLinkText(Json const& item)
    {
        QString const uri = text(item, "uri").value_or(u"unknown"_s);
        QString const name = nonEmpty(item, "name");
        QString const description = nonEmpty(item, "description");
        QString result = u"[Resource link: "_s + (name.isEmpty() ? uri : name) + u']';
        if (!name.isEmpty())
            result += u'\n' + uri;
        if (!description.isEmpty())
            result += u'\n' + description;
        return result;
    }

    ContentList fitBudget(ContentList blocks)
    {
        ContentList kept;
        qsizetype left = mcpResultBudget;
        bool cut = false;
        for (auto& block : blocks) {
            auto* textBlock = std::get_if<TextContent>(&block);
            if (!textBlock) {
                kept.push_back(std::move(block));
                continue;
            }
            if (cut)
                continue;
            QString const value = textBlock->text.toString();
            if (value.size() <= left) {
                left -= value.size();
                kept.push_back(std::move(block));
                continue;
            }
            kept.push_back(TextContent { value.left(left) });
            left = 0;
            cut = true;
        }
        if (cut)
            kept.push_back(TextContent { truncationNote });
        return kept;
    }

    QString fitTextBudget(QString value)
    {
        if (value.size() <= mcpResultBudget)
            return value;
        return value.left(mcpResultBudget) + u'\n' + truncationNote;
    }

    // A free function rather than a coroutine lambda: the call may outlive the tool that
    // started it, and everything it needs travels in its own frame.
    QCoro::Task<ToolOutcome> runMcpTool(
        McpCallTool call, QString server, QString toolName, Json args, CancelTokenPtr token)
    {
        if (token && token->isCancelled())
            co_return std::unexpected(ToolFailure::cancelled(token->reason()));
        auto result = co_await call(server, toolName, std::move(args));
        if (token && token->isCancelled())
            co_return std::unexpected(ToolFailure::cancelled(token->reason()));
        if (!result)
            co_return std::unexpected(result.error());
        co_return mcpResultToToolResult(result->value);
    }

} // namespace

QString mcpToolName(QString const& server, QString const& tool)
{
    return (u"mcp__"_s + sanitised(server) + u"__"_s + sanitised(tool)).left(64);
}

ContentList mcpContentBlocks(Json const& content)
{
    ContentList blocks;
    if (!content.is_array())
        return blocks;
    for (auto const& item : content) {
        if (!item.is_object())
            continue;
        QString const type = text(item, "type").value_or(QString());
        if (type == u"text") {
            blocks.push_back(TextContent { text(item, "text").value_or(u"[Unreadable text block]"_s) });
        } else if (type == u"image") {
            auto data = text(item, "data");
            auto mime = text(item, "mimeType");
            if (data && mime)
                blocks.push_back(ImageContent { *data, *mime });
            else
                blocks.push_back(TextContent { u"[Unreadable image block]"_s });
        } else if (type == u"resource") {
            blocks.push_back(TextContent { resourceText(item) });
        } else if (type == u"resource_link") {
            blocks.push_back(TextContent { resourceLinkText(item) });
        } else if (type == u"audio") {
            blocks.push_back(
                TextContent { u"[Audio content omitted ("_s + text(item, "mimeType").value_or(u"audio"_s) + u")]"_s });
        } else {
            blocks.push_back(TextContent { u"[Unsupported MCP content block: "_s + type + u']' });
        }
    }
    return blocks;
}

ToolOutcome mcpResultToToolResult(Json const& result)
{
    auto const content = result.find("content");
    ContentList blocks = content == result.end() ? ContentList {} : mcpContentBlocks(*content);
    auto const isError = result.find("isError");
    if (isError != result.end() && isError->is_boolean() && isError->get<bool>()) {
        QStringList texts;
        for (auto const& block : blocks)
            if (auto const* textBlock = std::get_if<TextContent>(&block))
                texts << textBlock->text.toString();
        QString message = texts.join(u'\n');
        if (message.isEmpty())
            message = u"MCP tool reported an error"_s;
        return std::unexpected(ToolFailure::state(std::move(message)));
    }
    if (blocks.empty()) {
        auto const structured = result.find("structuredContent");
        if (structured != result.end())
            return ToolExecutionResult::text(fitTextBudget(
                QString::fromStdString(structured->dump(-1, ' ', false, Json::error_handler_t::replace))));
        return ToolExecutionResult::text(u"[MCP tool returned no content]"_s);
    }
    return ToolExecutionResult { fitBudget(std::move(blocks)), false };
}

AgentToolPtr mcpAgentTool(McpCallTool call, QString const& server, McpToolInfo const& info)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = mcpToolName(server, info.name);
    tool->description = u"MCP tool from server '"_s + server + u"'."_s;
    if (info.description && !info.description->isEmpty())
        tool->description += u' ' + *info.description;
    tool->parameters = info.inputSchema.value_or(Json { { "type", "object" }, { "properties", Json::object() } });
    tool->tier = ApprovalTier::exec;
    tool->label = u"mcp:"_s + server + u'/' + info.name;
    tool->execute = [call = std::move(call), server, toolName = info.name](
                        Json args, CancelTokenPtr token, std::optional<ToolProgress>) {
        return runMcpTool(call, server, toolName, std::move(args), std::move(token));
    };
    return tool;
}

} // namespace tessarin::agent_harness::mcp
