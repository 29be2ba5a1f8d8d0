#include "app/packages/agent_harness/read/sqlite_target.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    TEST(SqliteTarget, CandidatesLongestFirst)
    {
        EXPECT_EQ(parseSqlitePathCandidates("notes.db"), (std::vector<SqlitePathCandidate> { { "notes.db", "", "" } }));
        EXPECT_TRUE(parseSqlitePathCandidates("notes.db.bak").empty());
        EXPECT_TRUE(parseSqlitePathCandidates("cache.db/notes.txt").empty());
        EXPECT_EQ(parseSqlitePathCandidates("archive.db3:items:42"),
            (std::vector<SqlitePathCandidate> { { "archive.db3", "items:42", "" } }));
        EXPECT_EQ(parseSqlitePathCandidates("a.sqlite:b.db:t"),
            (std::vector<SqlitePathCandidate> { { "a.sqlite:b.db", "t", "" }, { "a.sqlite", "b.db:t", "" } }));
        EXPECT_EQ(parseSqlitePathCandidates("dir\\x.DB?limit=5"),
            (std::vector<SqlitePathCandidate> { { "dir\\x.DB", "", "limit=5" } }));
    }

    TEST(SqliteTarget, SelectorsAndTheirRefusals)
    {
        struct Case {
            char const* selector;
            char const* query;
            char const* want;
        } const cases[] = {
            { "", "", "list" },
            { ":t", "", "schema t" },
            { "t:5", "", "row t key 5" },
            { "t", "limit=1000", "query t limit 500 offset 0" },
            { "t", "where=name%3D'a;b'", "query t limit 20 offset 0 where name='a;b'" },
            { "t", "where=note='limit'&order=+id+desc", "query t limit 20 offset 0 where note='limit' order id desc" },
            { "", "q=select+1", "raw select 1" },
            { "t", "limit=0", "SQLite limit must be a positive integer; got '0'" },
            { "t", "offset=-1", "SQLite offset must be a non-negative integer; got '-1'" },
            { "t", "where=a=1;drop",
                "SQLite 'where' clause must not contain comments or statement terminators; use '?q=SELECT ...' for raw "
                "SQL" },
            { "t", "where=a=1 -- x",
                "SQLite 'where' clause must not contain comments or statement terminators; use '?q=SELECT ...' for raw "
                "SQL" },
            { "t", "where=x=1 union select",
                "SQLite 'where' clause must not contain LIMIT/OFFSET/UNION/INTERSECT/EXCEPT/ATTACH/DETACH/PRAGMA; use "
                "'?q=SELECT ...' for raw SQL" },
            { "t", "foo=1", "Unsupported SQLite query parameter 'foo'" },
            { "t", "limit=2&foo=1", "Unsupported SQLite query parameter 'foo'" },
            { "t:5", "limit=1", "SQLite row lookups cannot be combined with query parameters" },
            { "", "q=", "SQLite query parameter 'q' cannot be empty" },
            { "t", "q=select 1", "SQLite raw queries cannot be combined with table selectors or pagination" },
            { "", "limit=5", "SQLite query parameters require a table selector or q=SELECT..." },
            { " :5", "", "SQLite selectors must include a table name" },
        };
        for (auto const& c : cases) {
            auto const parsed = parseSqliteSelector(QString::fromUtf8(c.selector), QString::fromUtf8(c.query));
            QString const got = parsed ? describeSqliteSelector(*parsed) : parsed.error();
            EXPECT_EQ(got, QString::fromUtf8(c.want)) << c.selector << "?" << c.query;
        }
    }

} // namespace
} // namespace tessarin::agent_harness
