#include "app/core/storage/tables/tables_bookmarks.h"

namespace tessarin::storage {

TableDef<LocalRegulationBookmark> const& LocalRegulationBookmark::table()
{
    using R = LocalRegulationBookmark;
    static auto const def = makeTable<R>("local_regulation_bookmarks", "LocalRegulationBookmark",
        "LocalRegulationBookmarksCompanion", { "regulation_id" },
        {
            column("regulation_id", &R::regulationId, "regulationId"),
            column("user_id", &R::userId, "userId"),
            column("title_snapshot", &R::titleSnapshot, "titleSnapshot"),
            column("abbr_snapshot", &R::abbrSnapshot, "abbrSnapshot"),
            column("added_date", &R::addedDate, "addedDate"),
        });
    return def;
}

TableDef<LocalDecisionmkBookmark> const& LocalDecisionmkBookmark::table()
{
    using R = LocalDecisionmkBookmark;
    static auto const def
        = makeTable<R>("local_decisionmk_bookmarks", "LocalDecisionmkBookmark", "", { "decisionmk_id" },
            {
                column("decisionmk_id", &R::decisionmkId, "decisionmkId"),
                column("user_id", &R::userId, "userId"),
                column("title_snapshot", &R::titleSnapshot, "titleSnapshot"),
                column("added_date", &R::addedDate, "addedDate"),
            });
    return def;
}

TableDef<LocalTopicBookmark> const& LocalTopicBookmark::table()
{
    using R = LocalTopicBookmark;
    static auto const def = makeTable<R>("local_topic_bookmarks", "LocalTopicBookmark", "", { "topic_id" },
        {
            column("topic_id", &R::topicId, "topicId"),
            column("user_id", &R::userId, "userId"),
            column("title_snapshot", &R::titleSnapshot, "titleSnapshot"),
            column("added_date", &R::addedDate, "addedDate"),
        });
    return def;
}

} // namespace tessarin::storage
