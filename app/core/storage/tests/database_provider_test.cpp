#include "app/core/storage/database/database_provider.h"
#include "storage_test_support.h"

#include <QFile>

using namespace tessarin;
using namespace tessarin::storage;
using namespace tessarin::storage::testing;

TEST(DatabaseProvider, OneInstanceWithMaintenanceAfterTheBuildAndCloseOnDispose)
{
    int maintenanceRuns = 0;
    bool builtBeforeMaintenance = false;
    std::shared_ptr<AppDatabase> seen;
    DatabaseMaintenance maintenance = [&](std::shared_ptr<AppDatabase> db) -> QCoro::Task<void> {
        ++maintenanceRuns;
        builtBeforeMaintenance = seen == db;
        co_return;
    };
    std::shared_ptr<AppDatabase> db;
    {
        state::ProviderContainer container({ state::overrideWithValue(databaseMaintenanceProvider, maintenance) });
        db = container.read(appDatabaseProvider);
        seen = db;
        EXPECT_EQ(container.read(appDatabaseProvider), db);
        EXPECT_EQ(maintenanceRuns, 0);
        ASSERT_TRUE(spinUntil([&] { return maintenanceRuns == 1; }));
        EXPECT_TRUE(builtBeforeMaintenance);
        EXPECT_EQ(valueOf(await(db->countTopics())), 0);
        EXPECT_TRUE(QFile::exists(AppDatabase::defaultPath()));
    }
    settle(*db);
    auto afterDispose = await(db->countTopics());
    ASSERT_FALSE(afterDispose.has_value());
    EXPECT_EQ(afterDispose.error().kind, StorageErrorKind::Closed);
    EXPECT_EQ(maintenanceRuns, 1);
}
