#include "app/core/storage/tables_collections.h"

namespace tessarin::storage {

TableDef<LocalTopic> const& LocalTopic::table()
{
    using R = LocalTopic;
    static auto const def
        = makeTableDef<R>(TableInfo { QStringLiteral("local_topics"), QStringLiteral("LocalTopic"),
                              QStringLiteral("LocalTopicsCompanion"),
                              {
                                  textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                                  textColumn(QStringLiteral("title"), QStringLiteral("title"), false),
                                  textColumn(QStringLiteral("description"), QStringLiteral("description"), true),
                                  boolColumn(QStringLiteral("is_public"), QStringLiteral("isPublic"), true),
                                  textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                                  textColumn(QStringLiteral("article"), QStringLiteral("article"), true),
                                  textColumn(QStringLiteral("article_delta"), QStringLiteral("articleDelta"), true),
                                  timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
                                  timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
                              },
                              { QStringLiteral("id") } },
            { &R::id, &R::title, &R::description, &R::isPublic, &R::userId, &R::article, &R::articleDelta,
                &R::createdAt, &R::updatedAt });
    return def;
}

TableDef<LocalTopicRegulation> const& LocalTopicRegulation::table()
{
    using R = LocalTopicRegulation;
    static auto const def
        = makeTableDef<R>(TableInfo { QStringLiteral("local_topic_regulations"), QStringLiteral("LocalTopicRegulation"),
                              QStringLiteral("LocalTopicRegulationsCompanion"),
                              {
                                  textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                                  textColumn(QStringLiteral("topic_id"), QStringLiteral("topicId"), false),
                                  textColumn(QStringLiteral("regulation_id"), QStringLiteral("regulationId"), false),
                                  textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                                  textColumn(QStringLiteral("title_snapshot"), QStringLiteral("titleSnapshot"), true),
                                  timeColumn(QStringLiteral("added_date"), QStringLiteral("addedDate"), false),
                              },
                              { QStringLiteral("id") } },
            { &R::id, &R::topicId, &R::regulationId, &R::userId, &R::titleSnapshot, &R::addedDate });
    return def;
}

TableDef<LocalTopicNote> const& LocalTopicNote::table()
{
    using R = LocalTopicNote;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("local_topic_notes"), QStringLiteral("LocalTopicNote"),
            QStringLiteral("LocalTopicNotesCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("topic_id"), QStringLiteral("topicId"), false),
                textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                textColumn(QStringLiteral("title"), QStringLiteral("title"), true),
                textColumn(QStringLiteral("note"), QStringLiteral("note"), false),
                textColumn(QStringLiteral("note_delta"), QStringLiteral("noteDelta"), true),
                intColumn(QStringLiteral("page"), QStringLiteral("page"), false, QStringLiteral("0")),
                textColumn(QStringLiteral("link_source"), QStringLiteral("linkSource"), true),
                textColumn(QStringLiteral("color"), QStringLiteral("color"), true),
                textColumn(QStringLiteral("document_key"), QStringLiteral("documentKey"), true),
                textColumn(QStringLiteral("source_file_id"), QStringLiteral("sourceFileId"), true),
                textColumn(QStringLiteral("source_regulation_id"), QStringLiteral("sourceRegulationId"), true),
                textColumn(QStringLiteral("source_note_id"), QStringLiteral("sourceNoteId"), true),
                textColumn(QStringLiteral("snapshot_quote"), QStringLiteral("snapshotQuote"), true),
                textColumn(QStringLiteral("kind"), QStringLiteral("kind"), false, QStringLiteral("note")),
                textColumn(QStringLiteral("pdf_text_ranges"), QStringLiteral("pdfTextRanges"), true),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
                timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::topicId, &R::userId, &R::title, &R::note, &R::noteDelta, &R::page, &R::linkSource, &R::color,
            &R::documentKey, &R::sourceFileId, &R::sourceRegulationId, &R::sourceNoteId, &R::snapshotQuote, &R::kind,
            &R::pdfTextRanges, &R::createdAt, &R::updatedAt });
    return def;
}

} // namespace tessarin::storage
