#include "app/packages/deep_research/llm.h"

namespace tessarin::deep_research {

using Json = nlohmann::ordered_json;

DeepResearchUsage DeepResearchUsage::add(LlmUsage const& usage) const
{
    return DeepResearchUsage {
        .inputTokens = inputTokens + usage.inputTokens,
        .outputTokens = outputTokens + usage.outputTokens,
        .cacheReadTokens = cacheReadTokens + usage.cacheReadTokens,
        .cacheWriteTokens = cacheWriteTokens + usage.cacheWriteTokens,
        .reasoningTokens = reasoningTokens + usage.reasoningTokens,
        .costUsd = costUsd + usage.costUsd,
        .llmCalls = llmCalls + 1,
    };
}

RecordingLlm::RecordingLlm(std::shared_ptr<DeepResearchLlm> llm)
    : m_llm(std::move(llm))
{
}

QCoro::Task<LlmResponse> RecordingLlm::complete(LlmRequest request)
{
    LlmResponse response = co_await m_llm->complete(std::move(request));
    // Replaced after the await on the one event loop, so parallel agents never lose a sum.
    m_usage = m_usage.add(response.usage);
    co_return response;
}

QString finishReasonName(LlmFinishReason reason)
{
    switch (reason) {
    case LlmFinishReason::stop:
        return QStringLiteral("stop");
    case LlmFinishReason::length:
        return QStringLiteral("length");
    case LlmFinishReason::toolCalls:
        return QStringLiteral("toolCalls");
    case LlmFinishReason::error:
        return QStringLiteral("error");
    }
    return QStringLiteral("stop");
}

QString roleName(LlmRole role)
{
    switch (role) {
    case LlmRole::user:
        return QStringLiteral("user");
    case LlmRole::assistant:
        return QStringLiteral("assistant");
    case LlmRole::tool:
        return QStringLiteral("tool");
    }
    return QStringLiteral("user");
}

namespace {

    Json callToJson(LlmToolCall const& call)
    {
        return Json { { "id", call.id.toStdString() }, { "name", call.name.toStdString() },
            { "arguments", call.arguments } };
    }

} // namespace

Json requestToJson(LlmRequest const& request)
{
    Json messages = Json::array();
    for (LlmMessage const& message : request.messages) {
        Json item { { "role", roleName(message.role).toStdString() }, { "content", message.content.toStdString() } };
        if (!message.toolCalls.isEmpty()) {
            Json calls = Json::array();
            for (LlmToolCall const& call : message.toolCalls)
                calls.push_back(callToJson(call));
            item["toolCalls"] = std::move(calls);
        }
        if (message.role == LlmRole::tool) {
            item["toolCallId"] = message.toolCallId.toStdString();
            item["toolName"] = message.toolName.toStdString();
        }
        messages.push_back(std::move(item));
    }
    Json tools = Json::array();
    for (LlmToolSpec const& tool : request.tools)
        tools.push_back(tool.name.toStdString());
    return Json { { "system", request.system.toStdString() }, { "messages", std::move(messages) },
        { "tools", std::move(tools) }, { "toolChoice", request.toolChoice.toStdString() },
        { "maxTokens", request.maxTokens } };
}

Json usageToJson(DeepResearchUsage const& usage)
{
    return Json { { "inputTokens", usage.inputTokens }, { "outputTokens", usage.outputTokens },
        { "cacheReadTokens", usage.cacheReadTokens }, { "cacheWriteTokens", usage.cacheWriteTokens },
        { "reasoningTokens", usage.reasoningTokens }, { "costUsd", usage.costUsd }, { "llmCalls", usage.llmCalls } };
}

std::string jsonText(Json const& value, int indent)
{
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace tessarin::deep_research
