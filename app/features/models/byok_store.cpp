#include "app/features/models/byok_store.h"

#include "app/core/storage/modes/storage_providers.h"
#include "app/core/storage/secrets/secret_keys.h"
#include "app/core/storage/secrets/secret_store.h"
#include "app/features/models/catalog_service.h"
#include "app/platform/errors/errors.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <QPointer>

#include <chrono>

namespace tessarin::models {

using values::Json;

namespace {

    QString pref(char const* name) { return QString::fromLatin1(name); }

    // Every secret-store failure reaches callers as one sentence naming the operation and the
    // secret's name (never its value).
    [[noreturn]] void throwSecretFailure(QString const& operation, QString const& name, std::exception_ptr error)
    {
        throw errors::StateError(
            QStringLiteral("Secret storage %1 failed for \"%2\": %3").arg(operation, name, errors::errorText(error)));
    }

    QString trimmedLower(QString const& text) { return text.trimmed().toLower(); }

} // namespace

namespace {

    QCoro::Task<std::optional<QString>> readKeyThrough(QPointer<state::ProviderContainer> container, QString id)
    {
        if (!container)
            co_return std::nullopt;
        auto vault = container->notifier(byokStoreProvider).vault();
        co_return co_await vault->readKeyFor(std::move(id));
    }

} // namespace

ByokVault::ByokVault(std::shared_ptr<prefs::PreferencesStore> preferences,
    std::shared_ptr<storage::SecretStore> secrets, async::Clock const& clock)
    : m_preferences(std::move(preferences))
    , m_secrets(std::move(secrets))
    , m_clock(clock)
{
}

QCoro::Task<std::optional<QString>> ByokVault::readSecret(QString name)
{
    auto const secrets = m_secrets;
    std::exception_ptr failure;
    try {
        co_return co_await secrets->read(name);
    } catch (...) {
        failure = std::current_exception();
    }
    throwSecretFailure(QStringLiteral("read"), name, failure);
}

QCoro::Task<> ByokVault::writeSecret(QString name, QString value)
{
    auto const secrets = m_secrets;
    std::exception_ptr failure;
    try {
        co_await secrets->write(name, std::move(value));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    throwSecretFailure(QStringLiteral("write"), name, failure);
}

QCoro::Task<> ByokVault::deleteSecret(QString name)
{
    auto const secrets = m_secrets;
    std::exception_ptr failure;
    try {
        co_await secrets->remove(name);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    throwSecretFailure(QStringLiteral("delete"), name, failure);
}

std::vector<ByokKeyEntry> ByokVault::readStoredEntries() const
{
    return parseStoredByokEntries(m_preferences->getString(pref(ByokPreferenceKeys::vault)));
}

QCoro::Task<> ByokVault::persist(std::vector<ByokKeyEntry> const& entries, std::optional<QString> const& activeId)
{
    Json list = Json::array();
    for (auto const& entry : entries)
        list.push_back(entry.toJson());
    auto const preferences = m_preferences;
    co_await preferences->setString(pref(ByokPreferenceKeys::vault), QString::fromUtf8(values::dumpJson(list)));
    if (activeId)
        co_await preferences->setString(pref(ByokPreferenceKeys::activeId), *activeId);
    else
        co_await preferences->remove(pref(ByokPreferenceKeys::activeId));
}

QString ByokVault::newId(std::optional<int> count) const
{
    auto const micros = std::chrono::duration_cast<std::chrono::microseconds>(m_clock.now().time_since_epoch()).count();
    QString id = QString::number(micros);
    if (count)
        id += QLatin1Char('_') + QString::number(*count);
    return id;
}

QCoro::Task<std::optional<ByokKeyEntry>> ByokVault::migrateLegacy()
{
    auto self = shared_from_this();
    auto const secret = co_await self->readSecret(pref(ByokPreferenceKeys::legacySecret));
    if (!secret || secret->isEmpty())
        co_return std::nullopt;
    ByokKeyEntry entry;
    entry.baseUrl = m_preferences->getString(pref(ByokPreferenceKeys::legacyBaseUrl))
                        .value_or(AiProviderPresets::info(AiProviderPreset::openai).defaultBaseUrl);
    entry.model
        = m_preferences->getString(pref(ByokPreferenceKeys::legacyModel)).value_or(QStringLiteral("gpt-4o-mini"));
    entry.id = newId(std::nullopt);
    co_await self->writeSecret(storage::SecretKeys::byok(entry.id), secret->trimmed());
    co_await self->deleteSecret(pref(ByokPreferenceKeys::legacySecret));
    entry.label = QStringLiteral("OpenAI");
    entry.keyPreview = byokKeyPreview(secret);
    entry.hasKey = true;
    entry.provider = ModelCatalogService::providerKeyForBaseUrl(entry.baseUrl);
    entry.authMethod = ByokAuthMethod::apiKey;
    entry.capabilities = { ByokCapability::chat };
    co_return entry;
}

ByokVaultConfig ByokVault::unloaded() const
{
    ByokVaultConfig vault;
    vault.enabled = m_preferences->getBool(pref(ByokPreferenceKeys::enabled)).value_or(true);
    vault.activeId = m_preferences->getString(pref(ByokPreferenceKeys::activeId));
    vault.entries = readStoredEntries();
    return vault;
}

QCoro::Task<ByokVaultConfig> ByokVault::load()
{
    auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        ByokVaultConfig vault = unloaded();
        if (vault.entries.empty()) {
            if (auto migrated = co_await self->migrateLegacy()) {
                vault.entries = { *migrated };
                if (!vault.activeId)
                    vault.activeId = migrated->id;
                co_await self->persist(vault.entries, vault.activeId);
            }
        }
        if (vault.activeId && !vault.entryById(*vault.activeId)) {
            vault.activeId = vault.entries.empty() ? std::nullopt : std::optional(vault.entries.front().id);
            co_await m_preferences->setString(pref(ByokPreferenceKeys::activeId), vault.activeId.value_or(QString()));
        }
        for (auto& entry : vault.entries) {
            std::optional<QString> secret;
            try {
                secret = co_await self->readSecret(storage::SecretKeys::byok(entry.id));
            } catch (...) {
                // An entry whose secret cannot be read is shown as having none.
            }
            entry.hasKey = secret && !secret->isEmpty();
            entry.keyPreview = entry.hasKey ? byokKeyPreview(secret) : std::nullopt;
        }
        self->m_current = vault;
        self->m_loaded.setValue();
        co_return vault;
    } catch (...) {
        failure = std::current_exception();
    }
    // Mutations after a failed load start from what the preferences hold.
    self->m_current = self->unloaded();
    self->m_loaded.setValue();
    std::rethrow_exception(failure);
}

QCoro::Task<ByokVaultConfig> ByokVault::latest()
{
    auto self = shared_from_this();
    if (!self->m_current)
        co_await self->m_loaded.future();
    // A copy: QCoro's task moves from a non-const lvalue handed to co_return.
    co_return ByokVaultConfig(*self->m_current);
}

void ByokVault::publish(ByokVaultConfig next)
{
    m_current = next;
    if (m_publish)
        m_publish(next);
}

QCoro::Task<ByokKeyEntry> ByokVault::addEntry(QString apiKey, ByokAuthMethod authMethod, QString baseUrl, QString label,
    QString provider, std::optional<ByokCapabilities> capabilities)
{
    auto self = shared_from_this();
    auto lock = co_await self->m_mutations.lock();
    auto const vault = co_await self->latest();

    ByokKeyEntry entry;
    entry.label = label.trimmed().isEmpty() ? QStringLiteral("Key") : label.trimmed();
    entry.baseUrl = baseUrl.trimmed();
    entry.provider = trimmedLower(provider);
    if (entry.provider.isEmpty())
        entry.provider = ModelCatalogService::providerKeyForBaseUrl(entry.baseUrl);
    entry.model = ModelCatalogService::fallbackModelsFor(entry.provider).value(0);
    QString const secret = apiKey.trimmed();
    if (entry.baseUrl.isEmpty())
        throw errors::ArgumentError(QStringLiteral("Base URL is required"));
    if (secret.isEmpty() && AiProviderPresets::requiresApiKeyFor(entry.provider))
        throw errors::ArgumentError(QStringLiteral("API key is required"));
    if (vault.entries.size() >= maxByokEntries)
        throw errors::StateError(QStringLiteral("Maximum 10 keys reached"));
    entry.id = self->newId(int(vault.entries.size()));
    if (!secret.isEmpty())
        co_await self->writeSecret(storage::SecretKeys::byok(entry.id), secret);
    if (capabilities) {
        entry.capabilities = *capabilities;
    } else {
        ByokCapabilities defaults;
        for (auto const& name : ModelCatalogService::defaultCapabilityNamesFor(entry.provider))
            if (auto capability = ByokCapabilities::fromJson(name))
                defaults.insert(*capability);
        entry.capabilities = defaults;
    }
    entry.keyPreview = byokKeyPreview(secret);
    entry.hasKey = !secret.isEmpty();
    entry.authMethod = authMethod;

    ByokVaultConfig next = vault;
    next.entries.push_back(entry);
    if (!next.activeId)
        next.activeId = entry.id;
    co_await self->persist(next.entries, next.activeId);
    self->publish(next);
    co_return entry;
}

QCoro::Task<> ByokVault::updateEntry(QString id, std::optional<QString> apiKey, ByokAuthMethod authMethod,
    QString baseUrl, QString label, QString provider, std::optional<ByokCapabilities> capabilities)
{
    auto self = shared_from_this();
    auto lock = co_await self->m_mutations.lock();
    auto const vault = co_await self->latest();
    auto const* current = vault.entryById(id);
    if (!current)
        co_return;
    auto const name = storage::SecretKeys::byok(id);
    std::optional<QString> secret;
    if (!apiKey) {
        secret = co_await self->readSecret(name);
    } else if (auto const trimmed = apiKey->trimmed(); !trimmed.isEmpty()) {
        co_await self->writeSecret(name, trimmed);
        secret = trimmed;
    } else {
        co_await self->deleteSecret(name);
    }
    ByokKeyEntry entry = *current;
    entry.hasKey = secret && !secret->isEmpty();
    entry.keyPreview = entry.hasKey ? byokKeyPreview(secret) : std::nullopt;
    if (!baseUrl.trimmed().isEmpty())
        entry.baseUrl = baseUrl.trimmed();
    if (!label.trimmed().isEmpty())
        entry.label = label.trimmed();
    entry.provider = trimmedLower(provider);
    if (entry.provider.isEmpty())
        entry.provider = ModelCatalogService::providerKeyForBaseUrl(entry.baseUrl);
    if (capabilities)
        entry.capabilities = *capabilities;
    entry.authMethod = authMethod;

    ByokVaultConfig next = vault;
    for (auto& e : next.entries)
        if (e.id == id)
            e = entry;
    co_await self->persist(next.entries, next.activeId);
    self->publish(next);
}

QCoro::Task<> ByokVault::removeEntry(QString id)
{
    auto self = shared_from_this();
    auto lock = co_await self->m_mutations.lock();
    auto const vault = co_await self->latest();
    if (!vault.entryById(id))
        co_return;
    co_await self->deleteSecret(storage::SecretKeys::byok(id));
    ByokVaultConfig next = vault;
    std::erase_if(next.entries, [&id](ByokKeyEntry const& e) { return e.id == id; });
    if (next.activeId == id)
        next.activeId = next.entries.empty() ? std::nullopt : std::optional(next.entries.front().id);
    co_await self->persist(next.entries, next.activeId);
    self->publish(next);
}

QCoro::Task<> ByokVault::setActive(QString id)
{
    auto self = shared_from_this();
    auto lock = co_await self->m_mutations.lock();
    auto const vault = co_await self->latest();
    if (!vault.entryById(id))
        co_return;
    co_await self->m_preferences->setString(pref(ByokPreferenceKeys::activeId), id);
    ByokVaultConfig next = vault;
    next.activeId = id;
    self->publish(next);
}

QCoro::Task<> ByokVault::setEnabled(bool enabled)
{
    auto self = shared_from_this();
    auto lock = co_await self->m_mutations.lock();
    auto const vault = co_await self->latest();
    co_await self->m_preferences->setBool(pref(ByokPreferenceKeys::enabled), enabled);
    ByokVaultConfig next = vault;
    next.enabled = enabled;
    self->publish(next);
}

QCoro::Task<std::optional<QString>> ByokVault::readKeyFor(QString id)
{
    auto self = shared_from_this();
    if (id.isEmpty())
        co_return std::nullopt;
    if (self->m_current && !self->m_current->entryById(id))
        co_return std::nullopt;
    co_return co_await self->readSecret(storage::SecretKeys::byok(id));
}

QCoro::Task<std::optional<QString>> ByokVault::readActiveKey()
{
    auto self = shared_from_this();
    std::optional<QString> id = self->m_current ? self->m_current->activeId : std::nullopt;
    if (!id)
        id = self->m_preferences->getString(pref(ByokPreferenceKeys::activeId));
    if (!id || id->isEmpty())
        co_return std::nullopt;
    co_return co_await self->readKeyFor(*id);
}

ByokStore::~ByokStore()
{
    if (m_vault)
        m_vault->detach();
}

QCoro::Task<ByokVaultConfig> ByokStore::build()
{
    if (m_vault)
        m_vault->detach();
    auto vault = std::make_shared<ByokVault>(
        ref().watch(prefs::appPreferencesProvider), ref().read(storage::secretStoreProvider));
    vault->onPublish([this](ByokVaultConfig const& next) {
        if (mounted())
            setState(state::AsyncValue<ByokVaultConfig>::data(next));
    });
    m_vault = vault;
    co_return co_await vault->load();
}

QCoro::Task<ByokKeyEntry> ByokStore::addEntry(QString apiKey, ByokAuthMethod authMethod, QString baseUrl, QString label,
    QString provider, std::optional<ByokCapabilities> capabilities)
{
    return m_vault->addEntry(std::move(apiKey), authMethod, std::move(baseUrl), std::move(label), std::move(provider),
        std::move(capabilities));
}

QCoro::Task<> ByokStore::updateEntry(QString id, std::optional<QString> apiKey, ByokAuthMethod authMethod,
    QString baseUrl, QString label, QString provider, std::optional<ByokCapabilities> capabilities)
{
    return m_vault->updateEntry(std::move(id), std::move(apiKey), authMethod, std::move(baseUrl), std::move(label),
        std::move(provider), std::move(capabilities));
}

QCoro::Task<> ByokStore::removeEntry(QString id) { return m_vault->removeEntry(std::move(id)); }

QCoro::Task<> ByokStore::setActive(QString id) { return m_vault->setActive(std::move(id)); }

QCoro::Task<> ByokStore::setEnabled(bool enabled) { return m_vault->setEnabled(enabled); }

QCoro::Task<std::optional<QString>> ByokStore::readKeyFor(QString id) { return m_vault->readKeyFor(std::move(id)); }

QCoro::Task<std::optional<QString>> ByokStore::readActiveKey() { return m_vault->readActiveKey(); }

const state::AsyncNotifierProvider<ByokStore> byokStoreProvider(QStringLiteral("byokStoreProvider"));

const state::Provider<ModelCatalogKeyReader> modelCatalogKeyReaderProvider(
    QStringLiteral("modelCatalogKeyReaderProvider"),
    [](state::Ref& ref) -> ModelCatalogKeyReader {
        QPointer<state::ProviderContainer> container = &ref.container();
        return [container](QString id) { return readKeyThrough(container, std::move(id)); };
    },
    state::Lifetime::KeepAlive);

} // namespace tessarin::models
