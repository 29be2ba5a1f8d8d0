#include "app/core/storage/database/upgrade.h"

#include "app/core/storage/database/query_helpers.h"
#include "app/core/storage/database/schema.h"

namespace tessarin::storage {

namespace {

    class Upgrader {
    public:
        Upgrader(Connection& db, int from)
            : m_db(db)
            , m_from(from)
        {
        }

        DbResult<void> run()
        {
            // Each step is tried in order; `ok` stays true until the first failure.
            createIfMissing(u"workspaces");
            if (m_from < 2) {
                create(u"chat_sessions");
                create(u"chat_messages");
            }
            if (m_from < 3) {
                create(u"agent_workspaces");
                create(u"agent_attachments");
            }
            if (m_from < 4)
                addColumn(u"local_regulation_bookmarks", u"abbr_snapshot");
            if (m_from >= 2 && m_from <= 4)
                addColumn(u"chat_sessions", u"revert_message_id");
            if (m_from < 6) {
                create(u"tracked_documents");
                create(u"document_versions");
            }
            if (m_from < 7)
                addColumn(u"local_regulation_notes", u"note_delta");
            if (m_from >= 2 && m_from <= 7)
                for (auto c : { u"last_answer_at", u"last_viewed_at", u"running_since", u"last_outcome" })
                    addColumn(u"chat_sessions", c);
            if (m_from < 9) {
                if (m_from >= 2)
                    addColumn(u"chat_messages", u"mentions_json");
                if (m_from >= 3)
                    addColumn(u"agent_attachments", u"source_path");
            }
            if (m_from >= 2 && m_from <= 9)
                addColumn(u"chat_messages", u"usage_json");
            if (m_from >= 2 && m_from <= 10)
                for (auto c : { u"compaction_summary", u"compaction_boundary_message_id", u"compaction_at",
                         u"compaction_reason", u"compaction_model", u"compaction_cost_usd", u"compaction_spend_usd",
                         u"compaction_tokens_before", u"compaction_tokens_after", u"compaction_turn_count" })
                    addColumn(u"chat_sessions", c);
            if (m_from < 12) {
                create(u"snapshot_blobs");
                if (m_from >= 6) {
                    addColumn(u"tracked_documents", u"missing_at");
                    addColumn(u"document_versions", u"blob_sha");
                    addColumn(u"document_versions", u"change_kind");
                }
            }
            if (m_from < 14) {
                addColumn(u"chat_sessions", u"workspace_id");
                addColumn(u"tracked_documents", u"workspace_id");
                addColumn(u"agent_attachments", u"kind");
                addColumn(u"agent_attachments", u"item_count");
                exec(QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS chat_sessions_workspace_idx ON chat_sessions(workspace_id)"));
                exec(QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS tracked_documents_workspace_idx ON tracked_documents(workspace_id)"));
            }
            if (m_from < 15)
                createIfMissing(u"local_note_bakes");
            if (m_from < 16) {
                addColumn(u"local_topic_notes", u"note_delta");
                addColumn(u"local_topics", u"article_delta");
            }
            if (m_from < 17)
                createIfMissing(u"workspace_table_index_entries");
            if (m_from < 18) {
                createIfMissing(u"playbooks");
                addColumn(u"chat_sessions", u"playbook_id");
            }
            if (m_from < 19 && m_result)
                m_result = ensureVersionIndexes(m_db);

            // Older builds created some columns without an upgrade step (the message flags and
            // model among them); whatever the current schema has and the file lacks is added now.
            for (auto const* table : allTables()) {
                createIfMissing(table->sqlName);
                for (auto const& column : table->columns)
                    addColumn(table->sqlName, column.sqlName);
            }
            if (m_result)
                m_result = ensureIndexes(m_db);
            return m_result;
        }

    private:
        void exec(QString const& sql)
        {
            if (!m_result)
                return;
            if (auto ok = m_db.execute(sql); !ok)
                m_result = std::unexpected(ok.error());
        }

        void create(QStringView table)
        {
            if (auto const* info = tableNamed(table))
                exec(info->createSql());
        }

        void createIfMissing(QStringView table)
        {
            if (!m_result)
                return;
            auto exists = tableExists(m_db, table.toString());
            if (!exists) {
                m_result = std::unexpected(exists.error());
                return;
            }
            if (!*exists)
                create(table);
        }

        void addColumn(QStringView table, QStringView column)
        {
            if (!m_result)
                return;
            auto const* info = tableNamed(table);
            auto const* def = info ? info->column(column) : nullptr;
            if (!def)
                return;
            // A table the file lacks is created whole by the last pass.
            auto tablePresent = tableExists(m_db, table.toString());
            if (!tablePresent) {
                m_result = std::unexpected(tablePresent.error());
                return;
            }
            if (!*tablePresent)
                return;
            auto exists = columnExists(m_db, table.toString(), column.toString());
            if (!exists) {
                m_result = std::unexpected(exists.error());
                return;
            }
            if (*exists)
                return;
            // SQLite cannot add a column whose default is an expression (the current time) to
            // a table that holds rows; such a table is rebuilt with its current definition.
            if (def->defaultIsExpression) {
                auto rows = scalarInteger(
                    m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + quoteIdentifier(table) + QLatin1Char(')'));
                if (!rows) {
                    m_result = std::unexpected(rows.error());
                    return;
                }
                if (*rows != 0) {
                    rebuild(*info);
                    return;
                }
            }
            exec(info->addColumnSql(*def));
        }

        // Moves the rows of `info`'s table into a new table of the current definition: the
        // columns both share are copied, the missing ones take their defaults, and columns the
        // current schema does not know are kept at the end so no stored value is lost. Indexes
        // of the old table go with it and are made again by the last pass.
        void rebuild(TableInfo const& info)
        {
            auto old = m_db.select(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), { info.sqlName });
            if (!old) {
                m_result = std::unexpected(old.error());
                return;
            }
            QStringList shared, extra;
            for (auto const& row : *old) {
                auto name = row.value(u"name");
                if (!name || !std::holds_alternative<QString>(*name))
                    continue;
                QString const column = std::get<QString>(*name);
                if (info.column(column)) {
                    shared << quoteIdentifier(column);
                } else {
                    auto type = row.value(u"type");
                    QString const declared
                        = type && std::holds_alternative<QString>(*type) ? std::get<QString>(*type) : QString();
                    extra << quoteIdentifier(column) + (declared.isEmpty() ? QString() : QLatin1Char(' ') + declared);
                    shared << quoteIdentifier(column);
                }
            }
            QString const temporary = info.sqlName + QStringLiteral("__rebuilt");
            QString create = info.createSql();
            create.replace(0, create.indexOf(QLatin1Char('(')),
                QStringLiteral("CREATE TABLE ") + quoteIdentifier(temporary) + QLatin1Char(' '));
            if (!extra.isEmpty()) {
                // Before the primary key clause, which closes the column list.
                qsizetype const key = create.lastIndexOf(QStringLiteral(", PRIMARY KEY"));
                create.insert(key, QStringLiteral(", ") + extra.join(QStringLiteral(", ")));
            }
            QString const columns = shared.join(QStringLiteral(", "));
            exec(create);
            exec(QStringLiteral("INSERT INTO ") + quoteIdentifier(temporary) + QStringLiteral(" (") + columns
                + QStringLiteral(") SELECT ") + columns + QStringLiteral(" FROM ") + quoteIdentifier(info.sqlName));
            exec(QStringLiteral("DROP TABLE ") + quoteIdentifier(info.sqlName));
            exec(QStringLiteral("ALTER TABLE ") + quoteIdentifier(temporary) + QStringLiteral(" RENAME TO ")
                + quoteIdentifier(info.sqlName));
        }

        Connection& m_db;
        int m_from;
        DbResult<void> m_result;
    };

} // namespace

DbResult<void> upgradeSchema(Connection& db, int oldVersion) { return Upgrader(db, oldVersion).run(); }

} // namespace tessarin::storage
