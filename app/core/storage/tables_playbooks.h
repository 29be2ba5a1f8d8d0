#pragma once

#include "app/core/storage/table_family.h"

namespace tessarin::storage {

// The user's own playbooks.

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
