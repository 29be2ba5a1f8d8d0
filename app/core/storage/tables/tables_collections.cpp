#include "app/core/storage/tables/tables_collections.h"

namespace tessarin::storage {

TableDef<LocalTopic> const& LocalTopic::table()
{
    using R = LocalTopic;
    static auto const def = makeTable<R>("local_topics", "LocalTopic", "LocalTopicsCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("title", &R::title, "title"),
            column("description", &R::description, "description"),
            column("is_public", &R::isPublic, "isPublic", byDefault(true)),
            column("user_id", &R::userId, "userId"),
            column("article", &R::article, "article"),
            column("article_delta", &R::articleDelta, "articleDelta"),
            column("created_at", &R::createdAt, "createdAt"),
            column("updated_at", &R::updatedAt, "updatedAt"),
        });
    return def;
}

TableDef<LocalTopicRegulation> const& LocalTopicRegulation::table()
{
    using R = LocalTopicRegulation;
    static auto const def
        = makeTable<R>("local_topic_regulations", "LocalTopicRegulation", "LocalTopicRegulationsCompanion", { "id" },
            {
                column("id", &R::id, "id"),
                column("topic_id", &R::topicId, "topicId"),
                column("regulation_id", &R::regulationId, "regulationId"),
                column("user_id", &R::userId, "userId"),
                column("title_snapshot", &R::titleSnapshot, "titleSnapshot"),
                column("added_date", &R::addedDate, "addedDate"),
            });
    return def;
}

TableDef<LocalTopicNote> const& LocalTopicNote::table()
{
    using R = LocalTopicNote;
    static auto const def = makeTable<R>("local_topic_notes", "LocalTopicNote", "LocalTopicNotesCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("topic_id", &R::topicId, "topicId"),
            column("user_id", &R::userId, "userId"),
            column("title", &R::title, "title"),
            column("note", &R::note, "note"),
            column("note_delta", &R::noteDelta, "noteDelta"),
            column("page", &R::page, "page", byDefault(0)),
            column("link_source", &R::linkSource, "linkSource"),
            column("color", &R::color, "color"),
            column("document_key", &R::documentKey, "documentKey"),
            column("source_file_id", &R::sourceFileId, "sourceFileId"),
            column("source_regulation_id", &R::sourceRegulationId, "sourceRegulationId"),
            column("source_note_id", &R::sourceNoteId, "sourceNoteId"),
            column("snapshot_quote", &R::snapshotQuote, "snapshotQuote"),
            column("kind", &R::kind, "kind", byDefault("note")),
            column("pdf_text_ranges", &R::pdfTextRanges, "pdfTextRanges"),
            column("created_at", &R::createdAt, "createdAt"),
            column("updated_at", &R::updatedAt, "updatedAt"),
        });
    return def;
}

} // namespace tessarin::storage
