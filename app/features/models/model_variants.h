#pragma once

// Reasoning variants: the reasoning settings a model offers ("Low", "High", "Off",
// "Thinking", ...), each carrying exactly what a request needs on its wire, and the rules that
// pick the stored variant and the cheapest one for title requests. Pure functions.

#include "app/features/models/model_option.h"
#include "app/platform/values/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace tessarin::models {

struct ModelVariant {
    QString id; // lower case; also the stored choice
    std::optional<QString> reasoningEffort; // none: no effort is sent
    std::optional<bool> thinking; // none: say nothing; read by the Anthropic client only
    values::Json extraBody = values::Json::object(); // merged into the request body

    QString label() const;

    bool operator==(ModelVariant const&) const = default;
};

// The request format of a key's endpoint, as far as reasoning is concerned.
enum class ModelVariantWire { openAi, openRouter, anthropic };

QString modelVariantWireName(ModelVariantWire wire);

struct ModelVariants {
    // The variants offered; empty when the model offers no reasoning choice.
    static std::vector<ModelVariant> forModel(QString const& baseUrl, QString const& modelId,
        QString const& providerKey, std::optional<ModelReasoningSupport> const& support);
    // The chosen variant, or none for the provider's default.
    static std::optional<ModelVariant> select(
        std::vector<ModelVariant> const& variants, std::optional<QString> const& storedId);
    // The variant for a one-shot title request, never dearer than the current one, or none.
    static std::optional<ModelVariant> minimalForTitle(std::vector<ModelVariant> const& variants,
        std::optional<ModelVariant> const& current, std::optional<ModelReasoningSupport> const& support);
    static ModelVariantWire wireFor(QString const& providerKey, QString const& baseUrl);
};

// The lowest effort with which the model answers without (or with least) reasoning, or none.
std::optional<QString> preferredDisableEffort(ModelReasoningSupport const& support);

} // namespace tessarin::models
