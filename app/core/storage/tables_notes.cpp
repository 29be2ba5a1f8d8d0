#include "app/core/storage/tables_notes.h"

namespace tessarin::storage {

TableDef<LocalRegulationNote> const& LocalRegulationNote::table()
{
    using R = LocalRegulationNote;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("local_regulation_notes"), QStringLiteral("LocalRegulationNote"),
            QStringLiteral("LocalRegulationNotesCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("regulation_id"), QStringLiteral("regulationId"), false),
                textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                textColumn(QStringLiteral("note"), QStringLiteral("note"), false, QStringLiteral("")),
                textColumn(QStringLiteral("note_delta"), QStringLiteral("noteDelta"), true),
                intColumn(QStringLiteral("page"), QStringLiteral("page"), false, QStringLiteral("1")),
                textColumn(QStringLiteral("link_source"), QStringLiteral("linkSource"), true),
                intColumn(QStringLiteral("link_index"), QStringLiteral("linkIndex"), true),
                textColumn(QStringLiteral("color"), QStringLiteral("color"), true),
                textColumn(QStringLiteral("document_key"), QStringLiteral("documentKey"), true),
                textColumn(QStringLiteral("source_file_id"), QStringLiteral("sourceFileId"), true),
                textColumn(QStringLiteral("kind"), QStringLiteral("kind"), false, QStringLiteral("note")),
                textColumn(QStringLiteral("title"), QStringLiteral("title"), true),
                textColumn(QStringLiteral("pdf_text_ranges"), QStringLiteral("pdfTextRanges"), true),
                textColumn(QStringLiteral("title_snapshot"), QStringLiteral("titleSnapshot"), true),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
                timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::regulationId, &R::userId, &R::note, &R::noteDelta, &R::page, &R::linkSource, &R::linkIndex,
            &R::color, &R::documentKey, &R::sourceFileId, &R::kind, &R::title, &R::pdfTextRanges, &R::titleSnapshot,
            &R::createdAt, &R::updatedAt });
    return def;
}

LocalRegulationNotesCompanion LocalRegulationNotesCompanion::insert(QString id, QString regulationId)
{
    LocalRegulationNotesCompanion c;
    c.set(&LocalRegulationNote::id, std::move(id)).set(&LocalRegulationNote::regulationId, std::move(regulationId));
    return c;
}

TableDef<LocalNoteBake> const& LocalNoteBake::table()
{
    using R = LocalNoteBake;
    static auto const def
        = makeTableDef<R>(TableInfo { QStringLiteral("local_note_bakes"), QStringLiteral("LocalNoteBake"),
                              QStringLiteral("LocalNoteBakesCompanion"),
                              {
                                  textColumn(QStringLiteral("note_id"), QStringLiteral("noteId"), false),
                                  textColumn(QStringLiteral("file_hash"), QStringLiteral("fileHash"), false),
                                  timeColumn(QStringLiteral("baked_at"), QStringLiteral("bakedAt"), false),
                              },
                              { QStringLiteral("note_id"), QStringLiteral("file_hash") } },
            { &R::noteId, &R::fileHash, &R::bakedAt });
    return def;
}

LocalNoteBakesCompanion LocalNoteBakesCompanion::insert(QString noteId, QString fileHash)
{
    LocalNoteBakesCompanion c;
    c.set(&LocalNoteBake::noteId, std::move(noteId)).set(&LocalNoteBake::fileHash, std::move(fileHash));
    return c;
}

} // namespace tessarin::storage
