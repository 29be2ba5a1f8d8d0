#include "app/packages/agent_harness/openai_stream.h"

#include "app/packages/agent_harness/json_access.h"
#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/json_text.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/platform/values/url_redaction.h"

#include <QRegularExpression>

namespace tessarin::agent_harness {

namespace {

    QString const kOpenTag = QStringLiteral("<think>");
    QString const kCloseTag = QStringLiteral("</think>");
    QString const kTruncatedWarning = QStringLiteral("stream ended without finish_reason — the reply may be truncated");

    std::pair<StopReason, std::optional<QString>> mapStopReason(QString const& reason)
    {
        if (reason == QLatin1String("stop") || reason == QLatin1String("end"))
            return { StopReason::stop, std::nullopt };
        if (reason == QLatin1String("length"))
            return { StopReason::length, std::nullopt };
        if (reason == QLatin1String("tool_calls") || reason == QLatin1String("function_call"))
            return { StopReason::toolUse, std::nullopt };
        return { StopReason::error, QStringLiteral("Provider finish_reason: ") + reason };
    }

    // The length of the longest ending of `text` (at most 7 characters) that begins the
    // closing tag: it is held back until the next chunk shows whether the tag completes.
    qsizetype partialTagTail(QStringView text)
    {
        for (qsizetype k = std::min<qsizetype>(7, text.size()); k > 0; --k) {
            if (QStringView(kCloseTag).startsWith(text.right(k)))
                return k;
        }
        return 0;
    }

    // The base URL is shown to the user; credentials in it (user information, a key in the
    // query) are not.
    QString shownBaseUrl(QString const& baseUrl)
    {
        return values::redactUrl(QUrl(baseUrl), values::UrlQuery::SecretsMasked);
    }

    // The server's own message, with its type and code where it gives them, cut to a readable
    // length.
    QString inStreamErrorText(Json const& error)
    {
        constexpr qsizetype kMaxMessageChars = 2000;
        auto cut = [](QString text) {
            text = text.trimmed();
            if (text.size() > kMaxMessageChars)
                text = text.left(kMaxMessageChars) + QStringLiteral("…");
            return text;
        };
        if (error.is_string())
            return cut(jsonText(error.get_ref<std::string const&>()));
        if (!error.is_object())
            return QStringLiteral("The endpoint reported an error in the middle of the answer.");
        QString message = cut(nonEmptyText(error, "message").value_or(QString()));
        if (message.isEmpty())
            message = QStringLiteral("The endpoint reported an error in the middle of the answer.");
        QStringList details;
        if (auto const type = nonEmptyText(error, "type"))
            details << QStringLiteral("type: ") + cut(*type);
        if (auto code = error.find("code"); code != error.end()) {
            if (code->is_string() && !code->get_ref<std::string const&>().empty())
                details << QStringLiteral("code: ") + cut(jsonText(code->get_ref<std::string const&>()));
            else if (code->is_number_integer())
                details << QStringLiteral("code: ") + QString::number(code->get<qint64>());
        }
        if (!details.isEmpty())
            message += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
        return message;
    }

} // namespace

Usage parseOpenAIChunkUsage(Json const& u, Model const& model)
{
    std::int64_t const prompt = optionalInteger(u, "prompt_tokens").value_or(0);
    std::int64_t cacheRead = 0;
    std::int64_t cacheWrite = 0;
    auto const* promptDetails = objectField(u, "prompt_tokens_details");
    if (auto cached = promptDetails ? optionalInteger(*promptDetails, "cached_tokens") : std::nullopt)
        cacheRead = *cached;
    else
        cacheRead = optionalInteger(u, "prompt_cache_hit_tokens").value_or(0);
    if (promptDetails)
        cacheWrite = optionalInteger(*promptDetails, "cache_write_tokens").value_or(0);
    Usage usage;
    usage.output = optionalInteger(u, "completion_tokens").value_or(0);
    if (auto const* completion = objectField(u, "completion_tokens_details"))
        usage.reasoning = optionalInteger(*completion, "reasoning_tokens");
    usage.cacheRead = cacheRead;
    usage.cacheWrite = cacheWrite;
    usage.input = std::max<std::int64_t>(0, prompt - cacheRead - cacheWrite);
    usage.totalTokens = usage.input + usage.output + usage.cacheRead + usage.cacheWrite;
    usage = calculateCost(usage, model);
    if (auto it = u.find("cost"); it != u.end() && it->is_number())
        usage.cost.total = it->get<double>();
    return usage;
}

OpenAIStreamReader::OpenAIStreamReader(AssistantMessageEventStream& stream, ProviderStreamState& state)
    : m_stream(stream)
    , m_state(state)
{
}

bool OpenAIStreamReader::isImageContentRejection(QString const& body)
{
    static QRegularExpression const pattern(
        QStringLiteral(
            "content[._ -]?type[^\\n]{0,80}(invalid|allowed|not supported)|(invalid|not supported|unsupported)"
            "[^\\n]{0,40}content[._ -]?type|image_url[^\\n]{0,40}(not supported|invalid|unsupported)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(body).hasMatch();
}

QString OpenAIStreamReader::dedupeOverlap(QStringView buffer, QStringView incoming)
{
    if (buffer.isEmpty() || incoming.isEmpty())
        return incoming.toString();
    if (incoming.startsWith(buffer))
        return incoming.mid(buffer.size()).toString();
    qsizetype const longest = std::min<qsizetype>({ buffer.size(), incoming.size(), 64 });
    for (qsizetype k = longest; k >= 1; --k) {
        if (k == 1 && incoming.size() >= 2 && incoming[0] == incoming[1])
            break;
        if (buffer.endsWith(incoming.left(k)))
            return incoming.mid(k).toString();
    }
    return incoming.toString();
}

void OpenAIStreamReader::handleEvent(ServerSentEvent const& event)
{
    QString const data = event.data.trimmed();
    if (data.isEmpty() || data == QLatin1String("[DONE]"))
        return;
    Json chunk;
    try {
        chunk = parseJsonStrict(QStringView(data), LoneSurrogates::Keep);
    } catch (FormatError const& e) {
        throw FormatError(QStringLiteral("The endpoint sent a chunk that is not valid JSON: ") + e.message());
    }
    if (!chunk.is_object())
        return;
    handleChunk(chunk);
    ++m_chunks;
}

void OpenAIStreamReader::endOfEvents() const
{
    if (m_chunks > 0)
        return;
    throw StateError(
        QStringLiteral("The endpoint answered with an EMPTY event stream (no SSE data) — the gateway accepted "
                       "the request but sent nothing. Check the deployment/model id (")
        + m_state.model.id + QStringLiteral(") and sign-in state at ") + shownBaseUrl(m_state.model.baseUrl)
        + QStringLiteral("."));
}

void OpenAIStreamReader::applyChunkMetadata(Json const& chunk)
{
    if (!m_state.responseId)
        m_state.responseId = optionalText(chunk, "id");
    if (auto const model = nonEmptyText(chunk, "model"); model && *model != m_state.model.id && !m_state.responseModel)
        m_state.responseModel = model;
    if (auto const* usage = objectField(chunk, "usage"))
        m_state.usage = parseOpenAIChunkUsage(*usage, m_state.model);
}

void OpenAIStreamReader::handleChunk(Json const& chunk)
{
    // An endpoint that fails in the middle of an answer sends an error object instead of a
    // chunk; what came before it is not the whole answer.
    if (auto error = chunk.find("error"); error != chunk.end() && !error->is_null() && !chunk.contains("choices"))
        throw StateError(inStreamErrorText(*error));
    applyChunkMetadata(chunk);
    auto choices = chunk.find("choices");
    if (choices == chunk.end() || !choices->is_array() || choices->empty() || !(*choices)[0].is_object())
        return;
    Json const& choice = (*choices)[0];
    bool const chunkHasUsage = chunk.contains("usage") && !chunk["usage"].is_null();
    if (!chunkHasUsage) {
        if (auto const* usage = objectField(choice, "usage"))
            m_state.usage = parseOpenAIChunkUsage(*usage, m_state.model);
    }
    if (auto const reason = optionalText(choice, "finish_reason")) {
        auto const [stop, error] = mapStopReason(*reason);
        m_state.stopReason = stop;
        m_state.errorMessage = error;
        m_state.rawStopReason = reason;
        m_sawFinishReason = true;
    }
    auto const* delta = objectField(choice, "delta");
    if (!delta)
        return;
    if (auto const content = nonEmptyText(*delta, "content"))
        routeContent(*content);
    for (char const* field : { "reasoning_content", "reasoning", "reasoning_text" }) {
        if (auto const reasoning = nonEmptyText(*delta, field)) {
            handleReasoningText(*reasoning, QString::fromLatin1(field));
            break;
        }
    }
    if (auto calls = delta->find("tool_calls"); calls != delta->end() && calls->is_array()) {
        for (auto const& element : *calls) {
            if (element.is_object())
                handleToolCall(element);
        }
    }
    if (auto details = delta->find("reasoning_details"); details != delta->end() && details->is_array())
        handleReasoningDetails(*details);
}

void OpenAIStreamReader::routeContent(QString const& content)
{
    if (m_thinkTagState == ThinkTagState::plain) {
        emitText(content);
        return;
    }
    m_thinkTagBuffer += content;
    drainThinkTagBuffer(false);
}

void OpenAIStreamReader::drainThinkTagBuffer(bool flush)
{
    if (m_thinkTagBuffer.isEmpty())
        return;
    QString const text = m_thinkTagBuffer;
    switch (m_thinkTagState) {
    case ThinkTagState::plain:
        m_thinkTagBuffer.clear();
        return;
    case ThinkTagState::deciding: {
        qsizetype lead = 0;
        while (lead < text.size() && text[lead].isSpace())
            ++lead;
        QStringView const candidate = QStringView(text).mid(lead);
        if (!flush && candidate.size() < 7 && QStringView(kOpenTag).startsWith(candidate))
            return;
        if (candidate.startsWith(kOpenTag)) {
            m_thinkTagState = ThinkTagState::inThink;
            m_thinkTagBuffer = candidate.mid(7).toString();
            drainThinkTagBuffer(flush);
            return;
        }
        m_thinkTagState = ThinkTagState::plain;
        m_thinkTagBuffer.clear();
        emitText(text);
        return;
    }
    case ThinkTagState::inThink: {
        auto const p = text.indexOf(kCloseTag);
        if (p < 0) {
            qsizetype const held = flush ? 0 : partialTagTail(text);
            QString const reasoning = text.left(text.size() - held);
            m_thinkTagBuffer = text.right(held);
            if (!reasoning.isEmpty())
                emitThinking(reasoning, QStringLiteral("think_tag"));
            return;
        }
        m_thinkTagState = ThinkTagState::plain;
        m_thinkTagBuffer.clear();
        if (p > 0)
            emitThinking(text.left(p), QStringLiteral("think_tag"));
        QString const rest = text.mid(p + kCloseTag.size());
        if (!rest.isEmpty())
            emitText(rest);
        return;
    }
    }
}

TextStreamingBlock& OpenAIStreamReader::ensureTextBlock()
{
    if (!m_textBlock) {
        auto block = std::make_shared<TextStreamingBlock>();
        m_textBlock = block.get();
        m_state.blocks.push_back(std::move(block));
        m_state.push(m_stream, EventKind::TextStart);
    }
    return *m_textBlock;
}

ThinkingStreamingBlock& OpenAIStreamReader::ensureThinkingBlock(QString const& signature)
{
    if (!m_thinkingBlock) {
        auto block = std::make_shared<ThinkingStreamingBlock>(signature);
        m_thinkingBlock = block.get();
        m_state.blocks.push_back(std::move(block));
        m_state.push(m_stream, EventKind::ThinkingStart);
    }
    return *m_thinkingBlock;
}

void OpenAIStreamReader::emitText(QString const& text)
{
    ensureTextBlock().text.append(text);
    m_state.push(m_stream, EventKind::TextDelta, text);
}

void OpenAIStreamReader::emitThinking(QString const& text, QString const& signature)
{
    ensureThinkingBlock(signature).text.append(text);
    m_state.push(m_stream, EventKind::ThinkingDelta, text);
}

void OpenAIStreamReader::handleReasoningText(QString const& text, QString const& signature)
{
    auto& block = ensureThinkingBlock(signature);
    QString const fresh = dedupeOverlap(block.text.text(), text);
    if (fresh.isEmpty())
        return;
    block.text.append(fresh);
    m_state.push(m_stream, EventKind::ThinkingDelta, fresh);
}

void OpenAIStreamReader::handleReasoningDetails(Json const& details)
{
    for (auto const& detail : details) {
        if (!detail.is_object())
            continue;
        auto const id = nonEmptyText(detail, "id");
        bool const encrypted
            = detail.value("type", Json()) == "reasoning.encrypted" && id && nonEmptyText(detail, "data");
        if (encrypted) {
            // The payload goes back to the provider as it came; a lone surrogate half, which
            // cannot be written out, becomes U+FFFD.
            Json written = detail;
            replaceLoneSurrogates(written);
            QString const payload = QString::fromStdString(written.dump());
            if (auto it = m_toolCallsById.find(*id); it != m_toolCallsById.end())
                it->second->thoughtSignature = payload;
            else
                m_pendingReasoningDetails[*id] = payload;
            continue;
        }
        if (auto const text = nonEmptyText(detail, "text"))
            handleReasoningText(*text, QStringLiteral("reasoning_details"));
    }
}

ToolCallStreamingBlock* OpenAIStreamReader::lastToolCallBlock() const
{
    for (auto it = m_state.blocks.rbegin(); it != m_state.blocks.rend(); ++it) {
        if (auto* call = dynamic_cast<ToolCallStreamingBlock*>(it->get()))
            return call;
    }
    return nullptr;
}

void OpenAIStreamReader::handleToolCall(Json const& element)
{
    auto const* function = objectField(element, "function");
    std::optional<QString> const functionName = function ? optionalText(*function, "name") : std::nullopt;
    std::optional<QString> argumentsText;
    if (function) {
        if (auto it = function->find("arguments"); it != function->end() && it->is_string())
            argumentsText = jsonText(it->get_ref<std::string const&>());
    }
    std::optional<qint64> index;
    if (auto it = element.find("index"); it != element.end() && it->is_number_integer())
        index = it->get<qint64>();
    auto const id = optionalText(element, "id");

    // Parallel calls of one tool are told apart by their index, then by their id. Only an
    // element without an index can be a resend of the last call, recognised by its name and
    // by arguments that repeat what that call has so far, and only when it names no id or
    // the last call has none yet (a resend may bring the id with its last copy).
    ToolCallStreamingBlock* block = nullptr;
    if (!index && functionName && !functionName->isEmpty()) {
        QString const args = argumentsText.value_or(QString());
        auto* last = lastToolCallBlock();
        if (last && !last->name.isEmpty() && last->name == *functionName && (!id || last->id.isEmpty())
            && (last->argumentText.isEmpty() || args.startsWith(last->argumentText.text())))
            block = last;
    }
    bool const resent = block != nullptr;

    if (!block) {
        if (index) {
            // Some endpoints give every call the same index; a different id under a known
            // index is another call.
            if (auto it = m_toolCallsByIndex.find(*index);
                it != m_toolCallsByIndex.end() && !(id && !it->second->id.isEmpty() && it->second->id != *id))
                block = it->second;
        }
        if (!block && id) {
            if (auto it = m_toolCallsById.find(*id); it != m_toolCallsById.end())
                block = it->second;
        }
        if (!block) {
            auto created = std::make_shared<ToolCallStreamingBlock>(
                id.value_or(QString()), functionName.value_or(QString()), index);
            block = created.get();
            if (index)
                m_toolCallsByIndex[*index] = block;
            if (id)
                m_toolCallsById[*id] = block;
            m_state.blocks.push_back(std::move(created));
            m_state.push(m_stream, EventKind::ToolCallStart);
        }
    }
    if (index) {
        // Later elements with this index belong to the newest call that came with it.
        if (!block->streamIndex)
            block->streamIndex = index;
        m_toolCallsByIndex[*index] = block;
    }
    if (id)
        m_toolCallsById[*id] = block;
    if (block->id.isEmpty() && id)
        block->id = *id;
    if (block->name.isEmpty() && functionName)
        block->name = *functionName;
    if (!block->id.isEmpty()) {
        if (auto it = m_pendingReasoningDetails.find(block->id); it != m_pendingReasoningDetails.end()) {
            block->thoughtSignature = it->second;
            m_pendingReasoningDetails.erase(it);
        }
    }

    QString delta = argumentsText.value_or(QString());
    if (resent) {
        if (delta.startsWith(block->argumentText.text()))
            delta = delta.mid(block->argumentText.size());
        if (delta.isEmpty())
            return;
    }
    block->argumentText.append(delta);
    m_state.push(m_stream, EventKind::ToolCallDelta, delta);
}

void OpenAIStreamReader::finish(bool cancelled)
{
    endOfEvents();
    drainThinkTagBuffer(true);
    auto const blocks = m_state.blocks;
    for (auto const& block : blocks)
        pushBlockEndEvent(m_stream, m_state, block.get());
    if (cancelled)
        throw AbortedError();
    if (m_state.stopReason == StopReason::error)
        throw StateError(m_state.errorMessage.value_or(QStringLiteral("Provider returned an error stop reason")));
    if (!m_sawFinishReason) {
        if (m_state.blocks.empty())
            throw StateError(kTruncatedWarning);
        m_state.stopReason = StopReason::stop;
        if (!m_state.errorMessage)
            m_state.errorMessage = kTruncatedWarning;
    }
    AssistantMessageEvent done;
    done.kind = EventKind::Done;
    done.message = m_state.snapshot(true);
    m_stream.push(std::move(done));
}

} // namespace tessarin::agent_harness
