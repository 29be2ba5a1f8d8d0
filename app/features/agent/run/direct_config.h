#pragma once

// The resolved model configuration every model request of the assistant starts from: the
// active key entry with its key, base URL and provider, the model to call, and what the
// catalog knows of that model. Resolution never fails; none means no usable model.

#include "app/features/models/byok_entry.h"
#include "app/features/models/catalog_cache.h"
#include "app/features/models/chosen_models.h"
#include "app/features/models/model_option.h"
#include "app/features/models/model_variants.h"
#include "app/platform/state/state.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>

namespace tessarin::agent::run {

struct DirectConfig {
    std::optional<QString> key;
    QString baseUrl;
    QString providerKey;
    QString model;
    std::optional<QStringList> inputModalities;
    std::optional<std::int64_t> contextWindow;
    std::optional<std::int64_t> maxOutputTokens;
    std::optional<models::ModelPricing> pricing;
    std::optional<models::ModelVariant> variant;
    std::optional<models::ModelReasoningSupport> reasoningSupport;

    friend bool operator==(DirectConfig const&, DirectConfig const&) = default;
};

// Where resolution reads from: the key vault, the user's model choices and the catalog cache.
// Any of them may fail by throwing.
struct DirectConfigSources {
    std::function<QCoro::Task<models::ByokVaultConfig>()> readVault;
    std::function<QCoro::Task<std::optional<QString>>()> readActiveKey;
    std::function<QCoro::Task<QString>(models::ByokKeyEntry const&)> selectedModel;
    std::function<models::ModelCatalogStates()> catalog;
    std::function<models::ModelInputMap()> learnedInputs;
    std::function<models::ChosenVariantMap()> chosenVariants;
};

// The sources as the application holds them in its providers.
DirectConfigSources directConfigSources(state::ProviderContainer& container);

enum class IncludeKey { no, yes };

// A blank model id falls back to the user's choice for the active entry, then the entry's
// own model. The key is read only when asked for.
QCoro::Task<std::optional<DirectConfig>> resolveDirectConfig(DirectConfigSources sources,
    std::optional<QString> modelId = std::nullopt, IncludeKey includeKey = IncludeKey::yes);

// The context window compaction plans with: the catalog's when known, else 200000 for an
// Anthropic-style endpoint and 128000 for any other (or without a usable entry).
QCoro::Task<std::int64_t> resolveContextWindow(DirectConfigSources sources);

// What the catalog cache knows of one model of a key entry.
std::optional<models::ModelReasoningSupport> catalogReasoning(
    models::ModelCatalogStates const& states, models::ByokKeyEntry const& entry, QString const& model);
std::optional<models::ModelPricing> catalogPricing(
    models::ModelCatalogStates const& states, models::ByokKeyEntry const& entry, QString const& model);
std::optional<std::int64_t> catalogMaxOutputTokens(
    models::ModelCatalogStates const& states, models::ByokKeyEntry const& entry, QString const& model);
std::optional<std::int64_t> catalogContextWindow(
    models::ModelCatalogStates const& states, models::ByokKeyEntry const& entry, QString const& model);
// The input modalities the user's pick taught for this entry and model, else the catalog's.
std::optional<QStringList> catalogInputModalities(models::ModelCatalogStates const& states,
    models::ModelInputMap const& learned, models::ByokKeyEntry const& entry, QString const& model);
std::optional<models::ModelVariant> resolveVariant(models::ModelCatalogStates const& states,
    models::ChosenVariantMap const& chosen, models::ByokKeyEntry const& entry, QString const& model);

} // namespace tessarin::agent::run
