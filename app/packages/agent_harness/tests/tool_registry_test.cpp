#include "app/packages/agent_harness/agent/tool_registry.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {
namespace {

    AgentToolPtr makeTool(QString name, QString reply, int* runs = nullptr)
    {
        auto tool = std::make_shared<AgentTool>();
        tool->name = name;
        tool->description = QStringLiteral("describes ") + name;
        tool->parameters = Json::parse(R"({"type":"object","properties":{"n":{"type":"integer"}},"required":["n"]})");
        tool->tier = ApprovalTier::read;
        tool->execute
            = [reply, runs](Json args, CancelTokenPtr, std::optional<ToolProgress>) -> QCoro::Task<ToolOutcome> {
            if (runs)
                ++*runs;
            if (reply == u"fail")
                co_return std::unexpected(ToolFailure::state(QStringLiteral("No file was read")));
            co_return ToolExecutionResult::text(reply + QStringLiteral(" ") + QString::fromStdString(args.dump()));
        };
        return tool;
    }

    ToolCall callOf(QString name, Json args)
    {
        return ToolCall { QStringLiteral("c1"), std::move(name), std::make_shared<Json const>(std::move(args)), {},
            {} };
    }

    TEST(ToolRegistry, KeepsOrderAndReplacesInPlaceWithAWarning)
    {
        auto registry = ToolRegistry::create({ makeTool(QStringLiteral("read"), QStringLiteral("first")),
            makeTool(QStringLiteral("ls"), QStringLiteral("ls")),
            makeTool(QStringLiteral("read"), QStringLiteral("second")) });
        ASSERT_TRUE(registry);
        EXPECT_EQ(registry->names(), (QStringList { QStringLiteral("read"), QStringLiteral("ls") }));
        EXPECT_EQ(registry->length(), 2);
        EXPECT_EQ(registry->warnings(),
            QStringList {
                QStringLiteral("Duplicate tool name: read — the later registration (runtime AgentTool → AgentTool) "
                               "replaced the earlier one") });
        auto result = QCoro::waitFor(registry->execute(callOf(QStringLiteral("read"), { { "n", 1 } })));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->joinedText(), QStringLiteral("second {\"n\":1}"));
        ASSERT_EQ(registry->tools().size(), 2u);
        EXPECT_EQ(registry->tools()[1].description, QStringLiteral("describes ls"));
    }

    TEST(ToolRegistry, EmptyNameFailsAndLeavesTheRegistryAsItWas)
    {
        auto failed = ToolRegistry::create({ makeTool(QStringLiteral("read"), {}), makeTool(QString(), {}) });
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().text(), QStringLiteral("Tool name must not be empty"));

        ToolRegistry registry;
        ASSERT_TRUE(registry.registerTool(makeTool(QStringLiteral("a"), {})));
        EXPECT_FALSE(registry.registerAll({ makeTool(QStringLiteral("b"), {}), makeTool(QString(), {}) }));
        EXPECT_EQ(registry.names(), QStringList { QStringLiteral("a") });
    }

    TEST(ToolRegistry, UnknownToolsAndInvalidArgumentsNeverRun)
    {
        int runs = 0;
        auto registry = ToolRegistry::create({ makeTool(QStringLiteral("read"), QStringLiteral("ok"), &runs) });
        ASSERT_TRUE(registry);

        EXPECT_EQ(registry->lookup(QStringLiteral("x")), nullptr);
        EXPECT_EQ(registry->at(QStringLiteral("x")).error().text(), QStringLiteral("Tool x not found in registry"));
        auto unknown = QCoro::waitFor(registry->execute(callOf(QStringLiteral("x"), { { "n", "oops" } })));
        ASSERT_FALSE(unknown);
        EXPECT_EQ(unknown.error().kind, ToolFailureKind::notFound);
        EXPECT_EQ(unknown.error().text(), QStringLiteral("Tool x not found in registry"));

        auto invalid = QCoro::waitFor(registry->execute(callOf(QStringLiteral("read"), Json::object())));
        ASSERT_FALSE(invalid);
        EXPECT_EQ(invalid.error().kind, ToolFailureKind::validation);
        EXPECT_EQ(runs, 0);

        auto coerced = QCoro::waitFor(registry->execute(callOf(QStringLiteral("read"), { { "n", "7" } })));
        ASSERT_TRUE(coerced);
        EXPECT_EQ(coerced->joinedText(), QStringLiteral("ok {\"n\":7}"));
        EXPECT_EQ(runs, 1);
    }

    TEST(ToolRegistry, ToolFailuresReachTheCallerUnchanged)
    {
        auto registry = ToolRegistry::create({ makeTool(QStringLiteral("edit"), QStringLiteral("fail")) });
        auto failed = QCoro::waitFor(registry->execute(callOf(QStringLiteral("edit"), { { "n", 1 } })));
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().text(), QStringLiteral("Bad state: No file was read"));
    }

    TEST(ToolFailure, TextForms)
    {
        struct {
            ToolFailure failure;
            char const* text;
        } const cases[] = {
            { ToolFailure::cancelled(std::nullopt), "CancelledException" },
            { ToolFailure::cancelled(QStringLiteral("user stop")), "CancelledException: user stop" },
            { ToolFailure::fromCancelled(CancelledException(QString())), "CancelledException: " },
            { ToolFailure::state(QStringLiteral("m")), "Bad state: m" },
            { ToolFailure::file(
                  QStringLiteral("notFound"), QStringLiteral("/w/a.txt"), QStringLiteral("No such file or directory")),
                "FileError(notFound, /w/a.txt): No such file or directory" },
            { ToolFailure::execution(QStringLiteral("spawnError"), QStringLiteral("m")),
                "ExecutionError(spawnError): m" },
            { ToolFailure::hashline(QStringLiteral("m")), "HashlineFormatException: m" },
            { ToolFailure::other(QStringLiteral("m")), "m" },
            { ToolFailure::config(QStringLiteral("m")), "m" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(c.failure.text(), QString::fromUtf8(c.text));
    }

    TEST(ToolTexts, FormatToolSize)
    {
        std::pair<std::int64_t, char const*> const cases[] = { { 0, "0B" }, { 512, "512B" }, { 1023, "1023B" },
            { 1024, "1.0KB" }, { 1536, "1.5KB" }, { 1048575, "1024.0KB" }, { 1048576, "1.0MB" }, { 2097152, "2.0MB" } };
        for (auto const& [bytes, text] : cases)
            EXPECT_EQ(formatToolSize(bytes), QString::fromLatin1(text)) << bytes;
    }

    TEST(ToolTexts, StuckBackgroundHandback)
    {
        QString const bare
            = stuckBackgroundHandbackText(QStringLiteral("job-1"), QStringLiteral("/tmp/j.log"), QString());
        EXPECT_EQ(bare,
            QStringLiteral(
                "The command is still running and was moved to background job job-1 (the process was NOT "
                "killed) because a steering message arrived, which follows next.\nLog: /tmp/j.log\nYou will be "
                "notified when the job finishes; check progress with bash_job."));
        EXPECT_EQ(
            stuckBackgroundHandbackText(QStringLiteral("job-1"), QStringLiteral("/tmp/j.log"), QStringLiteral("a\nb")),
            bare + QStringLiteral("\n\nPartial output so far:\na\nb"));
    }

} // namespace
} // namespace tessarin::agent_harness
