#include "app/core/storage/database/database_provider.h"

#include "app/core/storage/database/database_location.h"

#include <QTimer>

namespace tessarin::storage {

namespace {

    // Keeps the maintenance coroutine and the database it works on alive until it ends; a
    // database closed meanwhile makes its next statement fail, which ends it quietly.
    QCoro::Task<void> runMaintenance(DatabaseMaintenance maintenance, std::shared_ptr<AppDatabase> db)
    {
        try {
            co_await maintenance(db);
        } catch (...) {
        }
    }

} // namespace

const state::Provider<DatabaseMaintenance> databaseMaintenanceProvider(
    QStringLiteral("databaseMaintenanceProvider"), [](state::Ref&) -> DatabaseMaintenance { return {}; },
    state::Lifetime::KeepAlive);

std::shared_ptr<AppDatabase> appDatabase(QString const& path, DatabaseMaintenance maintenance)
{
    auto db = std::make_shared<AppDatabase>(path);
    if (maintenance) {
        QTimer::singleShot(0, db.get(), [maintenance = std::move(maintenance), weak = std::weak_ptr<AppDatabase>(db)] {
            if (auto alive = weak.lock())
                runMaintenance(maintenance, std::move(alive));
        });
    }
    return db;
}

const state::Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider(
    QStringLiteral("appDatabaseProvider"),
    [](state::Ref& ref) {
        auto db = appDatabase(databasePathForStart(), ref.read(databaseMaintenanceProvider));
        ref.onDispose([weak = std::weak_ptr<AppDatabase>(db)] {
            if (auto alive = weak.lock())
                (void)alive->close();
        });
        return db;
    },
    state::Lifetime::KeepAlive);

} // namespace tessarin::storage
