#pragma once

// Issuing bodies followed while follows are kept on this device.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "local_entity_follows"
struct LocalEntityFollow {
    QString entityId;
    std::optional<QString> userId;
    std::optional<QString> nameSnapshot;
    QDateTime followedAt;
    TESSARIN_STORAGE_ROW(LocalEntityFollow)
};

using LocalEntityFollowsCompanion = Companion<LocalEntityFollow>;

} // namespace tessarin::storage
