#include "app/core/storage/tables/tables_notes.h"

namespace tessarin::storage {

TableDef<LocalRegulationNote> const& LocalRegulationNote::table()
{
    using R = LocalRegulationNote;
    static auto const def
        = makeTable<R>("local_regulation_notes", "LocalRegulationNote", "LocalRegulationNotesCompanion", { "id" },
            {
                column("id", &R::id, "id"),
                column("regulation_id", &R::regulationId, "regulationId"),
                column("user_id", &R::userId, "userId"),
                column("note", &R::note, "note", byDefault("")),
                column("note_delta", &R::noteDelta, "noteDelta"),
                column("page", &R::page, "page", byDefault(1)),
                column("link_source", &R::linkSource, "linkSource"),
                column("link_index", &R::linkIndex, "linkIndex"),
                column("color", &R::color, "color"),
                column("document_key", &R::documentKey, "documentKey"),
                column("source_file_id", &R::sourceFileId, "sourceFileId"),
                column("kind", &R::kind, "kind", byDefault("note")),
                column("title", &R::title, "title"),
                column("pdf_text_ranges", &R::pdfTextRanges, "pdfTextRanges"),
                column("title_snapshot", &R::titleSnapshot, "titleSnapshot"),
                column("created_at", &R::createdAt, "createdAt"),
                column("updated_at", &R::updatedAt, "updatedAt"),
            });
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
        = makeTable<R>("local_note_bakes", "LocalNoteBake", "LocalNoteBakesCompanion", { "note_id", "file_hash" },
            {
                column("note_id", &R::noteId, "noteId"),
                column("file_hash", &R::fileHash, "fileHash"),
                column("baked_at", &R::bakedAt, "bakedAt"),
            });
    return def;
}

LocalNoteBakesCompanion LocalNoteBakesCompanion::insert(QString noteId, QString fileHash)
{
    LocalNoteBakesCompanion c;
    c.set(&LocalNoteBake::noteId, std::move(noteId)).set(&LocalNoteBake::fileHash, std::move(fileHash));
    return c;
}

} // namespace tessarin::storage
