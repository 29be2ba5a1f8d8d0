#pragma once

// A key entry of the vault and the vault itself. The descriptive part of an entry is kept in
// the preferences as JSON; its secret lives only in the secret store and never appears here.

#include "app/features/models/provider_presets.h"
#include "app/platform/values/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace tessarin::models {

struct ByokKeyEntry {
    QString id;
    QString label = QStringLiteral("Key");
    QString baseUrl;
    QString model;
    std::optional<QString> keyPreview;
    bool hasKey = false;
    QString provider;
    ByokAuthMethod authMethod = ByokAuthMethod::apiKey;
    ByokCapabilities capabilities { ByokCapability::chat };

    QString providerKey() const;
    bool requiresApiKey() const;
    bool isUsable() const { return hasKey || !requiresApiKey(); }
    bool supportsImage() const { return capabilities.contains(ByokCapability::image); }

    values::Json toJson() const;
    // Lenient in every field but "id", which must be a text; none otherwise.
    static std::optional<ByokKeyEntry> fromJson(values::Json const& object);

    bool operator==(ByokKeyEntry const&) const = default;
};

struct ByokVaultConfig {
    std::vector<ByokKeyEntry> entries;
    std::optional<QString> activeId;
    bool enabled = true;

    ByokKeyEntry const* activeEntry() const;
    ByokKeyEntry const* entryById(QString const& id) const;
    bool hasActiveKey() const;
    bool isDirectActive() const { return enabled && hasActiveKey(); }

    bool operator==(ByokVaultConfig const&) const = default;
};

inline constexpr int maxByokEntries = 10;

// The entries of the stored vault text; empty when it is missing, not a JSON list, or holds an
// entry that cannot be read.
std::vector<ByokKeyEntry> parseStoredByokEntries(std::optional<QString> const& text);

// The masked form of a secret shown in lists: none for an empty secret, four bullets for a
// short one, else its first three and last four characters around an ellipsis.
std::optional<QString> byokKeyPreview(std::optional<QString> const& secret);

} // namespace tessarin::models
