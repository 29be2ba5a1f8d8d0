#include "app/features/models/chosen_models.h"

#include "app/platform/async/wait.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::models;
using async::waitForTask;

namespace {

class ChosenModelStores : public ::testing::Test {
protected:
    std::optional<QString> stored(char const* key) const { return preferences->getString(QString::fromLatin1(key)); }

    std::shared_ptr<prefs::PreferencesStore> preferences = prefs::PreferencesStore::inMemory();
    state::ProviderContainer container { { state::overrideWithValue(prefs::appPreferencesProvider, preferences) } };
};

TEST_F(ChosenModelStores, SetModelKeepsTheOtherEntriesEvenBeforeTheLoad)
{
    waitForTask(preferences->setString("ai_chat_models_v1", R"({"other":"m-1"})"));
    auto& models = container.notifier(chatModelProvider);
    waitForTask(models.setModel("mine", "  m-2 "));
    EXPECT_EQ(stored("ai_chat_models_v1"), R"({"mine":"m-2","other":"m-1"})");
    waitForTask(models.setModel("mine", "   "));
    EXPECT_EQ(container.read(chatModelProvider).requireValue().value("mine"), "m-2");

    ByokKeyEntry entry;
    entry.id = "mine";
    entry.provider = "openai";
    EXPECT_EQ(models.selectedFor(entry), "m-2");
}

TEST_F(ChosenModelStores, VariantsAreSetReplacedAndRemoved)
{
    auto& variants = container.notifier(chatModelVariantsProvider);
    waitForTask(variants.setVariant("e", "m", QStringLiteral(" HIGH ")));
    EXPECT_EQ(stored("ai_chat_variants_v1"), R"({"e|m":"high"})");
    // The same value again writes nothing.
    waitForTask(preferences->setString("ai_chat_variants_v1", "sentinel"));
    waitForTask(variants.setVariant("e", "m", QStringLiteral("high")));
    EXPECT_EQ(stored("ai_chat_variants_v1"), "sentinel");
    waitForTask(variants.setVariant("e", "m", QStringLiteral("Default")));
    EXPECT_EQ(stored("ai_chat_variants_v1"), "{}");
    EXPECT_TRUE(container.read(chatModelVariantsProvider).isEmpty());
    // Blank pairs are never stored.
    waitForTask(variants.setVariant(" ", "", QStringLiteral("low")));
    EXPECT_TRUE(container.read(chatModelVariantsProvider).isEmpty());
}

TEST_F(ChosenModelStores, InputsAreRecordedAndRemoved)
{
    auto& inputs = container.notifier(chatModelInputsProvider);
    waitForTask(inputs.record("e", "m", QStringList { " Image ", "", "TEXT" }));
    EXPECT_EQ(stored("ai_chat_model_inputs_v1"), R"({"e|m":["image","text"]})");
    waitForTask(inputs.record("e", "m", QStringList {}));
    EXPECT_EQ(stored("ai_chat_model_inputs_v1"), "{}");
    waitForTask(inputs.record("e", "m", std::nullopt));
    EXPECT_TRUE(container.read(chatModelInputsProvider).isEmpty());
}

} // namespace
