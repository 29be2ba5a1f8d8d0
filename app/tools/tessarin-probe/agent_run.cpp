// tessarin-probe agent: the agent run's policies, through the same functions a run uses.
// Output is JSON.
//
//   agent classify TEXT [--attempt N] [--seed S]   retry reason or "final", the user's sentence,
//                                                  and with --attempt the delay of that retry
//   agent retry-after TEXT                         the Retry-After hint in milliseconds, or null
//   agent output-limit WINDOW PROMPT_TOKENS [MAX]  one request's output cap
//   agent direct-model --max N [--window W] [--anthropic] [--base-url U] [--model M]
//   agent usage-parse JSON                         the stored usage as read back, or null
//   agent usage-format JSON                        the texts the chat shows for it
//   agent config --data-dir DIR [--model M]        the resolved configuration of the data
//                                                  folder's key vault (the key only as its
//                                                  length) and the context window

#include "agent_family.h"
#include "keys_family.h"

#include "app/features/agent/model/token_usage.h"
#include "app/features/agent/run/run.h"

#include <QCoreApplication>

namespace tessarin::probe {

using values::Json;
using namespace tessarin::agent;

namespace {

    std::optional<std::int64_t> integerArg(QString const& text)
    {
        bool ok = false;
        auto const value = text.toLongLong(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }

    Json optionalInteger(std::optional<std::int64_t> value) { return value ? Json(*value) : Json(nullptr); }

    int classify(QStringList args)
    {
        auto const attempt = takeOption(args, QStringLiteral("--attempt"));
        auto const seed = takeOption(args, QStringLiteral("--seed"));
        if (!attempt || !seed || args.size() != 1)
            return usageOf("agent");
        QString const text = args.first();
        auto const reason = run::AgentRetryPolicy::reasonFor(text);
        Json out { { "reason", reason ? values::jsonString(run::agentRetryReasonName(*reason)) : Json("final") },
            { "friendly",
                values::jsonString(
                    run::AgentRetryPolicy::friendlyMessage(text, reason.value_or(run::AgentRetryReason::unknown))) },
            { "status", optionalInteger(run::AgentRetryPolicy::statusFromMessage(text)) } };
        if (*attempt) {
            auto const n = integerArg(**attempt);
            if (!n)
                return failWith(QStringLiteral("--attempt takes a number"));
            QRandomGenerator random(*seed ? quint32((*seed)->toUInt()) : QRandomGenerator::global()->generate());
            auto const delay
                = run::AgentRetryPolicy::delayFor(int(*n), run::AgentRetryPolicy::parseRetryAfter(text), &random);
            out["delayMs"] = delay ? Json(delay->count()) : Json(nullptr);
        }
        return printJson(out);
    }

    int directModel(QStringList args)
    {
        auto const max = takeOption(args, QStringLiteral("--max"));
        auto const window = takeOption(args, QStringLiteral("--window"));
        auto const baseUrl = takeOption(args, QStringLiteral("--base-url"));
        auto const model = takeOption(args, QStringLiteral("--model"));
        bool const anthropic = takeFlag(args, QStringLiteral("--anthropic"));
        if (!max || !*max || !window || !baseUrl || !model || !args.isEmpty())
            return usageOf("agent");
        run::DirectModelRequest request;
        request.anthropicStyle = anthropic;
        request.baseUrl = baseUrl->value_or(QStringLiteral("https://api.openai.com/v1"));
        request.modelId = model->value_or(QStringLiteral("model"));
        request.maxOutputTokens = integerArg(**max);
        if (*window)
            request.contextWindow = integerArg(**window);
        auto const built = run::AgentHarnessRunner::buildDirectModel(request);
        Json input = Json::array();
        for (auto const& modality : built.input)
            input.push_back(values::jsonString(modality));
        return printJson(
            Json { { "api", values::jsonString(built.api) }, { "provider", values::jsonString(built.provider) },
                { "contextWindow", built.contextWindow }, { "maxOutputTokens", built.maxTokens }, { "input", input } });
    }

    int usage(QString const& command, QStringList const& args)
    {
        if (args.size() != 1)
            return usageOf("agent");
        auto const parsed = model::AgentTokenUsage::tryParse(args.first());
        if (command == u"usage-parse")
            return printJson(parsed ? parsed->toJson() : Json(nullptr));
        if (!parsed)
            return printJson(Json(nullptr));
        auto const total = parsed->input + parsed->output + parsed->cacheRead + parsed->cacheWrite;
        return printJson(Json { { "tokens", values::jsonString(model::formatAgentTokensCompact(total)) },
            { "input", values::jsonString(model::formatAgentTokens(parsed->input)) },
            { "cost", values::jsonString(model::formatAgentCost(parsed->turnCostUsd)) },
            { "percentUsed", optionalInteger(parsed->percentUsed()) }, { "newTokens", parsed->newTokens() } });
    }

    int config(QStringList args)
    {
        auto const dataDir = takeOption(args, QStringLiteral("--data-dir"));
        auto const model = takeOption(args, QStringLiteral("--model"));
        if (!dataDir || !*dataDir || !model || !args.isEmpty())
            return usageOf("agent");
        DataFolder folder(**dataDir);
        auto const sources = run::directConfigSources(folder.container());
        auto const resolved = async::waitForTask(run::resolveDirectConfig(sources, *model));
        auto const window = async::waitForTask(run::resolveContextWindow(sources));
        Json config = nullptr;
        if (resolved) {
            Json modalities = nullptr;
            if (resolved->inputModalities) {
                modalities = Json::array();
                for (auto const& name : *resolved->inputModalities)
                    modalities.push_back(values::jsonString(name));
            }
            // Only the key's length: a probe's output must never carry a secret.
            config = Json { { "keyLength", resolved->key ? Json(resolved->key->size()) : Json(nullptr) },
                { "baseUrl", values::jsonString(resolved->baseUrl) },
                { "providerKey", values::jsonString(resolved->providerKey) },
                { "model", values::jsonString(resolved->model) }, { "inputModalities", modalities },
                { "contextWindow", optionalInteger(resolved->contextWindow) },
                { "maxOutputTokens", optionalInteger(resolved->maxOutputTokens) },
                { "variant", resolved->variant ? values::jsonString(resolved->variant->id) : Json(nullptr) } };
        }
        return printJson(Json { { "config", config }, { "contextWindow", window } });
    }

} // namespace

std::optional<int> runAgentPolicy(QString const& command, QStringList args)
{
    if (command == u"classify")
        return classify(args);
    if (command == u"retry-after") {
        if (args.size() != 1)
            return usageOf("agent");
        auto const hint = run::AgentRetryPolicy::parseRetryAfter(args.first());
        return printJson(hint ? Json(hint->count()) : Json(nullptr));
    }
    if (command == u"output-limit") {
        if (args.size() < 2 || args.size() > 3)
            return usageOf("agent");
        auto const window = integerArg(args[0]);
        auto const prompt = integerArg(args[1]);
        auto const max = args.size() == 3 ? integerArg(args[2]) : std::nullopt;
        if (!window || !prompt || (args.size() == 3 && !max))
            return failWith(QStringLiteral("the arguments are numbers"));
        return printJson(Json(run::AgentHarnessRunner::outputLimit(*window, *prompt, max)));
    }
    if (command == u"direct-model")
        return directModel(args);
    if (command == u"usage-parse" || command == u"usage-format")
        return usage(command, args);
    if (command == u"config")
        return config(args);
    return std::nullopt;
}

} // namespace tessarin::probe
