#include "app/packages/agent_harness/stream_state.h"

#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/json_text.h"

namespace tessarin::agent_harness {

namespace {

    // A final text has no half characters: a half whose other half never came becomes U+FFFD.
    SharedText finalText(TextBuffer const& buffer, bool finalize)
    {
        if (finalize && hasLoneSurrogates(buffer.text()))
            return SharedText(withoutLoneSurrogates(buffer.text()));
        return buffer.snapshot();
    }

} // namespace

ContentBlock TextStreamingBlock::toContentBlock(bool finalize) const
{
    return TextContent { finalText(text, finalize) };
}

ThinkingStreamingBlock::ThinkingStreamingBlock(QString signature, bool redacted, QString const& initialText)
    : signature(std::move(signature))
    , redacted(redacted)
    , text(initialText)
{
}

ContentBlock ThinkingStreamingBlock::toContentBlock(bool finalize) const
{
    return ThinkingContent { finalText(text, finalize), signature, redacted };
}

ToolCallStreamingBlock::ToolCallStreamingBlock(QString id, QString name, std::optional<qint64> streamIndex,
    std::optional<QString> thoughtSignature, std::optional<Json> initialArguments)
    : id(std::move(id))
    , name(std::move(name))
    , streamIndex(streamIndex)
    , thoughtSignature(std::move(thoughtSignature))
    , initialArguments(std::move(initialArguments))
    , arguments(std::make_shared<Json const>(Json::object()))
{
}

std::shared_ptr<Json const> ToolCallStreamingBlock::parsedArguments() const
{
    if (!argumentText.isEmpty())
        return std::make_shared<Json const>(parseStreamingJson(argumentText.text()));
    return std::make_shared<Json const>(initialArguments ? *initialArguments : Json::object());
}

void ToolCallStreamingBlock::finish()
{
    arguments = parsedArguments();
    finished = true;
}

ContentBlock ToolCallStreamingBlock::toContentBlock(bool finalize) const
{
    ToolCall call { id, name, arguments, thoughtSignature, std::nullopt };
    if (finished)
        return call;
    if (finalize) {
        call.arguments = parsedArguments();
        return call;
    }
    static auto const empty = std::make_shared<Json const>(Json::object());
    call.arguments = empty;
    call.partialArguments = argumentText.snapshot();
    return call;
}

ProviderStreamState::ProviderStreamState(Model m)
    : model(std::move(m))
    , timestamp(QDateTime::currentDateTime())
{
}

std::shared_ptr<AssistantMessage const> ProviderStreamState::snapshot(bool finalize) const
{
    auto message = std::make_shared<AssistantMessage>();
    message->content.reserve(blocks.size());
    for (auto const& block : blocks)
        message->content.push_back(block->toContentBlock(finalize));
    message->api = model.api;
    message->provider = model.provider;
    message->model = model.id;
    message->responseModel = responseModel;
    message->responseId = responseId;
    message->usage = usage;
    message->stopReason = stopReason;
    message->rawStopReason = rawStopReason;
    message->errorMessage = errorMessage;
    if (rateLimit) {
        if (!m_sharedRateLimit)
            m_sharedRateLimit = std::make_shared<RateLimitInfo const>(*rateLimit);
        message->rateLimit = m_sharedRateLimit;
    }
    message->timestamp = timestamp;
    return message;
}

void ProviderStreamState::push(AssistantMessageEventStream& stream, EventKind kind, QString delta) const
{
    if (stream.isDone())
        return;
    AssistantMessageEvent event;
    event.kind = kind;
    event.delta = std::move(delta);
    event.message = snapshot(false);
    stream.push(std::move(event));
}

void pushBlockEndEvent(AssistantMessageEventStream& stream, ProviderStreamState& state, StreamingBlock* block)
{
    auto const known
        = std::any_of(state.blocks.begin(), state.blocks.end(), [&](auto const& b) { return b.get() == block; });
    if (!known)
        return;
    if (dynamic_cast<TextStreamingBlock*>(block)) {
        state.push(stream, EventKind::TextEnd);
    } else if (dynamic_cast<ThinkingStreamingBlock*>(block)) {
        state.push(stream, EventKind::ThinkingEnd);
    } else if (auto* call = dynamic_cast<ToolCallStreamingBlock*>(block)) {
        call->finish();
        state.push(stream, EventKind::ToolCallEnd);
    }
}

} // namespace tessarin::agent_harness
