#pragma once

// The records that cross the model and tool interfaces of deep research, the interfaces
// themselves (implemented by the agent run engine), and usage accounting.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>

namespace tessarin::deep_research {

enum class LlmRole { user, assistant, tool };
enum class LlmFinishReason { stop, length, toolCalls, error };

struct LlmToolCall {
    QString id;
    QString name;
    nlohmann::ordered_json arguments = nlohmann::ordered_json::object();
};

struct LlmToolSpec {
    QString name;
    QString description;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
};

struct LlmMessage {
    LlmRole role = LlmRole::user;
    QString content;
    QList<LlmToolCall> toolCalls;
    QString toolCallId;
    QString toolName;
};

struct LlmUsage {
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 cacheReadTokens = 0;
    qint64 cacheWriteTokens = 0;
    qint64 reasoningTokens = 0;
    double costUsd = 0;
};

struct LlmRequest {
    QString system;
    QList<LlmMessage> messages;
    QList<LlmToolSpec> tools;
    QString toolChoice;
    int maxTokens = 0;
};

struct LlmResponse {
    QString text;
    QList<LlmToolCall> toolCalls;
    LlmFinishReason finishReason = LlmFinishReason::stop;
    LlmUsage usage;
    QString error;
};

struct DeepResearchUsage {
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 cacheReadTokens = 0;
    qint64 cacheWriteTokens = 0;
    qint64 reasoningTokens = 0;
    double costUsd = 0;
    qint64 llmCalls = 0;

    DeepResearchUsage add(LlmUsage const& usage) const;
};

class DeepResearchLlm {
public:
    virtual ~DeepResearchLlm() = default;
    // May throw DeepResearchCancelled or DeepResearchException; an error stop is a response
    // whose error is not empty.
    virtual QCoro::Task<LlmResponse> complete(LlmRequest request) = 0;
};

class DeepResearchToolbox {
public:
    virtual ~DeepResearchToolbox() = default;
    virtual QList<LlmToolSpec> tools() const = 0;
    // Yields the tool's text; throws DeepResearchCancelled when the run is cancelled.
    virtual QCoro::Task<QString> execute(QString name, nlohmann::ordered_json arguments) = 0;
};

// Forwards every call and keeps the run's usage total; a call that fails is not counted.
class RecordingLlm : public DeepResearchLlm {
public:
    explicit RecordingLlm(std::shared_ptr<DeepResearchLlm> llm);
    QCoro::Task<LlmResponse> complete(LlmRequest request) override;
    DeepResearchUsage const& usage() const { return m_usage; }

private:
    std::shared_ptr<DeepResearchLlm> m_llm;
    DeepResearchUsage m_usage;
};

QString finishReasonName(LlmFinishReason reason);
QString roleName(LlmRole role);
nlohmann::ordered_json requestToJson(LlmRequest const& request);
nlohmann::ordered_json usageToJson(DeepResearchUsage const& usage);
// Texts may hold half of a surrogate pair after a cut; JSON replaces such halves.
std::string jsonText(nlohmann::ordered_json const& value, int indent = -1);

} // namespace tessarin::deep_research
