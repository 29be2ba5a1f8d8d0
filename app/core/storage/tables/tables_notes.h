#pragma once

// Notes kept on this device, and the record of which notes were burned into which PDF file.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "local_regulation_notes": notes and highlights on regulations kept on this device.
struct LocalRegulationNote {
    QString id;
    QString regulationId;
    std::optional<QString> userId;
    QString note;
    std::optional<QString> noteDelta;
    qint64 page = 1;
    std::optional<QString> linkSource;
    std::optional<qint64> linkIndex;
    std::optional<QString> color;
    std::optional<QString> documentKey;
    std::optional<QString> sourceFileId;
    QString kind;
    std::optional<QString> title;
    std::optional<QString> pdfTextRanges;
    std::optional<QString> titleSnapshot;
    QDateTime createdAt;
    QDateTime updatedAt;
    TESSARIN_STORAGE_ROW(LocalRegulationNote)
};

struct LocalRegulationNotesCompanion : Companion<LocalRegulationNote> {
    static LocalRegulationNotesCompanion insert(QString id, QString regulationId);
};

// "local_note_bakes": which note has been burned into which PDF file.
struct LocalNoteBake {
    QString noteId;
    QString fileHash;
    QDateTime bakedAt;
    TESSARIN_STORAGE_ROW(LocalNoteBake)
};

struct LocalNoteBakesCompanion : Companion<LocalNoteBake> {
    static LocalNoteBakesCompanion insert(QString noteId, QString fileHash);
};

} // namespace tessarin::storage
