#pragma once

// Stand-ins for the model and the tools, for tests and the developer probe: a model that
// answers from a script (or a rule function) and records every request, and a toolbox with
// canned results.

#include "app/packages/deep_research/errors.h"
#include "app/packages/deep_research/llm.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

namespace tessarin::deep_research::testing {

inline QCoro::Task<> pause(int ms)
{
    if (ms <= 0)
        co_return;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(ms));
    co_await timer;
}

class FakeLlm : public DeepResearchLlm {
public:
    std::deque<LlmResponse> script;
    // Used once the script is used up.
    std::function<LlmResponse(LlmRequest const&)> fallback;
    QList<LlmRequest> requests;
    int delayMs = 0;

    QCoro::Task<LlmResponse> complete(LlmRequest request) override
    {
        requests.append(request);
        co_await pause(delayMs);
        if (!script.empty()) {
            LlmResponse response = std::move(script.front());
            script.pop_front();
            co_return response;
        }
        if (fallback)
            co_return fallback(request);
        throw DeepResearchException(QStringLiteral("script exhausted"));
    }
};

inline LlmResponse textReply(QString text, LlmFinishReason reason = LlmFinishReason::stop, LlmUsage usage = {})
{
    LlmResponse response;
    response.text = std::move(text);
    response.finishReason = reason;
    response.usage = usage;
    return response;
}

inline LlmResponse toolReply(QList<LlmToolCall> calls)
{
    LlmResponse response;
    response.toolCalls = std::move(calls);
    response.finishReason = LlmFinishReason::toolCalls;
    return response;
}

inline LlmToolCall toolCall(QString name, QString id = QString())
{
    return LlmToolCall { std::move(id), std::move(name), nlohmann::ordered_json { { "q", "x" } } };
}

class FakeToolbox : public DeepResearchToolbox {
public:
    QList<LlmToolSpec> specs { { QStringLiteral("web_search"), QStringLiteral("search"), {} },
        { QStringLiteral("web_fetch"), QStringLiteral("fetch"), {} },
        { QStringLiteral("notes"), QStringLiteral("notes"), {} } };
    QHash<QString, QString> results;
    QStringList calls;
    int delayMs = 0;
    bool failAll = false;
    bool cancelAll = false;

    QList<LlmToolSpec> tools() const override { return specs; }

    QCoro::Task<QString> execute(QString name, nlohmann::ordered_json) override
    {
        calls.append(name);
        co_await pause(delayMs);
        if (cancelAll)
            throw DeepResearchCancelled();
        if (failAll)
            throw DeepResearchException(QStringLiteral("backend down"));
        co_return results.value(name, QStringLiteral("result of ") + name);
    }
};

} // namespace tessarin::deep_research::testing
