#include "app/features/models/byok_store.h"

#include "app/core/storage/modes/storage_providers.h"
#include "app/features/models/tests/fakes.h"
#include "app/platform/async/manual_clock.h"
#include "app/platform/async/wait.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::models;
using async::waitForTask;
using models::testing::MemorySecretStore;

namespace {

QString const vaultKey = QStringLiteral("ai_byok_vault_v1");
QString const activeKey = QStringLiteral("ai_byok_active_id");

class ByokVaultTest : public ::testing::Test {
protected:
    std::shared_ptr<ByokVault> makeVault()
    {
        auto vault = std::make_shared<ByokVault>(preferences, secrets, clock);
        vault->onPublish([this](ByokVaultConfig const& next) { published.push_back(next); });
        return vault;
    }

    std::shared_ptr<ByokVault> loaded()
    {
        auto vault = makeVault();
        waitForTask(vault->load());
        return vault;
    }

    void store(QString const& key, QString const& value) { waitForTask(preferences->setString(key, value)); }

    ByokKeyEntry add(ByokVault& vault, QString key, QString baseUrl, QString label = {}, QString provider = {})
    {
        clock.advance(std::chrono::microseconds(1));
        return waitForTask(vault.addEntry(
            std::move(key), ByokAuthMethod::apiKey, std::move(baseUrl), std::move(label), std::move(provider)));
    }

    std::shared_ptr<prefs::PreferencesStore> preferences = prefs::PreferencesStore::inMemory();
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    async::ManualClock clock;
    std::vector<ByokVaultConfig> published;
};

std::string failureOf(std::function<void()> action)
{
    try {
        action();
    } catch (...) {
        return errors::errorText(std::current_exception()).toStdString();
    }
    return "(no failure)";
}

TEST(ByokPreview, MasksSecrets)
{
    EXPECT_EQ(byokKeyPreview(QStringLiteral("sk-abcd1234")), QString::fromUtf8("sk-…1234"));
    EXPECT_EQ(byokKeyPreview(QStringLiteral("12345678")), QString::fromUtf8("••••"));
    EXPECT_EQ(byokKeyPreview(QStringLiteral("123456789")), QString::fromUtf8("123…6789"));
    EXPECT_FALSE(byokKeyPreview(QString()));
    EXPECT_FALSE(byokKeyPreview(std::nullopt));
}

TEST_F(ByokVaultTest, AddingFillsDefaultsAndKeepsTheSecretOutOfThePreferences)
{
    auto vault = loaded();
    auto const first = add(*vault, "  sk-first-secret-1 ", "https://api.groq.com/openai/v1", "  ");
    EXPECT_EQ(first.label, "Key");
    EXPECT_EQ(first.provider, "groq");
    EXPECT_EQ(first.model, "llama-3.1-8b-instant");
    EXPECT_EQ(first.capabilities, (ByokCapabilities { ByokCapability::chat }));
    EXPECT_EQ(first.keyPreview, QString::fromUtf8("sk-…et-1"));
    EXPECT_TRUE(first.hasKey);
    EXPECT_TRUE(first.id.endsWith("_0")) << first.id.toStdString();
    EXPECT_EQ(secrets->values.value("ai_byok_key_" + first.id), "sk-first-secret-1");

    auto const second = add(*vault, "sk-second-secret", "https://my.endpoint.example/v1", "Mine");
    EXPECT_EQ(second.provider, "custom");
    EXPECT_EQ(second.model, "gpt-4o-mini");
    EXPECT_EQ(second.capabilities, (ByokCapabilities { ByokCapability::chat, ByokCapability::image }));
    EXPECT_TRUE(second.id.endsWith("_1"));

    // The first key became active and stays so.
    ASSERT_TRUE(vault->current());
    EXPECT_EQ(vault->current()->activeId, first.id);
    EXPECT_EQ(preferences->getString(activeKey), first.id);
    EXPECT_EQ(published.back(), *vault->current());
    auto const stored = preferences->getString(vaultKey).value_or(QString());
    EXPECT_FALSE(stored.contains("secret")) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QString::fromUtf8("sk-…et-1")));

    // A second vault over the same storage reads what the first one wrote.
    auto const again = loaded();
    EXPECT_EQ(again->current()->entries, vault->current()->entries);
}

TEST_F(ByokVaultTest, AddingRefusesWhatCannotBeStored)
{
    auto vault = loaded();
    EXPECT_EQ(failureOf([&] { add(*vault, "sk-x", "   "); }), "Invalid argument(s): Base URL is required");
    EXPECT_EQ(
        failureOf([&] { add(*vault, "  ", "https://api.openai.com/v1"); }), "Invalid argument(s): API key is required");
    // A keyless local endpoint needs no secret and is usable without one.
    auto const local = add(*vault, "", "http://localhost:11434/v1");
    EXPECT_FALSE(local.hasKey);
    EXPECT_FALSE(local.keyPreview);
    EXPECT_TRUE(local.isUsable());
    EXPECT_TRUE(vault->current()->hasActiveKey());

    for (int i = 1; i < maxByokEntries; ++i)
        add(*vault, "sk-key-number-" + QString::number(i), "https://api.openai.com/v1");
    auto const storedBefore = preferences->getString(vaultKey);
    auto const secretsBefore = secrets->values;
    EXPECT_EQ(failureOf([&] { add(*vault, "sk-eleventh-key", "https://api.openai.com/v1"); }),
        "Bad state: Maximum 10 keys reached");
    EXPECT_EQ(preferences->getString(vaultKey), storedBefore);
    EXPECT_EQ(secrets->values, secretsBefore);
}

TEST_F(ByokVaultTest, UpdatingKeepsOrReplacesOrDeletesTheSecret)
{
    auto vault = loaded();
    auto const entry = add(*vault, "sk-original-key", "https://api.openai.com/v1", "Work");
    auto update = [&](std::optional<QString> key, QString baseUrl, QString label, QString provider) {
        waitForTask(vault->updateEntry(entry.id, key, ByokAuthMethod::subscriptionKey, baseUrl, label, provider));
        return *vault->current()->entryById(entry.id);
    };

    auto kept = update(std::nullopt, " ", " ", "");
    EXPECT_EQ(kept.keyPreview, entry.keyPreview);
    EXPECT_TRUE(kept.hasKey);
    EXPECT_EQ(kept.label, "Work");
    EXPECT_EQ(kept.baseUrl, entry.baseUrl);
    EXPECT_EQ(kept.authMethod, ByokAuthMethod::subscriptionKey);
    EXPECT_EQ(kept.model, entry.model);

    auto replaced = update(QStringLiteral(" sk-replacement-key "), "https://api.deepseek.com/v1", "Home", "");
    EXPECT_EQ(replaced.provider, "deepseek");
    EXPECT_EQ(replaced.label, "Home");
    EXPECT_EQ(secrets->values.value("ai_byok_key_" + entry.id), "sk-replacement-key");

    auto cleared = update(QStringLiteral("  "), "", "", "Mistral");
    EXPECT_EQ(cleared.provider, "mistral");
    EXPECT_FALSE(cleared.hasKey);
    EXPECT_FALSE(cleared.keyPreview);
    EXPECT_FALSE(secrets->values.contains("ai_byok_key_" + entry.id));

    // An unknown id changes nothing.
    auto const before = preferences->getString(vaultKey);
    waitForTask(vault->updateEntry("nope", QStringLiteral("x"), ByokAuthMethod::apiKey, "", "", ""));
    EXPECT_EQ(preferences->getString(vaultKey), before);
}

TEST_F(ByokVaultTest, RemovingMovesTheActiveEntry)
{
    auto vault = loaded();
    auto const a = add(*vault, "sk-aaaaaaaa-1", "https://api.openai.com/v1");
    auto const b = add(*vault, "sk-bbbbbbbb-2", "https://api.openai.com/v1");
    waitForTask(vault->setActive(b.id));
    EXPECT_EQ(preferences->getString(activeKey), b.id);
    waitForTask(vault->setActive("unknown"));
    EXPECT_EQ(vault->current()->activeId, b.id);

    waitForTask(vault->removeEntry(b.id));
    EXPECT_EQ(vault->current()->activeId, a.id);
    EXPECT_EQ(preferences->getString(activeKey), a.id);
    EXPECT_FALSE(secrets->values.contains("ai_byok_key_" + b.id));

    waitForTask(vault->removeEntry(a.id));
    EXPECT_FALSE(vault->current()->activeId);
    EXPECT_FALSE(preferences->contains(activeKey));
    EXPECT_TRUE(vault->current()->entries.empty());
}

TEST_F(ByokVaultTest, LoadingCorrectsAnActiveIdThatNamesNoEntry)
{
    store(vaultKey, R"([{"id":"a","baseUrl":"https://api.openai.com/v1"},{"id":"b"}])");
    store(activeKey, "gone");
    secrets->values.insert("ai_byok_key_a", "sk-stored-secret");
    auto const vault = loaded();
    EXPECT_EQ(vault->current()->activeId, "a");
    EXPECT_EQ(preferences->getString(activeKey), "a");
    EXPECT_TRUE(vault->current()->entries[0].hasKey);
    EXPECT_EQ(vault->current()->entries[0].keyPreview, QString::fromUtf8("sk-…cret"));
    EXPECT_FALSE(vault->current()->entries[1].hasKey);
    EXPECT_EQ(vault->current()->entries[1].provider, "custom");

    auto emptyPreferences = prefs::PreferencesStore::inMemory();
    waitForTask(emptyPreferences->setString(activeKey, "gone"));
    auto const empty = std::make_shared<ByokVault>(emptyPreferences, secrets, clock);
    waitForTask(empty->load());
    EXPECT_FALSE(empty->current()->activeId);
    EXPECT_EQ(emptyPreferences->getString(activeKey), "");
}

TEST_F(ByokVaultTest, StoredEntriesAreReadLeniently)
{
    struct Case {
        char const* stored;
        int entries;
    };
    Case const unreadable[] = {
        { "not json", 0 },
        { R"({"id":"a"})", 0 },
        { R"([{"id":7}])", 0 },
        { R"([{"label":"no id"}])", 0 },
        { R"([{"id":"a"},{"id":"b","label":5}])", 0 },
        { R"([1,"x",{"id":"a"}])", 1 },
    };
    for (auto const& c : unreadable) {
        store(vaultKey, QString::fromUtf8(c.stored));
        EXPECT_EQ(int(makeVault()->readStoredEntries().size()), c.entries) << c.stored;
    }

    store(vaultKey, R"([
        {"id":"a","capabilities":["IMAGE","telepathy"],"authMethod":" OAUTHTOKEN "},
        {"id":"b","capabilities":["telepathy"],"authMethod":"bearer","label":null},
        {"id":"c","capabilities":[],"provider":"  "},
        {"id":"d","capabilities":"chat","baseUrl":"https://api.x.ai/v1"}])");
    auto const entries = makeVault()->readStoredEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].capabilities, (ByokCapabilities { ByokCapability::image }));
    EXPECT_EQ(entries[0].authMethod, ByokAuthMethod::oauthToken);
    EXPECT_EQ(entries[1].capabilities, (ByokCapabilities { ByokCapability::chat }));
    EXPECT_EQ(entries[1].authMethod, ByokAuthMethod::apiKey);
    EXPECT_EQ(entries[1].label, "Key");
    EXPECT_EQ(entries[2].capabilities, (ByokCapabilities { ByokCapability::chat }));
    EXPECT_EQ(entries[2].provider, "custom");
    EXPECT_EQ(entries[3].provider, "xai");
    EXPECT_EQ(entries[3].capabilities, (ByokCapabilities { ByokCapability::chat }));
}

TEST_F(ByokVaultTest, TheLegacyKeyIsMigratedOnce)
{
    secrets->values.insert("ai_openai_api_key", " sk-legacy-secret ");
    store("ai_provider_model", "gpt-4.1");
    auto const vault = loaded();
    ASSERT_EQ(vault->current()->entries.size(), 1u);
    auto const& entry = vault->current()->entries[0];
    EXPECT_EQ(entry.label, "OpenAI");
    EXPECT_EQ(entry.baseUrl, "https://api.openai.com/v1");
    EXPECT_EQ(entry.model, "gpt-4.1");
    EXPECT_EQ(entry.provider, "openai");
    EXPECT_FALSE(entry.id.contains('_'));
    EXPECT_EQ(vault->current()->activeId, entry.id);
    EXPECT_FALSE(secrets->values.contains("ai_openai_api_key"));
    EXPECT_EQ(secrets->values.value("ai_byok_key_" + entry.id), "sk-legacy-secret");
    EXPECT_EQ(preferences->getString("ai_provider_model"), "gpt-4.1");

    auto const again = loaded();
    EXPECT_EQ(again->current()->entries, vault->current()->entries);
}

TEST_F(ByokVaultTest, SecretStoreFailuresLeaveThePreferencesUntouched)
{
    auto vault = loaded();
    auto const entry = add(*vault, "sk-kept-secret", "https://api.openai.com/v1");
    auto const stored = preferences->getString(vaultKey);

    secrets->failWrites = true;
    auto const addFailure = failureOf([&] { add(*vault, "sk-new-secret", "https://api.openai.com/v1"); });
    EXPECT_TRUE(
        QString::fromStdString(addFailure).startsWith("Bad state: Secret storage write failed for \"ai_byok_key_"))
        << addFailure;
    EXPECT_TRUE(QString::fromStdString(addFailure).endsWith("\": Exception: disk full")) << addFailure;
    EXPECT_EQ(failureOf([&] {
        waitForTask(vault->updateEntry(entry.id, QStringLiteral("sk-other"), ByokAuthMethod::apiKey, "", "L", ""));
    }),
        "Bad state: Secret storage write failed for \"ai_byok_key_" + entry.id.toStdString()
            + "\": Exception: disk full");
    secrets->failDeletes = true;
    EXPECT_NE(failureOf([&] { waitForTask(vault->removeEntry(entry.id)); }), "(no failure)");
    EXPECT_EQ(preferences->getString(vaultKey), stored);
    EXPECT_EQ(vault->current()->entries.size(), 1u);

    // An unreadable secret at load only marks its entry as keyless.
    secrets->failReads = true;
    auto const reloaded = loaded();
    EXPECT_FALSE(reloaded->current()->entries.at(0).hasKey);
    EXPECT_THROW(waitForTask(reloaded->readKeyFor(entry.id)), errors::StateError);
}

TEST_F(ByokVaultTest, AnUnreadableLegacyKeyFailsTheLoadButNotLaterAdditions)
{
    secrets->failReads = true;
    auto vault = makeVault();
    EXPECT_THROW(waitForTask(vault->load()), errors::StateError);
    secrets->failReads = false;
    auto const entry = add(*vault, "sk-after-failure", "https://api.openai.com/v1");
    EXPECT_EQ(vault->current()->entries.size(), 1u);
    EXPECT_EQ(vault->current()->activeId, entry.id);
}

TEST_F(ByokVaultTest, OverlappingMutationsEachActOnTheLatestVault)
{
    store(vaultKey, R"([{"id":"old","baseUrl":"https://api.openai.com/v1"}])");
    store(activeKey, "old");
    auto vault = makeVault();
    // Nothing has loaded yet: the additions wait for the load instead of replacing the list.
    auto loading = vault->load();
    auto first = vault->addEntry("sk-first-key", ByokAuthMethod::apiKey, "https://api.openai.com/v1", "1", "");
    auto removal = vault->removeEntry("old");
    auto second = vault->addEntry("sk-second-key", ByokAuthMethod::apiKey, "https://api.openai.com/v1", "2", "");
    auto disabling = vault->setEnabled(false);
    waitForTask(std::move(loading));
    waitForTask(std::move(first));
    waitForTask(std::move(removal));
    waitForTask(std::move(second));
    waitForTask(std::move(disabling));

    auto const& current = *vault->current();
    ASSERT_EQ(current.entries.size(), 2u);
    EXPECT_EQ(current.entries[0].label, "1");
    EXPECT_EQ(current.entries[1].label, "2");
    EXPECT_EQ(current.activeId, current.entries[0].id);
    EXPECT_FALSE(current.enabled);
    EXPECT_FALSE(current.isDirectActive());
    EXPECT_EQ(preferences->getBool("ai_provider_enabled"), false);
    EXPECT_EQ(makeVault()->readStoredEntries().size(), 2u);
}

TEST_F(ByokVaultTest, ReadingSecrets)
{
    auto vault = loaded();
    EXPECT_FALSE(waitForTask(vault->readActiveKey()));
    auto const entry = add(*vault, "sk-active-secret", "https://api.openai.com/v1");
    EXPECT_EQ(waitForTask(vault->readActiveKey()), "sk-active-secret");
    EXPECT_EQ(waitForTask(vault->readKeyFor(entry.id)), "sk-active-secret");
    secrets->values.insert("ai_byok_key_stray", "x");
    EXPECT_FALSE(waitForTask(vault->readKeyFor("stray")));
    EXPECT_FALSE(waitForTask(vault->readKeyFor("")));
}

TEST_F(ByokVaultTest, TheStoreProviderPublishesEveryMutation)
{
    state::ProviderContainer container({
        state::overrideWithValue(prefs::appPreferencesProvider, preferences),
        state::overrideWithValue(storage::secretStoreProvider, std::shared_ptr<storage::SecretStore>(secrets)),
    });
    std::vector<std::size_t> sizes;
    auto subscription = container.listen(
        byokStoreProvider,
        [&sizes](state::AsyncValue<ByokVaultConfig> const*, state::AsyncValue<ByokVaultConfig> const& next) {
            if (auto const* vault = next.valueOrNull())
                sizes.push_back(vault->entries.size());
        },
        state::FireImmediately::Yes);
    auto const loadedVault = waitForTask(container.readFuture(byokStoreProvider));
    EXPECT_TRUE(loadedVault.entries.empty());
    auto& store = container.notifier(byokStoreProvider);
    auto const entry
        = waitForTask(store.addEntry("sk-provider-key", ByokAuthMethod::apiKey, "https://api.openai.com/v1", "", ""));
    EXPECT_EQ(sizes.back(), 1u);
    auto const reader = container.read(modelCatalogKeyReaderProvider);
    EXPECT_EQ(waitForTask(reader(entry.id)), "sk-provider-key");
    EXPECT_FALSE(waitForTask(reader("unknown")));
}

} // namespace
