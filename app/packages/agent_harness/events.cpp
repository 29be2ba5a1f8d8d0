#include "app/packages/agent_harness/events.h"

namespace tessarin::agent_harness {

QString eventKindName(EventKind kind)
{
    switch (kind) {
    case EventKind::Start:
        return QStringLiteral("start");
    case EventKind::TextStart:
        return QStringLiteral("text_start");
    case EventKind::TextDelta:
        return QStringLiteral("text_delta");
    case EventKind::TextEnd:
        return QStringLiteral("text_end");
    case EventKind::ThinkingStart:
        return QStringLiteral("thinking_start");
    case EventKind::ThinkingDelta:
        return QStringLiteral("thinking_delta");
    case EventKind::ThinkingEnd:
        return QStringLiteral("thinking_end");
    case EventKind::ToolCallStart:
        return QStringLiteral("toolcall_start");
    case EventKind::ToolCallDelta:
        return QStringLiteral("toolcall_delta");
    case EventKind::ToolCallEnd:
        return QStringLiteral("toolcall_end");
    case EventKind::Done:
        return QStringLiteral("done");
    case EventKind::Error:
        return QStringLiteral("error");
    }
    return {};
}

AssistantMessageEventStreamPtr makeAssistantMessageEventStream()
{
    return std::make_shared<AssistantMessageEventStream>([](AssistantMessageEvent const& e) { return e.isComplete(); });
}

Json eventToJson(AssistantMessageEvent const& event, bool withTimestamp)
{
    Json j = Json::object();
    j["type"] = eventKindName(event.kind).toStdString();
    switch (event.kind) {
    case EventKind::TextDelta:
    case EventKind::ThinkingDelta:
    case EventKind::ToolCallDelta:
        j["delta"] = event.delta.toStdString();
        break;
    case EventKind::Error:
        j["reason"] = stopReasonName(event.reason).toStdString();
        [[fallthrough]];
    case EventKind::Done:
        if (event.message) {
            auto message = toJson(*event.message);
            if (!withTimestamp)
                message.erase("timestamp");
            j["message"] = std::move(message);
        }
        break;
    default:
        break;
    }
    return j;
}

} // namespace tessarin::agent_harness
