#pragma once

// A chat store over a fresh database file, with a signed-in user, an image folder, in-memory
// preferences and a clock the test sets.

#include "app/core/storage/database/database_provider.h"
#include "app/features/agent/data/data.h"
#include "app/platform/async/wait.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessarin::agent::data::testing {

using async::waitForTask;

class ChatStore : public ::testing::Test {
protected:
    ChatStore()
    {
        QDir().mkpath(imagesFolder());
        database->setClock([this] { return now; });
    }
    ~ChatStore() override { waitForTask(database->close()); }

    QString imagesFolder() const { return dir.filePath(QStringLiteral("images")); }

    QString imageFile(QString const& name)
    {
        QString const path = QDir(imagesFolder()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("png");
        return path;
    }

    ChatRepository& repo() { return *repository; }

    // A workspace row, which a chat's workspace column refers to.
    void addWorkspace(QString const& id)
    {
        storage::WorkspacesCompanion workspace;
        workspace.set(&storage::Workspace::id, id)
            .set(&storage::Workspace::ownerKey, QStringLiteral("local"))
            .set(&storage::Workspace::name, QStringLiteral("W"))
            .set(&storage::Workspace::path, QStringLiteral("/w"));
        (void)waitForTask(database->insert(workspace));
    }

    // A chat with `count` messages alternating user and assistant, ids m0, m1, ...
    ChatSession chatWith(int count, QString const& scope = QStringLiteral("global"), QString const& prefix = "m")
    {
        auto chat = waitForTask(repo().createSession(scope, user));
        for (int i = 0; i < count; ++i) {
            QString const id = prefix + QString::number(i);
            if (i % 2 == 0)
                waitForTask(repo().appendUserMessage(id, {}, chat.id, QStringLiteral("question %1").arg(i)));
            else
                waitForTask(repo().appendAssistantMessage(id, chat.id, "done", QStringLiteral("answer %1").arg(i)));
        }
        return chat;
    }

    QStringList messageIds(QString const& chatId)
    {
        QStringList ids;
        for (auto const& message : waitForTask(repo().messagesFor(chatId)))
            ids << message.id;
        return ids;
    }

    ChatSession session(QString const& id) { return *waitForTask(repo().sessionById(id)); }

    QTemporaryDir dir;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    UserId user = QStringLiteral("u1");
    std::shared_ptr<storage::AppDatabase> database
        = std::make_shared<storage::AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<FolderAgentImageStore> images = std::make_shared<FolderAgentImageStore>(imagesFolder());
    std::shared_ptr<ChatRepository> repository = std::make_shared<ChatRepository>(database, images);
    std::shared_ptr<prefs::PreferencesStore> preferences = prefs::PreferencesStore::inMemory();
    std::optional<AppUser> signedIn = AppUser { QStringLiteral("u1") };
    state::ProviderContainer container { {
        state::overrideWithValue(prefs::appPreferencesProvider, preferences),
        state::overrideWithValue(storage::appDatabaseProvider, database),
        state::overrideWithValue(agentImageStoreProvider, std::shared_ptr<AgentImageStore>(images)),
        state::overrideWith(userAuthProvider, [this](state::Ref&) { return signedIn; }),
    } };
};

} // namespace tessarin::agent::data::testing
