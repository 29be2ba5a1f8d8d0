#pragma once

// Bookmarks kept on this device.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "local_regulation_bookmarks"
struct LocalRegulationBookmark {
    QString regulationId;
    std::optional<QString> userId;
    std::optional<QString> titleSnapshot;
    std::optional<QString> abbrSnapshot;
    QDateTime addedDate;
    TESSARIN_STORAGE_ROW(LocalRegulationBookmark)
};

using LocalRegulationBookmarksCompanion = Companion<LocalRegulationBookmark>;

// "local_decisionmk_bookmarks"
struct LocalDecisionmkBookmark {
    QString decisionmkId;
    std::optional<QString> userId;
    std::optional<QString> titleSnapshot;
    QDateTime addedDate;
    TESSARIN_STORAGE_ROW(LocalDecisionmkBookmark)
};

// "local_topic_bookmarks"
struct LocalTopicBookmark {
    QString topicId;
    std::optional<QString> userId;
    std::optional<QString> titleSnapshot;
    QDateTime addedDate;
    TESSARIN_STORAGE_ROW(LocalTopicBookmark)
};

} // namespace tessarin::storage
