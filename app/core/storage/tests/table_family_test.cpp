#include "app/core/storage/database/schema.h"
#include "app/core/storage/tables/tables_chat.h"
#include "app/core/storage/tables/tables_collections.h"
#include "app/core/storage/tables/tables_notes.h"
#include "storage_test_support.h"

using namespace tessarin::storage;
using namespace tessarin::storage::testing;

TEST(TableFamily, CreateStatementFollowsTheDeclaredForm)
{
    EXPECT_EQ(tableInfo<LocalNoteBake>().createSql().toStdString(),
        "CREATE TABLE IF NOT EXISTS \"local_note_bakes\" (\"note_id\" TEXT NOT NULL, \"file_hash\" TEXT NOT NULL, "
        "\"baked_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), PRIMARY KEY "
        "(\"note_id\", \"file_hash\"));");
    auto const* isPublic = tableInfo<LocalTopic>().column(u"is_public");
    ASSERT_NE(isPublic, nullptr);
    EXPECT_EQ(isPublic->definition().toStdString(),
        "\"is_public\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_public\" IN (0, 1))");
    auto const* workspace = tableInfo<ChatSession>().column(u"workspace_id");
    EXPECT_EQ(workspace->definition().toStdString(),
        "\"workspace_id\" TEXT NULL REFERENCES workspaces (id) ON DELETE SET NULL");
}

TEST(TableFamily, SchemaHasNineteenTablesInDeclaredOrder)
{
    auto const& tables = allTables();
    ASSERT_EQ(tables.size(), 19u);
    EXPECT_EQ(tables.front()->sqlName, QStringLiteral("local_regulation_notes"));
    EXPECT_EQ(tables[11]->sqlName, QStringLiteral("chat_sessions"));
    EXPECT_EQ(tables.back()->sqlName, QStringLiteral("playbooks"));
    EXPECT_EQ(tableInfo<ChatSession>().columns.size(), 24u);
    EXPECT_EQ(tableInfo<ChatMessage>().columns.size(), 14u);
    EXPECT_EQ(tableInfo<LocalRegulationNote>().columns.size(), 17u);
}
