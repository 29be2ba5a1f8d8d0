#include "app/core/storage/tables_bookmarks.h"

namespace tessarin::storage {

TableDef<LocalRegulationBookmark> const& LocalRegulationBookmark::table()
{
    using R = LocalRegulationBookmark;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("local_regulation_bookmarks"), QStringLiteral("LocalRegulationBookmark"),
            QStringLiteral("LocalRegulationBookmarksCompanion"),
            {
                textColumn(QStringLiteral("regulation_id"), QStringLiteral("regulationId"), false),
                textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                textColumn(QStringLiteral("title_snapshot"), QStringLiteral("titleSnapshot"), true),
                textColumn(QStringLiteral("abbr_snapshot"), QStringLiteral("abbrSnapshot"), true),
                timeColumn(QStringLiteral("added_date"), QStringLiteral("addedDate"), false),
            },
            { QStringLiteral("regulation_id") } },
        { &R::regulationId, &R::userId, &R::titleSnapshot, &R::abbrSnapshot, &R::addedDate });
    return def;
}

TableDef<LocalDecisionmkBookmark> const& LocalDecisionmkBookmark::table()
{
    using R = LocalDecisionmkBookmark;
    static auto const def
        = makeTableDef<R>(TableInfo { QStringLiteral("local_decisionmk_bookmarks"),
                              QStringLiteral("LocalDecisionmkBookmark"), QStringLiteral(""),
                              {
                                  textColumn(QStringLiteral("decisionmk_id"), QStringLiteral("decisionmkId"), false),
                                  textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                                  textColumn(QStringLiteral("title_snapshot"), QStringLiteral("titleSnapshot"), true),
                                  timeColumn(QStringLiteral("added_date"), QStringLiteral("addedDate"), false),
                              },
                              { QStringLiteral("decisionmk_id") } },
            { &R::decisionmkId, &R::userId, &R::titleSnapshot, &R::addedDate });
    return def;
}

TableDef<LocalTopicBookmark> const& LocalTopicBookmark::table()
{
    using R = LocalTopicBookmark;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("local_topic_bookmarks"), QStringLiteral("LocalTopicBookmark"), QStringLiteral(""),
            {
                textColumn(QStringLiteral("topic_id"), QStringLiteral("topicId"), false),
                textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                textColumn(QStringLiteral("title_snapshot"), QStringLiteral("titleSnapshot"), true),
                timeColumn(QStringLiteral("added_date"), QStringLiteral("addedDate"), false),
            },
            { QStringLiteral("topic_id") } },
        { &R::topicId, &R::userId, &R::titleSnapshot, &R::addedDate });
    return def;
}

} // namespace tessarin::storage
