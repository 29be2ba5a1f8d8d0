#pragma once

// One model conversation of a research role: a tool loop bounded by rounds and by search,
// fetch and call budgets (whose refusals are answers to the model, not errors), and a forced
// final answer once tools are closed.

#include "app/packages/deep_research/events.h"
#include "app/packages/deep_research/llm.h"
#include "app/packages/deep_research/options.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace tessarin::deep_research {

class ResearchAgent {
public:
    ResearchAgent(std::shared_ptr<DeepResearchCancelToken> cancelToken, EmitFn emitEvent, QString label,
        std::shared_ptr<RecordingLlm> llm, DeepResearchOptions options, QString systemPrompt,
        std::shared_ptr<DeepResearchToolbox> toolbox, bool searchEnabled = true, bool fetchEnabled = true);

    // One tool-free answer; throws emptyError (or "<label> returned empty content").
    QCoro::Task<QString> complete(QString prompt, int outputLimit, QString emptyError = QString());
    // The tool loop, then the forced final answer.
    QCoro::Task<QString> research(
        QString prompt, QString terminalPrompt, int roundOutputLimit, int roundLimit, int terminalOutputLimit);

    QString const& label() const { return m_label; }
    QList<LlmMessage> const& messages() const { return m_messages; }

private:
    QCoro::Task<LlmResponse> call(int outputLimit, QString toolChoice, QList<LlmToolSpec> tools);
    QCoro::Task<QString> executeTool(LlmToolCall call);
    QCoro::Task<QString> terminal(QString terminalPrompt, int outputLimit, QList<LlmToolSpec> tools, QString reason);
    QList<LlmToolSpec> offeredTools() const;
    void appendUser(QString text);
    void appendAssistant(QString text, QList<LlmToolCall> calls = {});
    void appendTool(LlmToolCall const& call, QString text);

    std::shared_ptr<DeepResearchCancelToken> m_cancelToken;
    EmitFn m_emit;
    QString m_label;
    std::shared_ptr<RecordingLlm> m_llm;
    DeepResearchOptions m_options;
    QString m_systemPrompt;
    std::shared_ptr<DeepResearchToolbox> m_toolbox;
    bool m_searchEnabled;
    bool m_fetchEnabled;
    QList<LlmMessage> m_messages;
    int m_toolCallCounter = 0;
};

enum class StageTools { off, on };

QCoro::Task<QString> runStageAgent(ResearchAgent& agent, QString terminalPrompt, int roundOutputLimit, int roundLimit,
    StageTools tools, int terminalOutputLimit, QString prompt);

// The summary and content a tool-completed event carries for a result.
QString toolResultSummary(QString const& result);
QString toolResultContent(QString const& result);

} // namespace tessarin::deep_research
