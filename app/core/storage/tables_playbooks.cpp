#include "app/core/storage/tables_playbooks.h"

namespace tessarin::storage {

TableDef<PlaybookRow> const& PlaybookRow::table()
{
    using R = PlaybookRow;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("playbooks"), QStringLiteral("PlaybookRow"), QStringLiteral("PlaybooksCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("name"), QStringLiteral("name"), false),
                textColumn(QStringLiteral("description"), QStringLiteral("description"), false, QStringLiteral("")),
                textColumn(QStringLiteral("content_json"), QStringLiteral("contentJson"), false),
                textColumn(QStringLiteral("source_json"), QStringLiteral("sourceJson"), true),
                textColumn(QStringLiteral("disclaimer"), QStringLiteral("disclaimer"), false, QStringLiteral("")),
                intColumn(QStringLiteral("version"), QStringLiteral("version"), false, QStringLiteral("1")),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
                timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::name, &R::description, &R::contentJson, &R::sourceJson, &R::disclaimer, &R::version,
            &R::createdAt, &R::updatedAt });
    return def;
}

} // namespace tessarin::storage
