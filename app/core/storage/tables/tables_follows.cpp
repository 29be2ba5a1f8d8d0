#include "app/core/storage/tables/tables_follows.h"

namespace tessarin::storage {

TableDef<LocalEntityFollow> const& LocalEntityFollow::table()
{
    using R = LocalEntityFollow;
    static auto const def
        = makeTable<R>("local_entity_follows", "LocalEntityFollow", "LocalEntityFollowsCompanion", { "entity_id" },
            {
                column("entity_id", &R::entityId, "entityId"),
                column("user_id", &R::userId, "userId"),
                column("name_snapshot", &R::nameSnapshot, "nameSnapshot"),
                column("followed_at", &R::followedAt, "followedAt"),
            });
    return def;
}

} // namespace tessarin::storage
