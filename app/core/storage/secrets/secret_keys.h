#pragma once

// The names under which other services keep their secrets, and the keys older builds kept in a
// keychain.

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessarin::prefs {
class PreferencesStore;
}

namespace tessarin::storage {

// Names of the secrets other services keep in the secret store.
struct SecretKeys {
    static QString byok(QString const& entryId) { return QStringLiteral("ai_byok_key_") + entryId; }
};

QString customToolSecretKey(QString const& toolId, QString const& name);

// A preference holding a JSON list: missing, empty, undecodable or not a list all give [].
nlohmann::json decodePreferenceList(std::optional<QString> const& text);

// Every key an earlier build may have kept in a keychain, in order and without repeats:
// the old provider key, the six web-search keys, one key per key-vault entry and one per
// secret of each custom tool.
QStringList knownSecretKeys(prefs::PreferencesStore const& preferences);

} // namespace tessarin::storage
