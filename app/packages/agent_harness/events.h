#pragma once

// The events through which a provider client hands a streamed answer to its caller.

#include "app/packages/agent_harness/conversation.h"
#include "app/packages/agent_harness/event_stream.h"

namespace tessarin::agent_harness {

enum class EventKind {
    Start,
    TextStart,
    TextDelta,
    TextEnd,
    ThinkingStart,
    ThinkingDelta,
    ThinkingEnd,
    ToolCallStart,
    ToolCallDelta,
    ToolCallEnd,
    Done,
    Error,
};

QString eventKindName(EventKind kind); // "start", "text_delta", ...

// Every event carries the snapshot of the whole answer as it stood when it was pushed;
// delta kinds carry the text just received and the error kind its reason.
struct AssistantMessageEvent {
    EventKind kind = EventKind::Start;
    std::shared_ptr<AssistantMessage const> message;
    QString delta;
    StopReason reason = StopReason::error;

    bool isComplete() const { return kind == EventKind::Done || kind == EventKind::Error; }
};

using AssistantMessageEventStream = EventStream<AssistantMessageEvent>;
using AssistantMessageEventStreamPtr = std::shared_ptr<AssistantMessageEventStream>;

AssistantMessageEventStreamPtr makeAssistantMessageEventStream();

// One event as a JSON line: "type", then "delta" for deltas, "reason" for errors and the
// final "message" for the completing kinds (with `withTimestamp` false the message's
// timestamp is left out, so recorded answers compare across runs).
Json eventToJson(AssistantMessageEvent const& event, bool withTimestamp = true);

} // namespace tessarin::agent_harness
