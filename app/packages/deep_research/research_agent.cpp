#include "app/packages/deep_research/research_agent.h"

#include "app/packages/deep_research/ecma_regex.h"
#include "app/packages/deep_research/errors.h"

#include <optional>
#include <vector>

namespace tessarin::deep_research {

namespace {

    constexpr qsizetype kSummaryLimit = 240;
    constexpr qsizetype kContentLimit = 10000;

    QString const kContinueText = QStringLiteral("Continue and return the complete required Markdown artifact now. Do "
                                                 "not explain your reasoning or request a tool.");
    QString const kReturnNowText = QStringLiteral(
        "Return the complete required Markdown artifact now. Do not explain your reasoning or request a tool.");
    QString const kEmptyRoundText = QStringLiteral("Return the required terminal Markdown now.");
    QString const kToolsClosedText
        = QStringLiteral("Tool access is now closed by the environment. Do not request or describe another tool call. "
                         "Use only the evidence already in the conversation.");
    QString const kToolsClosedAnswer
        = QStringLiteral("Tools are closed. Use the evidence already in context and finalize.");
    QString const kToolBudgetText = QStringLiteral("Tool budget exhausted; finalize from collected evidence.");
    QString const kSearchBudgetText = QStringLiteral("Search budget exhausted; finalize from collected evidence.");
    QString const kFetchBudgetText = QStringLiteral("Fetch budget exhausted; finalize from collected evidence.");
    QString const kToolBudgetReason = QStringLiteral("tool_budget_exhausted");
    QString const kRoundLimitReason = QStringLiteral("round_limit");
    QString const kNoTools = QStringLiteral("none");
    QString const kAutoTools = QStringLiteral("auto");
    QString const kSearchTool = QStringLiteral("web_search");
    QString const kFetchTool = QStringLiteral("web_fetch");

    bool isToolFailure(QString const& result)
    {
        return result.startsWith(QStringLiteral("Tool ")) && result.contains(QStringLiteral(" failed:"));
    }

} // namespace

QString toolResultSummary(QString const& result)
{
    static QRegularExpression const spaceRun = ecmaRegex(QStringLiteral("\\s+"));
    QString const summary = QString(result).replace(spaceRun, QStringLiteral(" ")).trimmed();
    return summary.size() > kSummaryLimit ? summary.left(kSummaryLimit) + QChar(0x2026) : summary;
}

QString toolResultContent(QString const& result)
{
    return result.size() > kContentLimit ? result.left(kContentLimit) + QStringLiteral("\n…[TRUNCATED]") : result;
}

ResearchAgent::ResearchAgent(std::shared_ptr<DeepResearchCancelToken> cancelToken, EmitFn emitEvent, QString label,
    std::shared_ptr<RecordingLlm> llm, DeepResearchOptions options, QString systemPrompt,
    std::shared_ptr<DeepResearchToolbox> toolbox, bool searchEnabled, bool fetchEnabled)
    : m_cancelToken(std::move(cancelToken))
    , m_emit(std::move(emitEvent))
    , m_label(std::move(label))
    , m_llm(std::move(llm))
    , m_options(std::move(options))
    , m_systemPrompt(std::move(systemPrompt))
    , m_toolbox(std::move(toolbox))
    , m_searchEnabled(searchEnabled)
    , m_fetchEnabled(fetchEnabled)
{
}

void ResearchAgent::appendUser(QString text)
{
    LlmMessage message;
    message.content = std::move(text);
    m_messages.append(std::move(message));
}

void ResearchAgent::appendAssistant(QString text, QList<LlmToolCall> calls)
{
    LlmMessage message;
    message.role = LlmRole::assistant;
    message.content = std::move(text);
    message.toolCalls = std::move(calls);
    m_messages.append(std::move(message));
}

void ResearchAgent::appendTool(LlmToolCall const& call, QString text)
{
    LlmMessage message;
    message.role = LlmRole::tool;
    message.content = std::move(text);
    message.toolCallId = call.id;
    message.toolName = call.name;
    m_messages.append(std::move(message));
}

QList<LlmToolSpec> ResearchAgent::offeredTools() const
{
    QList<LlmToolSpec> offered;
    for (LlmToolSpec const& tool : m_toolbox->tools()) {
        if ((tool.name == kSearchTool && !m_searchEnabled) || (tool.name == kFetchTool && !m_fetchEnabled))
            continue;
        offered.append(tool);
    }
    return offered;
}

QCoro::Task<LlmResponse> ResearchAgent::call(int outputLimit, QString toolChoice, QList<LlmToolSpec> tools)
{
    if (m_cancelToken->isCancelled())
        throw DeepResearchCancelled();
    // The request is built apart from the await: the compiler mishandles aggregate
    // temporaries inside a co_await expression.
    LlmRequest request;
    request.system = m_systemPrompt;
    request.messages = m_messages;
    request.tools = std::move(tools);
    request.toolChoice = std::move(toolChoice);
    request.maxTokens = outputLimit;
    LlmResponse response = co_await m_llm->complete(std::move(request));
    // An answer that arrives after a cancel is dropped.
    if (m_cancelToken->isCancelled())
        throw DeepResearchCancelled();
    if (!response.error.isEmpty())
        throw DeepResearchException(m_label + QStringLiteral(": ") + response.error);
    co_return response;
}

QCoro::Task<QString> ResearchAgent::complete(QString prompt, int outputLimit, QString emptyError)
{
    appendUser(std::move(prompt));
    int const terminalMax = m_options.terminalMaxTokens;
    int limit = std::min(outputLimit, terminalMax);
    QString cutAnswer;
    QList<LlmToolSpec> const noTools;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        LlmResponse const response = co_await call(limit, kNoTools, noTools);
        QString const text = response.text.trimmed();
        bool const cut = response.finishReason == LlmFinishReason::length;
        bool const mayGrow = attempt == 1 && limit < terminalMax;
        if (!text.isEmpty()) {
            appendAssistant(text);
            if (!cut || !mayGrow)
                co_return text;
            cutAnswer = text;
            appendUser(kContinueText);
            limit = static_cast<int>(std::min<qint64>(qint64(limit) * 2, terminalMax));
        } else if (cut && mayGrow) {
            appendUser(kContinueText);
            limit = static_cast<int>(std::min<qint64>(qint64(limit) * 2, terminalMax));
        } else {
            appendUser(kReturnNowText);
        }
    }
    // A cut first answer is still an answer: keep it rather than fail when the retry is empty.
    if (!cutAnswer.isEmpty())
        co_return cutAnswer;
    throw DeepResearchException(
        emptyError.isEmpty() ? m_label + QStringLiteral(" returned empty content") : emptyError);
}

QCoro::Task<QString> ResearchAgent::executeTool(LlmToolCall call)
{
    try {
        co_return co_await m_toolbox->execute(call.name, call.arguments);
    } catch (DeepResearchCancelled const&) {
        throw;
    } catch (...) {
        co_return QStringLiteral("Tool ") + call.name + QStringLiteral(" failed: ")
            + errorText(std::current_exception());
    }
}

QCoro::Task<QString> ResearchAgent::research(
    QString prompt, QString terminalPrompt, int roundOutputLimit, int roundLimit, int terminalOutputLimit)
{
    appendUser(std::move(prompt));
    int const terminalLimit = std::min(terminalOutputLimit, m_options.terminalMaxTokens);
    int const roundTokens = std::min(roundOutputLimit, m_options.terminalMaxTokens);
    QList<LlmToolSpec> const tools = offeredTools();
    int executedCalls = 0;
    int executedSearches = 0;
    int executedFetches = 0;
    bool budgetExhausted = false;

    for (int round = 1; round <= roundLimit; ++round) {
        if (budgetExhausted)
            co_return co_await terminal(terminalPrompt, terminalLimit, tools, kToolBudgetReason);
        if (m_cancelToken->isCancelled())
            throw DeepResearchCancelled();
        LlmResponse response = co_await call(roundTokens, kAutoTools, tools);
        if (response.toolCalls.isEmpty()) {
            QString const text = response.text.trimmed();
            if (!text.isEmpty()) {
                appendAssistant(text);
                co_return text;
            }
            appendAssistant(QString());
            appendUser(kEmptyRoundText);
            continue;
        }
        QList<LlmToolCall> calls = response.toolCalls;
        for (LlmToolCall& toolCall : calls) {
            if (toolCall.id.isEmpty())
                toolCall.id = QStringLiteral("tool-") + QString::number(++m_toolCallCounter);
        }
        appendAssistant(response.text, calls);

        // Refused calls get their answer at once; the others run together and are awaited
        // in call order.
        std::vector<std::optional<QString>> refusals(calls.size());
        std::vector<std::optional<QCoro::Task<QString>>> running(calls.size());
        for (qsizetype i = 0; i < calls.size(); ++i) {
            LlmToolCall const& toolCall = calls[i];
            if (executedCalls >= m_options.maxToolCalls)
                refusals[i] = kToolBudgetText;
            else if (toolCall.name == kSearchTool && executedSearches >= m_options.maxSearchCalls)
                refusals[i] = kSearchBudgetText;
            else if (toolCall.name == kFetchTool && executedFetches >= m_options.maxFetchCalls)
                refusals[i] = kFetchBudgetText;
            else {
                m_emit(DeepResearchToolStarted { toolCall.id, toolCall.name, toolCall.arguments });
                running[i].emplace(executeTool(toolCall));
                ++executedCalls;
                executedSearches += toolCall.name == kSearchTool;
                executedFetches += toolCall.name == kFetchTool;
            }
        }
        QList<QString> results(calls.size());
        std::exception_ptr cancelled;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            if (refusals[i]) {
                results[i] = *refusals[i];
                continue;
            }
            try {
                results[i] = co_await *running[i];
            } catch (...) {
                // Wait for the calls still in flight before giving up the round.
                if (!cancelled)
                    cancelled = std::current_exception();
            }
        }
        if (cancelled)
            std::rethrow_exception(cancelled);
        for (qsizetype i = 0; i < calls.size(); ++i) {
            QString const& result = results[i];
            m_emit(DeepResearchToolCompleted { calls[i].id, calls[i].name, !isToolFailure(result),
                toolResultSummary(result), toolResultContent(result) });
            appendTool(calls[i], result);
        }
        if (executedCalls >= m_options.maxToolCalls)
            budgetExhausted = true;
    }
    co_return co_await terminal(terminalPrompt, terminalLimit, tools, kRoundLimitReason);
}

QCoro::Task<QString> ResearchAgent::terminal(
    QString terminalPrompt, int outputLimit, QList<LlmToolSpec> tools, QString reason)
{
    appendUser(kToolsClosedText + QStringLiteral("\n\n") + terminalPrompt);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        LlmResponse const response = co_await call(outputLimit, kNoTools, tools);
        if (response.toolCalls.isEmpty()) {
            QString const text = response.text.trimmed();
            if (!text.isEmpty()) {
                appendAssistant(text);
                co_return text;
            }
            continue;
        }
        QList<LlmToolCall> calls = response.toolCalls;
        for (LlmToolCall& toolCall : calls) {
            if (toolCall.id.isEmpty())
                toolCall.id = QStringLiteral("terminal-tool-") + QString::number(++m_toolCallCounter);
        }
        appendAssistant(response.text, calls);
        for (LlmToolCall const& toolCall : calls)
            appendTool(toolCall, kToolsClosedAnswer);
    }
    throw DeepResearchException(
        m_label + QStringLiteral(" returned an empty controller terminal answer (") + reason + QStringLiteral(")"));
}

QCoro::Task<QString> runStageAgent(ResearchAgent& agent, QString terminalPrompt, int roundOutputLimit, int roundLimit,
    StageTools tools, int terminalOutputLimit, QString prompt)
{
    if (tools == StageTools::on)
        co_return co_await agent.research(
            std::move(prompt), std::move(terminalPrompt), roundOutputLimit, roundLimit, terminalOutputLimit);
    co_return co_await agent.complete(std::move(prompt), terminalOutputLimit);
}

} // namespace tessarin::deep_research
