#pragma once

// What the keys family's files share: JSON output and the services over one data folder.

#include "family.h"

#include "app/core/storage/modes/storage_providers.h"
#include "app/core/storage/secrets/secret_store.h"
#include "app/features/models/models.h"
#include "app/platform/async/wait.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <QDir>

namespace tessarin::probe {

inline values::Json optionalText(std::optional<QString> const& text)
{
    return text ? values::jsonString(*text) : values::Json(nullptr);
}

inline int printJson(values::Json const& json)
{
    printLine(QString::fromUtf8(values::dumpJson(json)));
    return 0;
}

// The vault and the catalog cache over one data folder.
class DataFolder {
public:
    explicit DataFolder(QString const& dir)
        : m_preferences(
            prefs::PreferencesStore::open(QDir(dir).filePath(QString::fromLatin1(prefs::PreferencesStore::fileName))))
        , m_secrets(std::make_shared<storage::FileSecretStore>([dir] { return dir; },
              std::make_shared<storage::KeyFileSource>(QDir(dir).filePath(QStringLiteral("keys/secrets.key"))),
              std::make_shared<async::AsyncLock>()))
        , m_container(std::vector<state::Override> {
              state::overrideWithValue(prefs::appPreferencesProvider, m_preferences),
              state::overrideWithValue(storage::secretStoreProvider, m_secrets),
          })
    {
    }

    models::ByokVaultConfig vault() { return async::waitForTask(m_container.readFuture(models::byokStoreProvider)); }
    models::ByokStore& store()
    {
        vault();
        return m_container.notifier(models::byokStoreProvider);
    }
    models::ModelCatalogCache& cache() { return m_container.notifier(models::modelCatalogCacheProvider); }
    models::ModelCatalogStates states() { return m_container.read(models::modelCatalogCacheProvider); }
    state::ProviderContainer& container() { return m_container; }
    std::shared_ptr<prefs::PreferencesStore> const& preferences() const { return m_preferences; }

private:
    std::shared_ptr<prefs::PreferencesStore> m_preferences;
    std::shared_ptr<storage::SecretStore> m_secrets;
    state::ProviderContainer m_container;
};

// The model-choice commands (variants, wire, resolve-model, model-input, set-model,
// set-variant, dialog); none when COMMAND is not one of them.
std::optional<int> runModelChoice(QString const& command, QStringList args, std::optional<QString> const& dataDir);
// The unified model dialog offscreen (keys_dialog.cpp); it makes its own widget application.
int runKeysDialog(QStringList args);

} // namespace tessarin::probe
