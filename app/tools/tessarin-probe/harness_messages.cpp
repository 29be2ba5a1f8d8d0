// Reading conversation messages in their JSON forms for the harness family.

#include "harness_family.h"

#include "app/packages/agent_harness/json_text.h"

namespace tessarin::probe {

namespace harness = agent_harness;

namespace {

    QString textOf(harness::Json const& json, char const* key)
    {
        auto it = json.find(key);
        return it != json.end() && it->is_string() ? harness::jsonText(it->get_ref<std::string const&>()) : QString();
    }

    QDateTime timeOf(harness::Json const& json)
    {
        auto it = json.find("timestamp");
        qint64 const ms = it != json.end() && it->is_number_integer() ? it->get<qint64>() : 0;
        return QDateTime::fromMSecsSinceEpoch(ms);
    }

    std::optional<harness::ContentList> blocksOf(harness::Json const& json, QString* error)
    {
        harness::ContentList blocks;
        auto it = json.find("content");
        if (it == json.end() || !it->is_array()) {
            *error = QStringLiteral("\"content\" must be a list of blocks");
            return std::nullopt;
        }
        for (auto const& block : *it) {
            QString const type = block.is_object() ? textOf(block, "type") : QString();
            if (type == u"text") {
                blocks.push_back(harness::TextContent { textOf(block, "text") });
            } else if (type == u"image") {
                blocks.push_back(harness::ImageContent { textOf(block, "data"), textOf(block, "mimeType") });
            } else if (type == u"thinking") {
                blocks.push_back(harness::ThinkingContent { textOf(block, "thinking"), std::nullopt, false });
            } else if (type == u"toolCall") {
                auto args = block.find("arguments");
                harness::Json arguments = args != block.end() && args->is_object() ? *args : harness::Json::object();
                blocks.push_back(harness::ToolCall { textOf(block, "id"), textOf(block, "name"),
                    std::make_shared<harness::Json const>(std::move(arguments)), std::nullopt, std::nullopt });
            } else {
                *error = QStringLiteral("unknown content block type \"%1\"").arg(type);
                return std::nullopt;
            }
        }
        return blocks;
    }

} // namespace

std::optional<harness::Message> messageFromJson(harness::Json const& json, QString* error)
{
    if (!json.is_object()) {
        *error = QStringLiteral("a message must be a JSON object");
        return std::nullopt;
    }
    QString const role = textOf(json, "role");
    if (role == u"user") {
        harness::UserMessage message;
        message.timestamp = timeOf(json);
        auto content = json.find("content");
        if (content != json.end() && content->is_string()) {
            message.content = harness::jsonText(content->get_ref<std::string const&>());
        } else {
            auto blocks = blocksOf(json, error);
            if (!blocks)
                return std::nullopt;
            message.content = std::move(*blocks);
        }
        return message;
    }
    if (role == u"assistant") {
        auto blocks = blocksOf(json, error);
        if (!blocks)
            return std::nullopt;
        harness::AssistantMessage message;
        message.content = std::move(*blocks);
        message.api = textOf(json, "api");
        message.provider = textOf(json, "provider");
        message.model = textOf(json, "model");
        message.timestamp = timeOf(json);
        return message;
    }
    if (role == u"toolResult") {
        auto blocks = blocksOf(json, error);
        if (!blocks)
            return std::nullopt;
        harness::ToolResultMessage message;
        message.toolCallId = textOf(json, "toolCallId");
        message.toolName = textOf(json, "toolName");
        message.content = std::move(*blocks);
        auto isError = json.find("isError");
        message.isError = isError != json.end() && isError->is_boolean() && isError->get<bool>();
        message.timestamp = timeOf(json);
        return message;
    }
    *error = QStringLiteral("unknown role \"%1\"").arg(role);
    return std::nullopt;
}

} // namespace tessarin::probe
