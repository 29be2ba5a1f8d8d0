#pragma once

// The user's own playbooks.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "playbooks"
struct PlaybookRow {
    QString id;
    QString name;
    QString description;
    QString contentJson;
    std::optional<QString> sourceJson;
    QString disclaimer;
    qint64 version;
    QDateTime createdAt;
    QDateTime updatedAt;
    TESSARIN_STORAGE_ROW(PlaybookRow)
};

using PlaybooksCompanion = Companion<PlaybookRow>;

} // namespace tessarin::storage
