#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/file_tools/ls_tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    class LsToolTest : public ::testing::Test {
    protected:
        QTemporaryDir dir;
        AgentToolPtr tool = listDirTool(std::make_shared<LocalExecutionEnv>(
            std::make_shared<LocalFileSystem>(dir.path(), ProtectedPaths {}), std::make_shared<LocalShell>()));

        void touch(QString const& name)
        {
            QFile file(dir.path() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }

        QString run(Json args)
        {
            auto outcome = QCoro::waitFor(tool->execute(std::move(args), {}, std::nullopt));
            return outcome ? outcome->joinedText() : QStringLiteral("error: ") + outcome.error().text();
        }
    };

    TEST_F(LsToolTest, SortsWithoutCaseAndMarksFolders)
    {
        touch("b");
        touch("A");
        QDir(dir.path()).mkdir("c");
        touch("notes.txt");
        EXPECT_EQ(run(Json::object()), "A\nb\nc/\nnotes.txt");
        EXPECT_EQ(run({ { "path", "notes.txt" } }), "notes.txt");
        EXPECT_EQ(run({ { "path", "c" } }), "(empty directory)");
        EXPECT_EQ(run({ { "path", "c" }, { "limit", 0 } }), "(empty directory)");
        EXPECT_EQ(run({ { "limit", 0 } }), "\n\n[0 entries limit reached. Use limit=0 for more]");
        EXPECT_EQ(run({ { "path", "missing" } }),
            "error: FileError(notFound, " + dir.path() + "/missing): No such file or directory");
    }

    TEST_F(LsToolTest, CapsEntriesAndBytes)
    {
        for (int i = 0; i < 500; ++i)
            touch(QStringLiteral("f%1").arg(i, 4, 10, QChar(u'0')));
        QString const all = run(Json::object());
        EXPECT_EQ(all.count(u'\n'), 499);
        EXPECT_FALSE(all.contains(u'['));
        touch("g");
        EXPECT_TRUE(run(Json::object()).endsWith("f0499\n\n[500 entries limit reached. Use limit=1000 for more]"));
        EXPECT_TRUE(run({ { "limit", 3.9 } }).endsWith("f0002\n\n[3 entries limit reached. Use limit=6 for more]"));
    }

    TEST_F(LsToolTest, BothLimitsNoteTogether)
    {
        for (int i = 0; i < 501; ++i)
            touch(QString(200, u'n') + QString::number(1000 + i));
        QString const out = run(Json::object());
        EXPECT_TRUE(out.endsWith("\n\n[500 entries limit reached. Use limit=1000 for more. 50.0KB limit reached]"));
    }

} // namespace
} // namespace tessarin::agent_harness
