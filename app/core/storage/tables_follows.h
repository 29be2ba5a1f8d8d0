#pragma once

#include "app/core/storage/table_family.h"

namespace tessarin::storage {

// Issuing bodies followed while follows are kept on this device.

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
