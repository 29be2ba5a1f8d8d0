#include "app/core/storage/tables_follows.h"

namespace tessarin::storage {

TableDef<LocalEntityFollow> const& LocalEntityFollow::table()
{
    using R = LocalEntityFollow;
    static auto const def
        = makeTableDef<R>(TableInfo { QStringLiteral("local_entity_follows"), QStringLiteral("LocalEntityFollow"),
                              QStringLiteral("LocalEntityFollowsCompanion"),
                              {
                                  textColumn(QStringLiteral("entity_id"), QStringLiteral("entityId"), false),
                                  textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                                  textColumn(QStringLiteral("name_snapshot"), QStringLiteral("nameSnapshot"), true),
                                  timeColumn(QStringLiteral("followed_at"), QStringLiteral("followedAt"), false),
                              },
                              { QStringLiteral("entity_id") } },
            { &R::entityId, &R::userId, &R::nameSnapshot, &R::followedAt });
    return def;
}

} // namespace tessarin::storage
