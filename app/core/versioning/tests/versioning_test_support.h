#pragma once
// What the version store's tests share: waiting for a task, small file helpers, and a
// fixture with a store over a database and blob folder of its own.

#include "app/core/storage/app_database.h"
#include "app/core/versioning/version_file_storage.h"
#include "app/core/versioning/version_store.h"
#include "app/platform/async/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tessarin::versioning::testing {

template <class T> T wait(QCoro::Task<T>&& task) { return async::waitForTask(std::move(task)); }

inline void writeFile(QString const& path, QByteArray const& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray readFile(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A database and a blob folder of its own in a temporary folder, and a store over them.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        VersionFileStorage::setSupportDir(m_dir.filePath(QStringLiteral("support")));
        m_db = std::make_unique<storage::AppDatabase>(m_dir.filePath(QStringLiteral("tessarin_local.sqlite")));
        auto ready = wait(m_db->ready());
        ASSERT_TRUE(ready.has_value()) << ready.error().message.toStdString();
        m_store = std::make_shared<VersionStore>(*m_db);
    }
    void TearDown() override
    {
        m_store.reset();
        m_db.reset();
        VersionFileStorage::setSupportDir({});
    }

    QString path(QString const& relative) const { return m_dir.filePath(relative); }
    storage::AppDatabase& db() { return *m_db; }
    VersionStore& store() { return *m_store; }

    // Records bytes for a path the way editors do.
    std::optional<DocumentVersion> commit(QString const& filePath, QByteArray const& bytes, CommitOptions options = {},
        QString const& summary = {}, QString const& tool = QStringLiteral("write"), UserId user = std::nullopt)
    {
        auto document = wait(m_store->ensureDocument(filePath, filePath, user));
        return wait(m_store->commitVersion(bytes, document.id, filePath, summary, tool, options));
    }

    std::vector<DocumentVersion> allVersions()
    {
        auto all = wait(m_db->allDocumentVersions());
        EXPECT_TRUE(all.has_value());
        return all.value_or(std::vector<DocumentVersion> {});
    }
    std::vector<SnapshotBlob> allBlobs()
    {
        auto all = wait(m_db->allBlobs());
        EXPECT_TRUE(all.has_value());
        return all.value_or(std::vector<SnapshotBlob> {});
    }
    std::optional<SnapshotBlob> blob(QString const& sha)
    {
        auto row = wait(m_db->blobBySha(sha));
        EXPECT_TRUE(row.has_value());
        return row.value_or(std::nullopt);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<storage::AppDatabase> m_db;
    std::shared_ptr<VersionStore> m_store;
};

} // namespace tessarin::versioning::testing
