#include "app/core/versioning/version_providers.h"
#include "versioning_test_support.h"

#include <QCoreApplication>

using namespace tessarin;
using namespace tessarin::versioning;
using namespace tessarin::versioning::testing;

namespace {

bool spinUntil(std::function<bool()> ready)
{
    for (int i = 0; i < 2000 && !ready(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return ready();
}

} // namespace

class VersionProvidersTest : public StoreTest {
protected:
    std::shared_ptr<storage::AppDatabase> sharedDb()
    {
        // The fixture owns the database; the container only borrows it.
        return std::shared_ptr<storage::AppDatabase>(m_db.get(), [](storage::AppDatabase*) {});
    }
};

TEST_F(VersionProvidersTest, ListsFollowTheTables)
{
    state::ProviderContainer container({ state::overrideWithValue(storage::appDatabaseProvider, sharedDb()) });
    auto store = container.read(versionStoreProvider);
    ASSERT_TRUE(store);
    EXPECT_EQ(&store->database(), m_db.get());

    std::vector<std::size_t> documentCounts;
    auto documents = container.listen(trackedDocumentsProvider(DocumentOwner { QStringLiteral("u1") }),
        [&](auto const*, state::AsyncValue<std::vector<TrackedDocument>> const& value) {
            if (value.isData())
                documentCounts.push_back(value.requireValue().size());
        });
    ASSERT_TRUE(spinUntil([&] { return !documentCounts.empty(); }));
    EXPECT_EQ(documentCounts.back(), 0u);

    QString const file = path(QStringLiteral("p.txt"));
    auto document = wait(store->ensureDocument(file, file, QStringLiteral("u1")));
    wait(store->ensureDocument(path(QStringLiteral("other.txt")), path(QStringLiteral("other.txt")), std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return documentCounts.back() == 1u; }));

    std::vector<std::size_t> versionCounts;
    auto versions = container.listen(documentVersionsProvider(document.id),
        [&](auto const*, state::AsyncValue<std::vector<DocumentVersion>> const& value) {
            if (value.isData())
                versionCounts.push_back(value.requireValue().size());
        });
    wait(store->commitVersion("one", document.id, file, {}, QStringLiteral("write")));
    wait(store->commitVersion("two", document.id, file, {}, QStringLiteral("write")));
    EXPECT_TRUE(spinUntil([&] { return !versionCounts.empty() && versionCounts.back() == 2u; }));
}

TEST_F(VersionProvidersTest, MaintenanceHookRunsTheStartupRepair)
{
    QString const partial = VersionFileStorage::blobPath(QString(64, QLatin1Char('e'))) + QStringLiteral(".tmp");
    writeFile(partial, "half");
    wait(versionStoreMaintenance()(sharedDb()));
    EXPECT_FALSE(QFile::exists(partial));
}
