#include "app/features/agent/run/direct_config.h"

#include "app/platform/async/wait.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::agent::run;
using namespace tessarin::models;

namespace {

class DirectConfigs : public ::testing::Test {
protected:
    DirectConfigs()
    {
        entry.id = "k1";
        entry.baseUrl = "https://api.openai.com/v1";
        entry.provider = "openai";
        entry.model = " entry-model ";
        entry.hasKey = true;
        vault.entries = { entry };
        vault.activeId = "k1";
    }

    DirectConfigSources sources()
    {
        DirectConfigSources s;
        s.readVault = [this]() -> QCoro::Task<ByokVaultConfig> {
            if (vaultFails)
                throw std::runtime_error("vault unreadable");
            co_return ByokVaultConfig(vault); // a copy: the promise moves from lvalues
        };
        s.readActiveKey = [this]() -> QCoro::Task<std::optional<QString>> {
            ++keyReads;
            co_return QString("sk-secret");
        };
        s.selectedModel = [this](ByokKeyEntry const&) -> QCoro::Task<QString> {
            if (!chosen)
                throw std::runtime_error("no choices");
            co_return QString(*chosen);
        };
        s.catalog = [this] { return states; };
        s.learnedInputs = [this] { return learned; };
        s.chosenVariants = [this] { return variants; };
        return s;
    }

    std::optional<DirectConfig> resolve(std::optional<QString> model = std::nullopt, IncludeKey key = IncludeKey::yes)
    {
        return async::waitForTask(resolveDirectConfig(sources(), model, key));
    }

    ByokKeyEntry entry;
    ByokVaultConfig vault;
    bool vaultFails = false;
    int keyReads = 0;
    std::optional<QString> chosen = QString("chosen-model");
    ModelCatalogStates states;
    ModelInputMap learned;
    ChosenVariantMap variants;
};

TEST_F(DirectConfigs, NoUsableEntryGivesNone)
{
    vault.enabled = false;
    EXPECT_FALSE(resolve());
    vault.enabled = true;
    vault.activeId = "other";
    EXPECT_FALSE(resolve());
    vault.activeId = "k1";
    vault.entries[0].hasKey = false;
    EXPECT_FALSE(resolve());
    vaultFails = true;
    EXPECT_FALSE(resolve());
}

TEST_F(DirectConfigs, AKeylessEndpointNeedsNoKey)
{
    vault.entries[0].hasKey = false;
    vault.entries[0].baseUrl = "http://localhost:11434/v1";
    vault.entries[0].provider = "ollama";
    auto config = resolve();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->providerKey, "ollama");
}

TEST_F(DirectConfigs, ModelChoiceFallsBackInOrder)
{
    auto config = resolve(QString(" given "));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->model, "given");
    EXPECT_EQ(config->key, "sk-secret");
    EXPECT_EQ(resolve(QString("  "))->model, "chosen-model");
    chosen = QString("   ");
    EXPECT_EQ(resolve()->model, "entry-model");
    chosen.reset();
    EXPECT_EQ(resolve()->model, "entry-model");

    keyReads = 0;
    EXPECT_FALSE(resolve(std::nullopt, IncludeKey::no)->key);
    EXPECT_EQ(keyReads, 0);
}

TEST_F(DirectConfigs, CatalogLookups)
{
    ModelOption option = ModelOption::plain("chosen-model");
    option.promptPrice = 1;
    option.completionPrice = 2;
    option.maxOutputTokens = 4096;
    option.inputModalities = QStringList { "text" };
    option.reasoning = ModelReasoningSupport { true, { "low", "high" }, false, {}, {}, false };
    auto state = ModelCatalogEntryState::emptyFor(entry.baseUrl);
    state.options = { option };
    state.contextWindows.insert("chosen-model", 64000);
    states.insert("k1", state);

    auto config = resolve();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->contextWindow, 64000); // the option has none, the side map does
    EXPECT_EQ(config->maxOutputTokens, 4096);
    EXPECT_EQ(config->pricing, (ModelPricing { 1, 2, std::nullopt, std::nullopt }));
    EXPECT_EQ(config->inputModalities, QStringList { "text" });
    EXPECT_FALSE(config->variant);

    learned.insert("k1|chosen-model", { "text", "image" });
    variants.insert("k1|chosen-model", "high");
    config = resolve();
    EXPECT_EQ(config->inputModalities, (QStringList { "text", "image" }));
    ASSERT_TRUE(config->variant);
    EXPECT_EQ(config->variant->id, "high");

    learned["k1|chosen-model"] = {};
    variants["k1|chosen-model"] = "default";
    config = resolve();
    EXPECT_EQ(config->inputModalities, QStringList { "text" });
    EXPECT_FALSE(config->variant);
}

TEST_F(DirectConfigs, ContextWindowDefaults)
{
    auto state = ModelCatalogEntryState::emptyFor(entry.baseUrl);
    ModelOption option = ModelOption::plain("chosen-model");
    option.contextWindow = 0;
    state.options = { option };
    states.insert("k1", state);
    EXPECT_EQ(async::waitForTask(resolveContextWindow(sources())), 128000);
    vault.entries[0].baseUrl = "https://api.anthropic.com/v1";
    vault.entries[0].provider = "anthropic";
    EXPECT_EQ(async::waitForTask(resolveContextWindow(sources())), 200000);
    vault.enabled = false;
    EXPECT_EQ(async::waitForTask(resolveContextWindow(sources())), 128000);
    // The option's own 0 is a value, so the side map is not asked; without one it is.
    states["k1"].contextWindows.insert("chosen-model", 32000);
    vault.enabled = true;
    EXPECT_EQ(async::waitForTask(resolveContextWindow(sources())), 200000);
    states["k1"].options[0].contextWindow.reset();
    EXPECT_EQ(async::waitForTask(resolveContextWindow(sources())), 32000);
    EXPECT_EQ(keyReads, 0);
}

} // namespace
