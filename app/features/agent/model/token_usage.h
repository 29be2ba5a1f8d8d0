#pragma once

// The token and cost record of one assistant answer, kept with the stored answer as JSON,
// and the texts the chat shows for token counts and costs.

#include "app/features/models/chosen_models.h"
#include "app/features/models/model_option.h"
#include "app/packages/agent_harness/conversation.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tessarin::agent::model {

using models::TokenCostSource;

struct AgentTokenUsage {
    std::int64_t input = 0;
    std::int64_t output = 0;
    std::int64_t cacheRead = 0;
    std::int64_t cacheWrite = 0;
    std::int64_t cacheWrite1h = 0;
    std::int64_t reasoning = 0;
    double costUsd = 0;
    double turnCostUsd = 0;
    TokenCostSource costSource = TokenCostSource::none;
    TokenCostSource turnCostSource = TokenCostSource::none;
    std::optional<std::int64_t> contextWindow;
    std::optional<std::int64_t> maxOutputTokens;
    std::optional<QString> model;

    // The record of one provider response: the reported cost when the provider stated one,
    // else an estimate from the catalog's prices (an absent cache price counts as the input
    // price). The turn fields stay empty; the run fills them in with copyWith.
    static AgentTokenUsage fromHarness(agent_harness::Usage const& usage, std::optional<std::int64_t> contextWindow,
        std::int64_t maxOutputTokens, QString const& modelId, std::optional<models::ModelPricing> const& pricing);

    // The stored form, keys in their fixed order; optional keys are left out when absent.
    nlohmann::ordered_json toJson() const;
    QString encode() const;
    // Tolerant of older and partial records; none for blank or unreadable text and for a
    // record without tokens.
    static std::optional<AgentTokenUsage> tryParse(std::optional<QString> const& text);

    AgentTokenUsage copyWith(TokenCostSource turnSource, double turnCost) const;

    // Share of the context window the request filled, in whole percent; none without a window.
    std::optional<std::int64_t> percentUsed() const;
    // Tokens that were not served from the cache: input, output and cache writes.
    std::int64_t newTokens() const;

    friend bool operator==(AgentTokenUsage const&, AgentTokenUsage const&) = default;
};

size_t qHash(AgentTokenUsage const& usage, size_t seed = 0);

// 999, 1.5k, 150k, 1.2M, 12M.
QString formatAgentTokensCompact(std::int64_t n);
// The count with the current locale's digit grouping (12,345 in English).
QString formatAgentTokens(std::int64_t n);
// "" for no cost, "<$0.0001", "$0.0123", "$1.50".
QString formatAgentCost(double usd);

} // namespace tessarin::agent::model
