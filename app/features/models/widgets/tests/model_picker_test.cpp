#include "app/features/models/widgets/model_picker.h"

#include "app/core/storage/modes/storage_providers.h"
#include "app/features/models/byok_store.h"
#include "app/features/models/tests/fakes.h"
#include "app/features/models/widgets/unified_model_dialog.h"
#include "app/platform/async/wait.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::models;
using async::waitForTask;

namespace {

ByokKeyEntry entryOf(QString id, QString provider, ByokAuthMethod method = ByokAuthMethod::apiKey)
{
    ByokKeyEntry entry;
    entry.id = std::move(id);
    entry.provider = std::move(provider);
    entry.label = QStringLiteral("Work");
    entry.authMethod = method;
    entry.hasKey = true;
    return entry;
}

ModelCatalogEntryState liveWith(std::vector<ModelOption> options)
{
    ModelCatalogEntryState state;
    state.live = true;
    state.options = std::move(options);
    return state;
}

TEST(PillView, TextsOfThePill)
{
    ByokVaultConfig vault;
    auto entry = entryOf("k", "openai", ByokAuthMethod::subscriptionKey);
    entry.capabilities.insert(ByokCapability::image);
    vault.entries = { entry };
    vault.activeId = QStringLiteral("k");
    ModelOption priced = ModelOption::plain("gpt-5");
    priced.promptPrice = 1.25;
    priced.completionPrice = 10;

    auto view
        = pillViewFor(vault, { { "k", "openai/gpt-5" } }, { { "k", liveWith({ priced }) } }, { { "k|gpt-5", "high" } });
    EXPECT_EQ(view.title(), "gpt-5 · High");
    EXPECT_EQ(view.compactLabel(), "Model · gpt-5");
    EXPECT_EQ(view.subtitle(), "OpenAI · Work · Sub · img · $1.25 / $10 per M");
    EXPECT_EQ(view.accessibleLabel(), "Select model, current gpt-5, High effort");
    EXPECT_TRUE(view.live);

    // A stored model the catalog lacks still shows, free by its id; a router keeps the prefix.
    auto router = entryOf("r", "openrouter");
    vault.entries = { router };
    vault.activeId = QStringLiteral("r");
    view = pillViewFor(vault, { { "r", "meta/llama:free" } }, {}, {});
    EXPECT_EQ(view.title(), "llama:free");
    EXPECT_EQ(view.accessibleLabel(), "Select model, current meta/llama:free, free");
    EXPECT_EQ(view.subtitle(), "OpenRouter · Work · Free");

    auto none = pillViewFor(std::nullopt, {}, {}, {});
    EXPECT_EQ(none.title(), "Choose model");
    EXPECT_EQ(none.subtitle(), "preset");
}

class PickerTest : public ::testing::Test {
protected:
    PickerTest()
    {
        secrets->values.insert("ai_byok_key_k1", "sk-secret-1");
        waitForTask(preferences->setString("ai_byok_vault_v1",
            R"([{"id":"k1","label":"Work","baseUrl":"https://api.openai.com/v1","provider":"openai"},
                {"id":"k2","label":"Home","baseUrl":"http://localhost:11434/v1","provider":"ollama"},
                {"id":"k3","label":"Old","baseUrl":"https://api.groq.com/openai/v1","provider":"groq"}])"));
        waitForTask(preferences->setString("ai_byok_active_id", "k1"));
        vault = waitForTask(container.readFuture(byokStoreProvider));
    }

    std::shared_ptr<prefs::PreferencesStore> preferences = prefs::PreferencesStore::inMemory();
    std::shared_ptr<models::testing::MemorySecretStore> secrets
        = std::make_shared<models::testing::MemorySecretStore>();
    state::ProviderContainer container { {
        state::overrideWithValue(prefs::appPreferencesProvider, preferences),
        state::overrideWithValue(storage::secretStoreProvider, std::shared_ptr<storage::SecretStore>(secrets)),
        state::overrideWith(modelCatalogCacheProvider,
            [] {
                return std::make_unique<ModelCatalogCache>([](state::Ref&) {
                    return std::make_shared<CatalogCache>(
                        std::make_shared<ModelCatalogService>(std::make_shared<models::testing::ManualCatalogHttp>()),
                        [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
                });
            }),
    } };
    ByokVaultConfig vault;
    QStringList routes;
};

TEST_F(PickerTest, WithoutAUsableKeyTheClickGoesToTheKeySettings)
{
    UnifiedModelPicker picker(
        container, { vault.entries[2] }, "/settings/byok", true, [this](QString route) { routes << route; });
    EXPECT_EQ(picker.openDialog(), nullptr);
    EXPECT_EQ(routes, QStringList({ "/settings/byok" }));
    EXPECT_TRUE(container.read(modelCatalogCacheProvider).isEmpty());
}

TEST_F(PickerTest, AChoiceActivatesTheKeyAndStoresTheModel)
{
    UnifiedModelPicker picker(container, vault.entries, "/settings/byok", false, [this](QString r) { routes << r; });
    EXPECT_EQ(picker.view().title(), "gpt-6-luna");
    auto* dialog = picker.openDialog();
    ASSERT_TRUE(dialog);
    QApplication::processEvents();
    // Usable keys only: the groq entry has no stored secret.
    EXPECT_EQ(dialog->state().inputs().entries.size(), 2u);
    EXPECT_TRUE(container.read(modelCatalogCacheProvider).value("k1").loading);

    waitForTask(applyModelChoice(&container, vault.entries[1], "qwen2.5"));
    EXPECT_EQ(preferences->getString("ai_byok_active_id"), "k2");
    EXPECT_EQ(preferences->getString("ai_chat_models_v1"), R"({"k2":"qwen2.5"})");
    QApplication::processEvents();
    EXPECT_EQ(picker.view().title(), "qwen2.5");
    EXPECT_EQ(picker.view().subtitle(), "Ollama · Home · preset");
    dialog->reject();
}

TEST_F(PickerTest, CompactAndFullPillsRendered)
{
    auto const folder = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
    for (bool dark : { false, true }) {
        QWidget frame;
        if (dark) {
            QPalette p;
            p.setColor(QPalette::Window, QColor(0x1e1f22));
            p.setColor(QPalette::Button, QColor(0x2d2e33));
            p.setColor(QPalette::ButtonText, QColor(0xe6e6e6));
            p.setColor(QPalette::PlaceholderText, QColor(0x9a9ca3));
            p.setColor(QPalette::Text, QColor(0xe6e6e6));
            frame.setPalette(p);
        }
        auto* row = new QHBoxLayout(&frame);
        auto* full = new UnifiedModelPicker(container, vault.entries, "/settings/byok", false, {});
        row->addWidget(full);
        for (int width : { 16, 30, 38, 220 }) {
            auto* compact = new UnifiedModelPicker(container, vault.entries, "/settings/byok", true, {});
            compact->setFixedWidth(width);
            row->addWidget(compact);
        }
        frame.resize(900, 64);
        frame.show();
        QApplication::processEvents();
        EXPECT_EQ(full->accessibleName(), "Select model, current gpt-6-luna");
        auto const picture = frame.grab();
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            picture.save(QDir(folder).filePath(QStringLiteral("pill-%1.png").arg(dark ? "dark" : "light")));
        }
    }
}

} // namespace
