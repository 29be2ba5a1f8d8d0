#include "app/packages/agent_harness/anthropic_messages.h"

#include "app/packages/agent_harness/json_access.h"
#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/json_text.h"
#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness {

namespace {

    bool isHandledName(QString const& name)
    {
        static QStringList const names { "message_start", "message_delta", "message_stop", "content_block_start",
            "content_block_delta", "content_block_stop" };
        return names.contains(name);
    }

    std::pair<StopReason, std::optional<QString>> mapStopReason(QString const& reason, Json const* details)
    {
        if (reason == QLatin1String("end_turn") || reason == QLatin1String("pause_turn")
            || reason == QLatin1String("stop_sequence"))
            return { StopReason::stop, std::nullopt };
        if (reason == QLatin1String("max_tokens"))
            return { StopReason::length, std::nullopt };
        if (reason == QLatin1String("tool_use"))
            return { StopReason::toolUse, std::nullopt };
        if (reason == QLatin1String("refusal")) {
            if (details) {
                if (auto it = details->find("explanation"); it != details->end() && it->is_string())
                    return { StopReason::error, QString::fromStdString(it->get<std::string>()) };
            }
            return { StopReason::error, QStringLiteral("The model refused to complete the request") };
        }
        if (reason == QLatin1String("sensitive"))
            return { StopReason::error, std::nullopt };
        return { StopReason::error, QStringLiteral("Provider stop_reason: ") + reason };
    }

    std::optional<qint64> blockIndex(Json const& data)
    {
        auto it = data.find("index");
        if (it == data.end() || it->is_null())
            return std::nullopt;
        if (!it->is_number_integer())
            throw FormatError(QStringLiteral("Expected an integer for \"index\" in the provider's answer"));
        return it->get<qint64>();
    }

} // namespace

AnthropicStreamReader::AnthropicStreamReader(AssistantMessageEventStream& stream, ProviderStreamState& state)
    : m_stream(stream)
    , m_state(state)
{
}

std::optional<QString> AnthropicStreamReader::eventName(ServerSentEvent const& event) const
{
    if (event.event && !event.event->isEmpty() && *event.event != QLatin1String("message"))
        return event.event;
    QStringView data = event.data;
    while (!data.isEmpty() && data.front().isSpace())
        data = data.mid(1);
    if (!data.startsWith(QLatin1Char('{')))
        return std::nullopt;
    try {
        Json const parsed = parseJsonStrict(data);
        if (parsed.is_object()) {
            if (auto it = parsed.find("type"); it != parsed.end() && it->is_string())
                return QString::fromStdString(it->get<std::string>());
        }
    } catch (FormatError const&) {
    }
    return std::nullopt;
}

Json AnthropicStreamReader::parseEvent(ServerSentEvent const& event)
{
    try {
        Json data = parseJsonWithRepair(event.data, LoneSurrogates::Keep);
        if (!data.is_object())
            throw FormatError(QStringLiteral("SSE data is not a JSON object"));
        return data;
    } catch (FormatError const& e) {
        throw StateError(QStringLiteral("Could not parse Anthropic SSE event ")
            + event.event.value_or(QStringLiteral("null")) + QStringLiteral(": ") + e.message()
            + QStringLiteral("; data=") + event.data + QStringLiteral("; raw=")
            + event.rawLines.join(QStringLiteral("\\n")));
    }
}

void AnthropicStreamReader::handleEvent(ServerSentEvent const& event)
{
    auto const name = eventName(event);
    if (name == QLatin1String("error"))
        throw StateError(event.data);
    if (!name || !isHandledName(*name))
        return;
    Json const data = parseEvent(event);
    auto const type = data.value("type", Json());
    if (type == "message_start")
        m_sawMessageStart = true;
    else if (type == "message_stop")
        m_sawMessageStop = true;
    if (type == "message_start")
        handleMessageStart(data);
    else if (type == "content_block_start")
        handleContentBlockStart(data);
    else if (type == "content_block_delta")
        handleContentBlockDelta(data);
    else if (type == "content_block_stop")
        handleContentBlockStop(data);
    else if (type == "message_delta")
        handleMessageDelta(data);
}

void AnthropicStreamReader::handleMessageStart(Json const& data)
{
    auto const* message = objectField(data, "message");
    if (!message)
        return;
    m_state.responseId = optionalText(*message, "id");
    if (auto const* usage = objectField(*message, "usage"))
        applyUsage(*usage, true);
}

void AnthropicStreamReader::handleContentBlockStart(Json const& data)
{
    auto const index = blockIndex(data);
    auto const* content = objectField(data, "content_block");
    if (!index || !content)
        return;
    auto const type = content->value("type", Json());
    std::shared_ptr<StreamingBlock> block;
    EventKind kind;
    if (type == "text") {
        block = std::make_shared<TextStreamingBlock>();
        kind = EventKind::TextStart;
    } else if (type == "thinking") {
        block = std::make_shared<ThinkingStreamingBlock>(QString());
        kind = EventKind::ThinkingStart;
    } else if (type == "redacted_thinking") {
        block = std::make_shared<ThinkingStreamingBlock>(
            optionalText(*content, "data").value_or(QString()), true, QStringLiteral("[Reasoning redacted]"));
        kind = EventKind::ThinkingStart;
    } else if (type == "tool_use") {
        std::optional<Json> input;
        if (auto const* object = objectField(*content, "input")) {
            input = *object;
            replaceLoneSurrogates(*input);
        }
        block = std::make_shared<ToolCallStreamingBlock>(optionalText(*content, "id").value_or(QString()),
            optionalText(*content, "name").value_or(QString()), std::nullopt, std::nullopt, std::move(input));
        kind = EventKind::ToolCallStart;
    } else {
        return; // server-side tools and their results are not part of the answer
    }
    m_blocksByIndex[*index] = block.get();
    m_state.blocks.push_back(std::move(block));
    m_state.push(m_stream, kind);
}

StreamingBlock* AnthropicStreamReader::blockAt(Json const& data) const
{
    auto const index = blockIndex(data);
    if (!index)
        return nullptr;
    auto it = m_blocksByIndex.find(*index);
    return it == m_blocksByIndex.end() ? nullptr : it->second;
}

void AnthropicStreamReader::handleContentBlockDelta(Json const& data)
{
    auto* block = blockAt(data);
    auto const* delta = objectField(data, "delta");
    if (!block || !delta)
        return;
    auto const type = delta->value("type", Json());
    if (type == "text_delta") {
        if (auto* text = dynamic_cast<TextStreamingBlock*>(block)) {
            QString const piece = joinedAcrossBlocks<TextStreamingBlock>(
                text, text->text, optionalText(*delta, "text").value_or(QString()));
            text->text.append(piece);
            m_state.push(m_stream, EventKind::TextDelta, piece);
        }
    } else if (type == "thinking_delta") {
        if (auto* thinking = dynamic_cast<ThinkingStreamingBlock*>(block)) {
            QString const piece = joinedAcrossBlocks<ThinkingStreamingBlock>(
                thinking, thinking->text, optionalText(*delta, "thinking").value_or(QString()));
            thinking->text.append(piece);
            m_state.push(m_stream, EventKind::ThinkingDelta, piece);
        }
    } else if (type == "input_json_delta") {
        if (auto* call = dynamic_cast<ToolCallStreamingBlock*>(block)) {
            QString const piece = optionalText(*delta, "partial_json").value_or(QString());
            call->argumentText.append(piece);
            m_state.push(m_stream, EventKind::ToolCallDelta, piece);
        }
    } else if (type == "signature_delta") {
        if (auto* thinking = dynamic_cast<ThinkingStreamingBlock*>(block))
            thinking->signature += optionalText(*delta, "signature").value_or(QString());
    }
}

template <typename Block>
QString AnthropicStreamReader::joinedAcrossBlocks(Block const* block, TextBuffer const& buffer, QString piece)
{
    // A server that cuts the answer by UTF-16 units may end one block with the first half of
    // a character and start the next block of the same kind with the second. The second
    // half goes to the first block, where it completes the character.
    if (!buffer.isEmpty() || piece.isEmpty() || !piece.front().isLowSurrogate())
        return piece;
    auto self
        = std::find_if(m_state.blocks.begin(), m_state.blocks.end(), [&](auto const& b) { return b.get() == block; });
    if (self == m_state.blocks.begin() || self == m_state.blocks.end())
        return piece;
    auto* previous = dynamic_cast<Block*>(std::prev(self)->get());
    if (!previous || previous->text.isEmpty() || !previous->text.text().back().isHighSurrogate())
        return piece;
    previous->text.append(QStringView(piece).left(1));
    return piece.mid(1);
}

void AnthropicStreamReader::handleContentBlockStop(Json const& data)
{
    if (auto* block = blockAt(data))
        pushBlockEndEvent(m_stream, m_state, block);
}

void AnthropicStreamReader::applyUsage(Json const& usage, bool atStart)
{
    auto read
        = [&](std::optional<std::int64_t> value) { return atStart && !value ? std::optional<std::int64_t>(0) : value; };
    auto const input = read(optionalInteger(usage, "input_tokens"));
    auto const output = read(optionalInteger(usage, "output_tokens"));
    auto const cacheRead = read(optionalInteger(usage, "cache_read_input_tokens"));
    auto const cacheWrite = read(optionalInteger(usage, "cache_creation_input_tokens"));
    std::optional<std::int64_t> cacheWrite1h;
    if (auto const* creation = objectField(usage, "cache_creation"))
        cacheWrite1h = optionalInteger(*creation, "ephemeral_1h_input_tokens");
    std::optional<std::int64_t> reasoning;
    if (auto const* details = objectField(usage, "output_tokens_details"))
        reasoning = optionalInteger(*details, "thinking_tokens");
    Usage next = m_state.usage;
    if (input)
        next.input = *input;
    if (output)
        next.output = *output;
    if (cacheRead)
        next.cacheRead = *cacheRead;
    if (cacheWrite)
        next.cacheWrite = *cacheWrite;
    if (cacheWrite1h)
        next.cacheWrite1h = cacheWrite1h;
    if (reasoning)
        next.reasoning = reasoning;
    next.totalTokens = next.input + next.output + next.cacheRead + next.cacheWrite;
    m_state.usage = calculateCost(next, m_state.model);
}

void AnthropicStreamReader::handleMessageDelta(Json const& data)
{
    if (auto const* delta = objectField(data, "delta")) {
        if (auto it = delta->find("stop_reason"); it != delta->end() && it->is_string()) {
            QString const reason = QString::fromStdString(it->get<std::string>());
            auto const [stop, error] = mapStopReason(reason, objectField(*delta, "stop_details"));
            m_state.stopReason = stop;
            m_state.rawStopReason = reason;
            m_state.errorMessage = error;
        }
    }
    if (auto const* usage = objectField(data, "usage"))
        applyUsage(*usage, false);
}

void AnthropicStreamReader::finish(bool cancelled)
{
    if (m_sawMessageStart && !m_sawMessageStop)
        throw StateError(QStringLiteral("Anthropic stream ended before message_stop"));
    if (cancelled)
        throw AbortedError();
    if (m_state.stopReason == StopReason::aborted || m_state.stopReason == StopReason::error)
        throw StateError(m_state.errorMessage.value_or(QStringLiteral("An unknown error occurred")));
    AssistantMessageEvent done;
    done.kind = EventKind::Done;
    done.message = m_state.snapshot(true);
    m_stream.push(std::move(done));
}

// ---- the call ----

namespace {

    class AnthropicWire final : public ProviderWire {
    public:
        AnthropicWire(Model model, AnthropicOptions options)
            : m_model(std::move(model))
            , m_options(std::move(options))
        {
        }

        QUrl endpointUrl() const override { return anthropic::endpointUrl(m_model); }
        ProviderHeaders buildHeaders(Context const& context) const override
        {
            if (!m_options.apiKey)
                throw StateError(QStringLiteral("No API key for provider: ") + m_model.provider);
            return anthropic::buildHeaders(m_model, context, m_options, *m_options.apiKey);
        }
        Json buildParams(Context const& context) const override
        {
            return anthropic::buildParams(m_model, context, m_options);
        }
        std::unique_ptr<WireStreamReader> makeReader(
            AssistantMessageEventStream& stream, ProviderStreamState& state) const override
        {
            return std::make_unique<AnthropicStreamReader>(stream, state);
        }

    private:
        Model m_model;
        AnthropicOptions m_options;
    };

} // namespace

AssistantMessageEventStreamPtr streamAnthropic(Model model, Context context, AnthropicOptions options)
{
    WireCall call;
    call.model = model;
    call.context = std::move(context);
    call.cancelToken = options.cancelToken;
    call.payloadHook = options.payloadHook;
    call.runtime = options.runtime;
    return streamOverWire(std::make_shared<AnthropicWire>(std::move(model), std::move(options)), std::move(call));
}

} // namespace tessarin::agent_harness
