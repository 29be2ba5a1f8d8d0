#include "app/core/storage/tables/tables_playbooks.h"

namespace tessarin::storage {

TableDef<PlaybookRow> const& PlaybookRow::table()
{
    using R = PlaybookRow;
    static auto const def = makeTable<R>("playbooks", "PlaybookRow", "PlaybooksCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("name", &R::name, "name"),
            column("description", &R::description, "description", byDefault("")),
            column("content_json", &R::contentJson, "contentJson"),
            column("source_json", &R::sourceJson, "sourceJson"),
            column("disclaimer", &R::disclaimer, "disclaimer", byDefault("")),
            column("version", &R::version, "version", byDefault(1)),
            column("created_at", &R::createdAt, "createdAt"),
            column("updated_at", &R::updatedAt, "updatedAt"),
        });
    return def;
}

} // namespace tessarin::storage
