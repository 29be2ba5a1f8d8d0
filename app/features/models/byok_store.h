#pragma once

// The key vault: up to ten provider keys, one of them active. The descriptive part of every
// entry is kept in the preferences; the secrets only in the secret store, under
// SecretKeys::byok(id).
//
// ByokVault does the work and is tested without a container; ByokStore publishes it through
// byokStoreProvider. Mutations run one at a time, in call order: the first waits for the load,
// and each starts from the vault the previous one left, so overlapping changes are never lost.
// Each writes the secret store, then the preferences, then publishes; a failure before the
// preferences are written leaves them untouched.

#include "app/features/models/byok_entry.h"
#include "app/platform/async/async_lock.h"
#include "app/platform/async/clock.h"
#include "app/platform/async/shared_future.h"
#include "app/platform/state/state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tessarin::prefs {
class PreferencesStore;
}
namespace tessarin::storage {
class SecretStore;
}

namespace tessarin::models {

struct ByokPreferenceKeys {
    static constexpr char const* vault = "ai_byok_vault_v1";
    static constexpr char const* activeId = "ai_byok_active_id";
    static constexpr char const* enabled = "ai_provider_enabled";
    // What the one-key settings of earlier builds kept; read once by the migration.
    static constexpr char const* legacySecret = "ai_openai_api_key";
    static constexpr char const* legacyBaseUrl = "ai_provider_base_url";
    static constexpr char const* legacyModel = "ai_provider_model";
};

class ByokVault : public std::enable_shared_from_this<ByokVault> {
public:
    using Publish = std::function<void(ByokVaultConfig const&)>;

    ByokVault(std::shared_ptr<prefs::PreferencesStore> preferences, std::shared_ptr<storage::SecretStore> secrets,
        async::Clock const& clock = async::systemClock());

    // Called with every vault a mutation publishes, until detached.
    void onPublish(Publish publish) { m_publish = std::move(publish); }
    void detach() { m_publish = nullptr; }

    // Reads the vault (migrating the one-key settings of earlier builds once). Mutations wait
    // for it; the store's build step starts it.
    QCoro::Task<ByokVaultConfig> load();
    // The loaded vault, or none before the load finished.
    std::optional<ByokVaultConfig> const& current() const { return m_current; }

    QCoro::Task<ByokKeyEntry> addEntry(QString apiKey, ByokAuthMethod authMethod, QString baseUrl, QString label,
        QString provider, std::optional<ByokCapabilities> capabilities = std::nullopt);
    QCoro::Task<> updateEntry(QString id, std::optional<QString> apiKey, ByokAuthMethod authMethod, QString baseUrl,
        QString label, QString provider, std::optional<ByokCapabilities> capabilities = std::nullopt);
    QCoro::Task<> removeEntry(QString id);
    QCoro::Task<> setActive(QString id);
    QCoro::Task<> setEnabled(bool enabled);
    QCoro::Task<std::optional<QString>> readKeyFor(QString id);
    QCoro::Task<std::optional<QString>> readActiveKey();

    // The stored entries; empty when missing or unreadable.
    std::vector<ByokKeyEntry> readStoredEntries() const;

private:
    template <typename T, typename Action> QCoro::Task<T> guard(QString operation, QString key, Action action);
    QCoro::Task<std::optional<QString>> readSecret(QString key);
    QCoro::Task<> writeSecret(QString key, QString value);
    QCoro::Task<> deleteSecret(QString key);

    QCoro::Task<ByokVaultConfig> latest();
    QCoro::Task<> persist(std::vector<ByokKeyEntry> const& entries, std::optional<QString> const& activeId);
    QCoro::Task<std::optional<ByokKeyEntry>> migrateLegacy();
    ByokVaultConfig unloaded() const;
    void publish(ByokVaultConfig next);
    QString newId(std::optional<int> count) const;

    std::shared_ptr<prefs::PreferencesStore> m_preferences;
    std::shared_ptr<storage::SecretStore> m_secrets;
    async::Clock const& m_clock;
    async::AsyncLock m_mutations;
    async::SharedPromise<void> m_loaded;
    std::optional<ByokVaultConfig> m_current;
    Publish m_publish;
};

class ByokStore : public state::AsyncNotifier<ByokVaultConfig> {
public:
    ~ByokStore() override;
    QCoro::Task<ByokVaultConfig> build() override;

    std::shared_ptr<ByokVault> const& vault() const { return m_vault; }

    QCoro::Task<ByokKeyEntry> addEntry(QString apiKey, ByokAuthMethod authMethod, QString baseUrl, QString label,
        QString provider, std::optional<ByokCapabilities> capabilities = std::nullopt);
    QCoro::Task<> updateEntry(QString id, std::optional<QString> apiKey, ByokAuthMethod authMethod, QString baseUrl,
        QString label, QString provider, std::optional<ByokCapabilities> capabilities = std::nullopt);
    QCoro::Task<> removeEntry(QString id);
    QCoro::Task<> setActive(QString id);
    QCoro::Task<> setEnabled(bool enabled);
    QCoro::Task<std::optional<QString>> readKeyFor(QString id);
    QCoro::Task<std::optional<QString>> readActiveKey();

private:
    std::shared_ptr<ByokVault> m_vault;
};

extern const state::AsyncNotifierProvider<ByokStore> byokStoreProvider;

// Reads an entry's secret by entry id; what the catalog cache uses, so it never needs the vault.
using ModelCatalogKeyReader = std::function<QCoro::Task<std::optional<QString>>(QString)>;
extern const state::Provider<ModelCatalogKeyReader> modelCatalogKeyReaderProvider;

} // namespace tessarin::models
