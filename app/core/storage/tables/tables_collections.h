#pragma once

// Collections ("topics") kept on this device, with their regulations and notes.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "local_topics"
struct LocalTopic {
    QString id;
    QString title;
    std::optional<QString> description;
    bool isPublic;
    std::optional<QString> userId;
    std::optional<QString> article;
    std::optional<QString> articleDelta;
    QDateTime createdAt;
    QDateTime updatedAt;
    TESSARIN_STORAGE_ROW(LocalTopic)
};

using LocalTopicsCompanion = Companion<LocalTopic>;

// "local_topic_regulations"
struct LocalTopicRegulation {
    QString id;
    QString topicId;
    QString regulationId;
    std::optional<QString> userId;
    std::optional<QString> titleSnapshot;
    QDateTime addedDate;
    TESSARIN_STORAGE_ROW(LocalTopicRegulation)
};

using LocalTopicRegulationsCompanion = Companion<LocalTopicRegulation>;

// "local_topic_notes"
struct LocalTopicNote {
    QString id;
    QString topicId;
    std::optional<QString> userId;
    std::optional<QString> title;
    QString note;
    std::optional<QString> noteDelta;
    qint64 page;
    std::optional<QString> linkSource;
    std::optional<QString> color;
    std::optional<QString> documentKey;
    std::optional<QString> sourceFileId;
    std::optional<QString> sourceRegulationId;
    std::optional<QString> sourceNoteId;
    std::optional<QString> snapshotQuote;
    QString kind;
    std::optional<QString> pdfTextRanges;
    QDateTime createdAt;
    QDateTime updatedAt;
    TESSARIN_STORAGE_ROW(LocalTopicNote)
};

using LocalTopicNotesCompanion = Companion<LocalTopicNote>;

} // namespace tessarin::storage
