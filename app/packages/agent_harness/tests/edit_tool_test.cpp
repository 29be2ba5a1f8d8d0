#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/file_tools/edit_tool.h"
#include "app/packages/agent_harness/file_tools/path_lock.h"
#include "app/packages/agent_harness/file_tools/read_tool.h"
#include "app/packages/agent_harness/file_tools/tool_set.h"
#include "app/packages/agent_harness/hashline/format.h"
#include "app/packages/agent_harness/hashline/patcher.h"

#include "app/packages/agent_harness/tests/fixture_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace tessarin::agent_harness {
namespace {

    QString const example = QStringLiteral(
        "Example: edit(path: \"file.txt\", oldText: \"exact text\", newText: \"replacement\") OR edit(patch: "
        "\"[file.txt#A1B2]\\nSWAP 3.=5:\\n+new line\") -- send ONE mode, never both.");

    class EditToolTest : public ::testing::Test {
    protected:
        QTemporaryDir dir;
        ExecutionEnvPtr env = std::make_shared<LocalExecutionEnv>(
            std::make_shared<LocalFileSystem>(dir.path(), ProtectedPaths {}), std::make_shared<LocalShell>());
        FileToolSet tools = fileToolSet(env);

        void put(QString const& name, QByteArray const& bytes)
        {
            QDir().mkpath(QFileInfo(dir.path() + "/" + name).absolutePath());
            QFile file(dir.path() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QByteArray bytesOf(QString const& name)
        {
            QFile file(dir.path() + "/" + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        }

        static QString textOf(ToolOutcome const& outcome)
        {
            return outcome ? outcome->joinedText() : QStringLiteral("error: ") + outcome.error().text();
        }
        QString run(AgentToolPtr const& tool, Json args, CancelTokenPtr token = {})
        {
            return textOf(QCoro::waitFor(tool->execute(std::move(args), token, std::nullopt)));
        }
        QString edit(Json args) { return run(tools.edit, std::move(args)); }
        QString patch(QString const& text) { return edit({ { "patch", text.toStdString() } }); }
        // The tag of a hashline read of the file (optionally a line window).
        QString readTag(QString const& path)
        {
            QString const view = run(tools.read, { { "path", path.toStdString() }, { "hashline", true } });
            static QRegularExpression const header(QStringLiteral("^\\[[^\\]]*#([0-9A-F]{4})\\]"));
            return header.match(view).captured(1);
        }
    };

    TEST(EditModeResolution, PlansAndNotes)
    {
        using O = std::optional<QString>;
        O const none;
        QString const validPatch = QStringLiteral("[a.txt#ABCD]\nSWAP 1.=1:\n+x");
        auto kind = [](EditModePlan const& plan) -> QString {
            if (auto const* reject = std::get_if<EditReject>(&plan))
                return QStringLiteral("reject: ") + reject->message;
            if (auto const* exact = std::get_if<EditRunExactMatch>(&plan))
                return QStringLiteral("exact") + (exact->note ? u' ' + *exact->note : QString());
            auto const& run = std::get<EditRunPatch>(plan);
            return QStringLiteral("patch") + (run.note ? u' ' + *run.note : QString());
        };
        QString const bothPatch = QStringLiteral(
            " Note: the call carried BOTH edit modes; the harness applied the hashline patch and IGNORED the other "
            "mode's arguments (oldText/newText or patch). Send exactly one mode per call.");
        QString const bothExact
            = QStringLiteral(" Note: the call carried BOTH edit modes; the harness applied the exact-match replace and "
                             "IGNORED the other "
                             "mode's arguments (oldText/newText or patch). Send exactly one mode per call.");
        QString const missing
            = QStringLiteral("reject: Missing arguments: provide either patch (hashline mode) or path "
                             "+ oldText + newText (exact-match mode). ")
            + example;
        struct {
            O path, oldText, newText, patch;
            QString want;
        } const cases[] = {
            { "a.txt", none, none, none, missing },
            { none, none, none, "   \n", missing },
            { "a.txt", "x", none, none, missing },
            { "", "x", "y", none, missing },
            { "a.txt", "", "y", none, missing },
            { "a.txt", "x", "", none, "exact" },
            { "a.txt", "x", "y", "  ", "exact" },
            { "a.txt", "x", "y", "garbage", "exact" + bothExact },
            { none, none, none, validPatch, "patch" },
            { "a.txt", none, none, validPatch, "patch" },
            { none, "", none, validPatch, "patch" + bothPatch },
            { "a.txt", "x", "y", validPatch, "patch" + bothPatch },
            { "a.txt", "x", none, "garbage",
                "reject: The patch input is not a valid hashline patch ("
                    + std::get<EditReject>(resolveEditMode(none, "x", none, "garbage"))
                          .message.section(u'(', 1)
                          .section(u')', 0, 0)
                    + "), and the exact-match arguments are incomplete. " + example },
        };
        for (auto const& c : cases)
            EXPECT_EQ(kind(resolveEditMode(c.path, c.oldText, c.newText, c.patch)), c.want) << c.want.toStdString();
        // The reason comes from the patch parser.
        auto const reason = parsePatch(QStringLiteral("garbage"), QStringLiteral("a.txt")).error;
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(kind(resolveEditMode(none, "x", none, "garbage")).contains("(" + reason + ")"));
        // A path alone in hashline mode serves as the section header.
        EXPECT_EQ(kind(resolveEditMode("a.txt", none, none, "SWAP 1.=1:\n+x")), "patch");
    }

    TEST(EditModeResolution, CountsOccurrencesWithoutOverlaps)
    {
        EXPECT_EQ(countOccurrences("aaaa", "aa"), 2);
        EXPECT_EQ(countOccurrences("aaa", "aa"), 1);
        EXPECT_EQ(countOccurrences("abcabc", "d"), 0);
        EXPECT_EQ(countOccurrences("abc", ""), 0);
    }

    TEST_F(EditToolTest, WriteCreatesFoldersAndCountsBytes)
    {
        EXPECT_EQ(run(tools.write, { { "path", "deep/er/n.txt" }, { "content", "h\u00e9llo" } }),
            "Successfully wrote 6 bytes to deep/er/n.txt");
        EXPECT_EQ(bytesOf("deep/er/n.txt"), "h\xc3\xa9llo");
        EXPECT_EQ(run(tools.write, { { "path", "deep/er/n.txt" }, { "content", "" } }),
            "Successfully wrote 0 bytes to deep/er/n.txt");
        put("folder/x", "");
        EXPECT_TRUE(run(tools.write, { { "path", "folder" }, { "content", "x" } }).startsWith("error: FileError("));
        CancelTokenSource source;
        source.cancel(QStringLiteral("stop"));
        EXPECT_EQ(run(tools.write, { { "path", "c.txt" }, { "content", "x" } }, source.token()),
            "error: CancelledException: stop");
        EXPECT_EQ(bytesOf("c.txt"), "<missing>");
    }

    TEST_F(EditToolTest, ExactMatchEdits)
    {
        put("a.txt", "aaaa\nxyz\n");
        EXPECT_EQ(edit({ { "path", "a.txt" }, { "oldText", "aa" }, { "newText", "b" } }),
            "error: oldText occurs 2 times in a.txt and is ambiguous. Include more surrounding context so it matches "
            "exactly once.");
        EXPECT_EQ(edit({ { "path", "a.txt" }, { "oldText", "nope" }, { "newText", "b" } }),
            "error: No exact match found in a.txt. oldText must match the file contents byte-for-byte (check "
            "whitespace and newlines with read).");
        EXPECT_EQ(edit({ { "path", "a.txt" }, { "oldText", "xyz\n" }, { "newText", "" } }),
            "Edited a.txt: replaced 4 bytes with 0 bytes.");
        EXPECT_EQ(bytesOf("a.txt"), "aaaa\n");
        EXPECT_EQ(edit({ { "path", "a.txt" }, { "oldText", "aaaa" }, { "newText", "$1 \u00e9" } }),
            "Edited a.txt: replaced 4 bytes with 5 bytes.");
        EXPECT_EQ(bytesOf("a.txt"), "$1 \xc3\xa9\n");
        EXPECT_EQ(edit({ { "path", "none.txt" }, { "oldText", "a" }, { "newText", "b" } }),
            "error: FileError(notFound, " + dir.path() + "/none.txt): No such file or directory");
        EXPECT_EQ(edit({ { "path", "a.txt" } }),
            "error: Missing arguments: provide either patch (hashline mode) or "
            "path + oldText + newText (exact-match mode). "
                + example);

        // Both modes: the exact-match replace runs and the note follows as its own block.
        auto both = QCoro::waitFor(tools.edit->execute(
            { { "path", "a.txt" }, { "oldText", "$1" }, { "newText", "x" }, { "patch", "garbage" } }, {},
            std::nullopt));
        ASSERT_TRUE(both);
        ASSERT_EQ(both->content.size(), 2u);
        EXPECT_TRUE(std::get<TextContent>(both->content[1])
                        .text.toString()
                        .startsWith("\nNote: the call carried BOTH edit modes; "
                                    "the harness applied the exact-match replace"));
    }

    TEST_F(EditToolTest, PatchAppliesAndAnswersWithTheNextTag)
    {
        put("greet.py", "def greet(name):\n    print(name)\n    return None\ngreet(\"world\")\n");
        QString const tag = readTag("greet.py");
        QString const answer = patch("[greet.py#" + tag + "]\nSWAP 2.=2:\n+    print(\"hi\", name)\nINS.POST 4:\n+x");
        EXPECT_EQ(
            bytesOf("greet.py"), "def greet(name):\n    print(\"hi\", name)\n    return None\ngreet(\"world\")\nx\n");
        QString const next = computeFileHash(QString::fromUtf8(bytesOf("greet.py")));
        EXPECT_EQ(answer, "Updated greet.py\n[greet.py#" + next + "]\nFirst change at line 2.");
        // The returned tag serves the next edit without a read; the BOTH note rides along.
        auto chained = QCoro::waitFor(tools.edit->execute(
            { { "patch", ("[greet.py#" + next + "]\nDEL 5").toStdString() }, { "oldText", "" } }, {}, std::nullopt));
        ASSERT_TRUE(chained) << chained.error().text().toStdString();
        ASSERT_EQ(chained->content.size(), 2u);
        EXPECT_TRUE(
            std::get<TextContent>(chained->content[1])
                .text.toString()
                .startsWith("\nNote: the call carried BOTH edit modes; the harness applied the hashline patch"));
        EXPECT_EQ(
            bytesOf("greet.py"), "def greet(name):\n    print(\"hi\", name)\n    return None\ngreet(\"world\")\n");

        // A section without tag, and a file that is not there.
        EXPECT_EQ(patch("[greet.py]\nDEL 1"),
            "error: Bad state: Missing hashline snapshot tag for greet.py; use "
            "`[greet.py#tag]` from your latest hashline read output. To create a new "
            "file, use the write tool.");
        EXPECT_EQ(patch("[gone.py#ABCD]\nDEL 1"),
            "error: Bad state: File not found: gone.py. Use the write tool to create new files.");
        // A line past the end was never displayed either.
        QString const now = readTag("greet.py");
        EXPECT_EQ(patch("[greet.py#" + now + "]\nDEL 9"),
            "error: Bad state: This edit anchors to lines 9 of greet.py that [greet.py#" + now
                + "] never displayed (it showed a partial range or a truncated prefix). Re-read those lines first with "
                  "`read` (use offset/limit for the range) to mint a fresh tag, then re-issue the edit.");
        // Language failures come through as format failures.
        EXPECT_EQ(patch("[greet.py#" + now + "]\nDEL 1:"),
            "error: HashlineFormatException: line 1: `DEL N.=M` has no colon and no body. Remove the colon and body "
            "rows.");
    }

    TEST_F(EditToolTest, StaleTagsAreRefusedWithContextAndRemembered)
    {
        QByteArray ten;
        for (int i = 1; i <= 10; ++i)
            ten += "line" + QByteArray::number(i) + "\n";
        ten.chop(1);
        put("ten.txt", ten);
        QString const old = readTag("ten.txt");
        put("ten.txt", ten + "\nline11");
        QString const current = computeFileHash(QString::fromUtf8(ten + "\nline11"));
        QString const context = " 1:line1\n*2:line2\n 3:line3\n 4:line4\n...\n 7:line7\n 8:line8\n*9:line9\n "
                                "10:line10\n 11:line11";
        EXPECT_EQ(patch("[ten.txt#" + old + "]\nDEL 2\nSWAP 9.=9:\n+nine"),
            "error: Edit rejected for ten.txt: file changed between read and edit.\nSection is bound to #" + old
                + ", but the current file hashes to #" + current
                + ". If a prior edit in this session modified this file, copy the [path#newhash] header from that "
                  "edit's response; otherwise re-read the file with `read` (hashline mode) to refresh the tag before "
                  "retrying.\n\n"
                + context);
        // The current content was remembered: a retry with its tag passes.
        EXPECT_TRUE(patch("[ten.txt#" + current + "]\nDEL 2").startsWith("Updated ten.txt\n"));

        // A tag never seen for this path.
        QString const foreign = old == "0000" ? "0001" : "0000";
        QString const afterDelete = computeFileHash(QString::fromUtf8(bytesOf("ten.txt")));
        EXPECT_TRUE(patch("[ten.txt#" + foreign + "]\nDEL 1")
                        .startsWith("error: Edit rejected for ten.txt: hash #" + foreign
                            + " is not from this session.\nThe current file hashes to #" + afterDelete
                            + ". Re-read the file with `read` (hashline mode)"));

        // Head and tail insertions do not depend on content: applied with a warning.
        EXPECT_EQ(patch("[ten.txt#" + foreign + "]\nINS.HEAD:\n+top\nINS.TAIL:\n+end").section(u'\n', 2),
            "First change at line 1.\n\nWarnings:\nApplied the `INS.HEAD:`/`INS.TAIL:` edit despite a stale snapshot "
            "tag (file changed since your read) \u2014 head/tail position is content-independent. Re-read if the drift "
            "was unexpected.");
        EXPECT_TRUE(bytesOf("ten.txt").startsWith("top\nline1\nline3"));
        EXPECT_TRUE(bytesOf("ten.txt").endsWith("line11\nend"));
    }

    TEST_F(EditToolTest, UnseenAnchorsArePreviewedOnce)
    {
        QByteArray text;
        for (int i = 1; i <= 100; ++i)
            text += "row" + QByteArray::number(i) + "\n";
        put("big.txt", text);
        QString const tag = readTag("big.txt:1-5");
        QString const refused = patch("[big.txt#" + tag + "]\nSWAP 7.=8:\n+x\nDEL 2");
        EXPECT_EQ(refused,
            "error: Bad state: This edit anchors to lines 7-8 of big.txt that [big.txt#" + tag
                + "] never displayed (it showed a partial range or a truncated prefix). Actual file content at those "
                  "lines:\n  7:row7\n  8:row8\nVerify the content matches what you intend to touch, then re-issue the "
                  "edit with the same [path#tag] header \u2014 a straight retry now succeeds without a re-read. If the "
                  "content does NOT match, fix your line numbers.");
        EXPECT_EQ(bytesOf("big.txt"), text);
        EXPECT_TRUE(patch("[big.txt#" + tag + "]\nSWAP 7.=8:\n+x\nDEL 2").startsWith("Updated big.txt\n"));

        // More than 40 unseen lines: a truncated preview, and the retry fails again.
        QString const again = readTag("big.txt:1-2");
        QString const wide = "[big.txt#" + again + "]\nDEL 10.=60";
        QString const first = patch(wide);
        EXPECT_TRUE(first.startsWith("error: Bad state: This edit anchors to lines 10-60 of big.txt that [big.txt#"
            + again
            + "] never displayed (it showed a partial range or a truncated prefix). Preview of the actual file content "
              "at the first 40 unseen line(s):\n  10:row12\n"))
            << first.toStdString();
        EXPECT_TRUE(first.endsWith("  49:row51\nThe range exceeds the inline preview cap \u2014 re-read the remainder "
                                   "with `read` (offset/limit) before re-issuing the edit."));
        EXPECT_EQ(patch(wide), first);
    }

    TEST_F(EditToolTest, MarkAndLineEndingsAreKept)
    {
        put("crlf.txt",
            "\xEF\xBB\xBF"
            "a\r\nb\r\nc\r\n");
        QString const tag = readTag("crlf.txt");
        EXPECT_TRUE(patch("[crlf.txt#" + tag + "]\nSWAP 2.=2:\n+B\n+B2").startsWith("Updated"));
        EXPECT_EQ(bytesOf("crlf.txt"),
            "\xEF\xBB\xBF"
            "a\r\nB\r\nB2\r\nc\r\n");

        put("mixed.txt", "a\nb\r\nc");
        QString const mixed = readTag("mixed.txt");
        EXPECT_TRUE(patch("[mixed.txt#" + mixed + "]\nINS.TAIL:\n+d").startsWith("Updated"));
        EXPECT_EQ(bytesOf("mixed.txt"), "a\nb\nc\nd");
    }

    TEST_F(EditToolTest, MissingFileIsFoundByNameAndTag)
    {
        put("src/util.py", "x = 1\n");
        QString const tag = readTag("src/util.py");
        QString const answer = patch("[util.py#" + tag + "]\nSWAP 1.=1:\n+x = 2");
        QString const absolute = dir.path() + "/src/util.py";
        EXPECT_EQ(bytesOf("src/util.py"), "x = 2\n");
        EXPECT_EQ(answer,
            "Updated " + absolute + "\n[" + absolute + "#" + computeFileHash("x = 2\n")
                + "]\nFirst change at line 1.\n\nWarnings:\nPath \"util.py\" does not exist; matched its filename and "
                  "snapshot tag #"
                + tag + " to " + absolute + " (read earlier this session). Anchor future edits on [" + absolute
                + "#TAG].");
        // Two remembered files of that name with that tag: no guess.
        put("a/same.txt", "s\n");
        put("b/same.txt", "s\n");
        QString const same = readTag("a/same.txt");
        readTag("b/same.txt");
        EXPECT_EQ(patch("[same.txt#" + same + "]\nDEL 1"),
            "error: Bad state: File not found: same.txt. Use the write tool to create new files.");
    }

    TEST_F(EditToolTest, NoChangeAndSeveralSections)
    {
        put("a.txt", "one\ntwo\n");
        put("b.txt", "uno\ndos\n");
        QString const a = readTag("a.txt");
        QString const b = readTag("b.txt");
        QString const noChange = noChangeDiagnostic(QStringLiteral("a.txt"));
        EXPECT_EQ(patch("[a.txt#" + a + "]\nSWAP 1.=1:\n+one"), noChange);
        // The same section beside another fails the whole patch before any write.
        EXPECT_EQ(patch("[b.txt#" + b + "]\nSWAP 1.=1:\n+UNO\n[a.txt#" + a + "]\nSWAP 1.=1:\n+one"),
            "error: Bad state: " + noChange);
        EXPECT_EQ(bytesOf("b.txt"), "uno\ndos\n");
        // Two spellings of one file.
        EXPECT_EQ(patch("[a.txt#" + a + "]\nDEL 1\n[./a.txt#" + a + "]\nDEL 2"),
            "error: Bad state: Multiple hashline sections resolve to the same file (a.txt and ./a.txt). Merge their "
            "ops "
            "under one header before applying.");
        EXPECT_EQ(bytesOf("a.txt"), "one\ntwo\n");

        QString const both = patch("[a.txt#" + a + "]\nSWAP 1.=1:\n+ONE\n[b.txt#" + b + "]\nSWAP 2.=2:\n+DOS");
        EXPECT_EQ(both,
            "Updated a.txt\n[a.txt#" + computeFileHash("ONE\ntwo\n")
                + "]\nFirst change at line 1.\n\nUpdated b.txt\n[b.txt#" + computeFileHash("uno\nDOS\n")
                + "]\nFirst change at line 2.");
    }

    TEST_F(EditToolTest, FailedWriteInTheMiddleNamesWrittenAndUnwritten)
    {
        put("1.txt", "a\n");
        put("2.txt", "a\n");
        put("3.txt", "a\n");
        QString const tag = readTag("1.txt");
        readTag("2.txt");
        readTag("3.txt");
        QString const target = dir.path() + "/2.txt";
        LocalFileSystem::ScopedWriteFault fault([&](QString const& path) { return path != target; });
        QString const failed = patch("[1.txt#" + tag + "]\nSWAP 1.=1:\n+b\n[2.txt#" + tag + "]\nSWAP 1.=1:\n+b\n[3.txt#"
            + tag + "]\nSWAP 1.=1:\n+b");
        EXPECT_EQ(failed,
            "error: Bad state: Failed to write 2.txt: Bad state: FileError(permissionDenied, " + target
                + "): Input/output error Sections already written: 1.txt. Sections not written: 3.txt.");
        EXPECT_EQ(bytesOf("1.txt"), "b\n");
        EXPECT_EQ(bytesOf("2.txt"), "a\n");
        EXPECT_EQ(bytesOf("3.txt"), "a\n");
    }

    TEST_F(EditToolTest, ReadAndEditOfOneEnvironmentShareTheStore)
    {
        auto const read = readFileTool(env);
        auto const editTool = editFileTool(env);
        EXPECT_EQ(toolSetSnapshots(env), tools.snapshots);
        put("s.txt", "1\n2\n3\n");
        QString const view = run(read, { { "path", "s.txt:1-1" }, { "hashline", true } });
        QString const tag = view.mid(7, 4);
        // Line 3 was not shown by that read: the edit tool knows it from the shared store.
        EXPECT_TRUE(run(editTool, { { "patch", ("[s.txt#" + tag + "]\nDEL 3").toStdString() } })
                        .startsWith("error: Bad state: This edit anchors to lines 3 of s.txt"));
        auto const otherEnv = std::make_shared<LocalExecutionEnv>(
            std::make_shared<LocalFileSystem>(dir.path(), ProtectedPaths {}), std::make_shared<LocalShell>());
        EXPECT_NE(toolSetSnapshots(otherEnv), tools.snapshots);
    }

    TEST(EditDescription, TeachesOnlyPatchesThatParse)
    {
        QString const text = editDescription();
        EXPECT_TRUE(text.startsWith("Edit a file in one of two modes.\n\n## Exact-match mode"));
        for (char const* tag : { "headers", "ops", "body-rows", "rules", "example", "anti-patterns", "critical" }) {
            EXPECT_TRUE(text.contains(QStringLiteral("\n<%1>\n").arg(tag))) << tag;
            EXPECT_TRUE(text.contains(QStringLiteral("\n</%1>").arg(tag))) << tag;
        }
        static QRegularExpression const fence(
            QStringLiteral("```\\n(.*?)\\n```"), QRegularExpression::DotMatchesEverythingOption);
        int patches = 0;
        for (auto it = fence.globalMatch(text); it.hasNext(); ++patches) {
            QString const body = it.next().captured(1);
            auto parsed = HashlinePatch::parse(body);
            ASSERT_TRUE(parsed) << body.toStdString();
            for (auto const& section : parsed->sections) {
                auto const& edits = section.parse();
                ASSERT_TRUE(edits) << body.toStdString() << edits.error().text().toStdString();
                EXPECT_TRUE(edits->warnings.isEmpty()) << body.toStdString();
            }
        }
        EXPECT_EQ(patches, 5);
    }

    TEST(PathLockKeys, Normalisation)
    {
        EXPECT_EQ(normalizeLockKey("/w/./sub/../a.txt"), "/w/a.txt");
        EXPECT_EQ(normalizeLockKey("C:\\w\\A.txt"), "/C:/w/A.txt");
        EXPECT_EQ(normalizeLockKey("/../../x//y/"), "/x/y");
        EXPECT_EQ(normalizeLockKey(""), "/");
        auto const env = std::make_shared<LocalExecutionEnv>(
            std::make_shared<LocalFileSystem>("/w", ProtectedPaths {}), std::make_shared<LocalShell>());
        EXPECT_EQ(canonicalLockKey(*env, "a.txt"), canonicalLockKey(*env, "./sub/../a.txt"));
    }

    // An action that records its start and end, and waits a few event-loop turns between.
    LockedAction step(std::vector<QString>* log, QString name, int turns = 3, bool fail = false)
    {
        return [log, name, turns, fail]() -> QCoro::Task<ToolOutcome> {
            log->push_back(name + "<");
            for (int i = 0; i < turns; ++i)
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            log->push_back(name + ">");
            if (fail)
                co_return std::unexpected(ToolFailure::other("failed"));
            co_return ToolExecutionResult::text(name);
        };
    }

    TEST(PathLock, OrdersOneKeyAndLeavesOthersFree)
    {
        PathMutationLock lock;
        std::vector<QString> log;
        auto a1 = lock.run("/a", step(&log, "a1", 5, true));
        auto a2 = lock.run("/a", step(&log, "a2"));
        auto b = lock.run("/b", step(&log, "b", 1));
        EXPECT_TRUE(log.empty()) << "nothing runs before a later turn of the event loop";
        EXPECT_EQ(lock.heldKeys(), 2);
        ASSERT_TRUE(testing::waitUntil([&] { return log.size() == 6; }));
        std::vector<QString> const want { "a1<", "b<", "b>", "a1>", "a2<", "a2>" };
        EXPECT_EQ(log, want);
        EXPECT_FALSE(QCoro::waitFor(a1));
        EXPECT_TRUE(QCoro::waitFor(a2));
        EXPECT_EQ(lock.heldKeys(), 0);
    }

    TEST(PathLock, OverlappingSetsInOppositeOrdersDoNotDeadlock)
    {
        PathMutationLock lock;
        std::vector<QString> log;
        auto first = lock.runAll({ "/w/b", "/w/a", "/w/b" }, step(&log, "1"));
        auto second = lock.runAll({ "/w/a", "/w/b" }, step(&log, "2"));
        // The third takes /w/b while the first still waits for /w/a's turn to finish.
        auto third = lock.runAll({ "/w/b" }, step(&log, "3"));
        ASSERT_TRUE(testing::waitUntil([&] { return log.size() == 6; }));
        std::vector<QString> const want { "3<", "3>", "1<", "1>", "2<", "2>" };
        EXPECT_EQ(log, want);
        EXPECT_TRUE(QCoro::waitFor(first) && QCoro::waitFor(second) && QCoro::waitFor(third));
        EXPECT_EQ(lock.heldKeys(), 0);
    }

    TEST_F(EditToolTest, WritesToOneFileCompleteInOrder)
    {
        std::vector<QCoro::Task<ToolOutcome>> calls;
        for (int i = 0; i < 20; ++i)
            calls.push_back(tools.write->execute(
                { { "path", i % 2 ? "./one.txt" : "one.txt" }, { "content", std::to_string(i) } }, {}, std::nullopt));
        for (auto& call : calls)
            EXPECT_TRUE(QCoro::waitFor(call));
        EXPECT_EQ(bytesOf("one.txt"), "19");
    }

} // namespace
} // namespace tessarin::agent_harness
