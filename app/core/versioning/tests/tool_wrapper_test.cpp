#include "app/core/versioning/hashing.h"
#include "app/core/versioning/tool_wrapper.h"
#include "versioning_test_support.h"

#include "app/platform/files/regular_file.h"

#include <sys/stat.h>

using namespace tessarin::versioning;
using namespace tessarin::versioning::testing;
namespace harness = tessarin::agent_harness;

namespace {

// What a fake tool does to the file system when it runs.
using Effect = std::function<void(Json const& args)>;

AgentToolPtr makeTool(QString name, Effect effect = {}, bool throws = false)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = name;
    tool->description = QStringLiteral("does ") + name;
    tool->parameters = Json { { "type", "object" } };
    tool->tier = ApprovalTier::write;
    tool->label = name.toUpper();
    tool->execute = [effect, throws](
                        Json args, harness::CancelTokenPtr, std::optional<ToolProgress>) -> QCoro::Task<ToolOutcome> {
        if (effect)
            effect(args);
        if (throws)
            co_return std::unexpected(harness::ToolFailure::other(QStringLiteral("tool failed")));
        co_return ToolExecutionResult::text(QStringLiteral("done"));
    };
    return tool;
}

QString textOf(ToolExecutionResult const& result)
{
    QStringList parts;
    for (auto const& block : result.content)
        if (auto const* text = std::get_if<harness::TextContent>(&block))
            parts << text->text.toString();
    return parts.join(QLatin1Char('|'));
}

} // namespace

class ToolWrapperTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_root = path(QStringLiteral("w"));
        QDir().mkpath(m_root);
    }

    std::vector<AgentToolPtr> wrap(std::vector<AgentToolPtr> tools, QStringList attachments = {})
    {
        VersioningContext context;
        context.attachmentPaths = attachments;
        context.capture = [this](bool before, QString tool) -> QCoro::Task<void> {
            m_captures << (before ? QStringLiteral("before:") : QStringLiteral("after:")) + tool;
            co_return;
        };
        context.messageId = [this] { return m_messageId; };
        context.sessionId = [this] { return m_sessionId; };
        context.store = m_store;
        context.workspaceRoot = m_root;
        return wrapWithVersioning(tools, std::move(context));
    }

    ToolOutcome callOutcome(AgentToolPtr const& tool, Json args)
    {
        return wait(tool->execute(std::move(args), std::make_shared<harness::CancelToken>(), std::nullopt));
    }

    ToolExecutionResult call(AgentToolPtr const& tool, Json args)
    {
        auto outcome = callOutcome(tool, std::move(args));
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(ToolExecutionResult {});
    }

    std::vector<DocumentVersion> versionsOf(QString const& file)
    {
        auto document = wait(store().findDocumentByPath(file, std::nullopt));
        if (!document)
            return {};
        return wait(store().versionsFor(document->id));
    }

    QString m_root;
    QStringList m_captures;
    std::optional<QString> m_messageId = QStringLiteral("m1");
    std::optional<QString> m_sessionId = QStringLiteral("s1");
};

TEST_F(ToolWrapperTest, UnversionedToolsPassThrough)
{
    auto read = makeTool(QStringLiteral("read"));
    auto search = makeTool(QStringLiteral("search"));
    auto write = makeTool(QStringLiteral("write"));
    auto wrapped = wrap({ read, write, search });
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_EQ(wrapped[0], read);
    EXPECT_EQ(wrapped[2], search);
    EXPECT_NE(wrapped[1], write);
    EXPECT_EQ(wrapped[1]->name, write->name);
    EXPECT_EQ(wrapped[1]->description, write->description);
    EXPECT_EQ(wrapped[1]->parameters, write->parameters);
    EXPECT_EQ(wrapped[1]->tier, ApprovalTier::write);
    EXPECT_EQ(wrapped[1]->label, write->label);
}

TEST_F(ToolWrapperTest, WriteRecordsBeforeAndAfter)
{
    QString const file = m_root + QStringLiteral("/notes/a.md");
    writeFile(file, "old");
    auto tool = wrap({ makeTool(QStringLiteral("write"), [file](Json const&) { writeFile(file, "new"); }) })[0];
    EXPECT_EQ(textOf(call(tool,
                  { { "path", "notes/a.md" }, { "file", (m_root + QStringLiteral("/notes/a.md")).toStdString() } })),
        QStringLiteral("done"));
    auto versions = versionsOf(file);
    ASSERT_EQ(versions.size(), 2u) << "one file named twice is recorded once";
    EXPECT_EQ(versions[1].summary, QStringLiteral("Before write"));
    EXPECT_EQ(versions[1].author, QStringLiteral("system"));
    EXPECT_EQ(versions[0].summary, QStringLiteral("write \u00B7 agent"));
    EXPECT_EQ(versions[0].changeKind, QStringLiteral("modified"));
    EXPECT_EQ(versions[0].messageId, QStringLiteral("m1"));

    // Outside the root nothing is read or recorded.
    writeFile(path(QStringLiteral("x.md")), "outside");
    call(wrap({ makeTool(QStringLiteral("write"),
             [this](Json const&) { writeFile(path(QStringLiteral("x.md")), "changed"); }) })[0],
        { { "path", "../x.md" } });
    EXPECT_TRUE(versionsOf(path(QStringLiteral("x.md"))).empty());
}

TEST_F(ToolWrapperTest, AttachmentPathsAreVersionedAsWritten)
{
    QString const attached = path(QStringLiteral("attached"));
    QString const file = attached + QStringLiteral("/sub/./b.txt");
    writeFile(file, "one");
    auto tool = wrap({ makeTool(QStringLiteral("edit"), [file](Json const&) { writeFile(file, "two"); }) },
        { QStringLiteral(" ") + attached + QStringLiteral("/ ") })[0];
    call(tool, { { "file", file.toStdString() } });
    EXPECT_EQ(versionsOf(file).size(), 2u);
}

TEST_F(ToolWrapperTest, ResolvingPaths)
{
    struct Case {
        char const* root;
        char const* value;
        std::optional<QString> expected;
    };
    Case const cases[] = {
        { "/w", "notes/a.md", QStringLiteral("/w/notes/a.md") },
        { "/w/", "a.md", QStringLiteral("/w/a.md") },
        { "/w", "../x.md", std::nullopt },
        { "/w", "/w", QStringLiteral("/w") },
        { "/w", "/wx/a.md", std::nullopt },
        { "/w", "sub/../../w/a.md", QStringLiteral("/w/sub/../../w/a.md") },
        { "C:/w", "C:\\w\\a.docx", QStringLiteral("C:/w/a.docx") },
        { "C:/w", "D:\\w\\a.docx", std::nullopt },
        { "/w", "  ", std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(resolveInWorkspace(QString::fromUtf8(c.root), QString::fromUtf8(c.value)), c.expected) << c.value;
    EXPECT_EQ(resolveVersionedPath(QStringLiteral("/w"), QStringLiteral("/att/x.txt"), { QStringLiteral("/att") }),
        QStringLiteral("/att/x.txt"));
    EXPECT_EQ(resolveVersionedPath(QStringLiteral("/w"), QStringLiteral("/attic/x.txt"), { QStringLiteral("/att") }),
        std::nullopt);
    EXPECT_EQ(
        resolveVersionedPath(QStringLiteral("/w"), QStringLiteral("/x"), { QStringLiteral("   ") }), std::nullopt);
}

TEST_F(ToolWrapperTest, DryRuns)
{
    m_sessionId = std::nullopt; // no compaction between the runs
    QString const file = m_root + QStringLiteral("/d.txt");
    writeFile(file, "v1");
    auto effect = [file](Json const&) { writeFile(file, "changed by run"); };
    auto tool = wrap({ makeTool(QStringLiteral("write"), effect) })[0];
    call(tool, { { "path", "d.txt" }, { "dryRun", true } });
    auto versions = versionsOf(file);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].summary, QStringLiteral("Before write"));

    writeFile(file, "v2");
    call(tool, { { "path", "d.txt" }, { "dryRun", "true" } });
    versions = versionsOf(file);
    ASSERT_EQ(versions.size(), 3u) << "a string \"true\" is a real run";
    EXPECT_EQ(versions[0].sha256, sha256OfBytes("changed by run"));
}

TEST_F(ToolWrapperTest, CreationsDeletionsAndFailures)
{
    QString const created = m_root + QStringLiteral("/new.txt");
    call(wrap({ makeTool(QStringLiteral("write"), [created](Json const&) { writeFile(created, "fresh"); }) })[0],
        { { "path", "new.txt" } });
    auto versions = versionsOf(created);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].changeKind, QStringLiteral("created"));

    call(wrap({ makeTool(QStringLiteral("bash"), [created](Json const&) { QFile::remove(created); }) })[0],
        { { "file", "new.txt" } });
    versions = versionsOf(created);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].changeKind, QStringLiteral("deleted"));
    EXPECT_EQ(versions[0].summary, QStringLiteral("Deleted by bash"));
    EXPECT_EQ(m_captures, (QStringList { QStringLiteral("before:bash"), QStringLiteral("after:bash") }));

    QString const failing = m_root + QStringLiteral("/f.txt");
    writeFile(failing, "before failure");
    auto thrower = wrap({ makeTool(
        QStringLiteral("edit"), [failing](Json const&) { writeFile(failing, "half written"); }, true) })[0];
    auto failed = callOutcome(thrower, { { "file", "f.txt" } });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().text(), QStringLiteral("tool failed"));
    versions = versionsOf(failing);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].summary, QStringLiteral("Before edit"));
}

TEST_F(ToolWrapperTest, UnreadableFileIsNotRecordedAsDeleted)
{
    // The path still exists after the run but cannot be read as a file: that is no deletion.
    QString const file = m_root + QStringLiteral("/turned.txt");
    writeFile(file, "content");
    auto tool = wrap({ makeTool(QStringLiteral("write"), [file](Json const&) {
        QFile::remove(file);
        QDir().mkpath(file);
    }) })[0];
    call(tool, { { "path", "turned.txt" } });
    auto versions = versionsOf(file);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].summary, QStringLiteral("Before write"));
}

TEST_F(ToolWrapperTest, SpecialFilesNeitherHangNorExhaustMemory)
{
    QString const fifo = m_root + QStringLiteral("/pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(readFileForVersion(fifo).status, VersionFileRead::Status::notRegular);
    EXPECT_EQ(readFileForVersion(QStringLiteral("/dev/zero")).status, VersionFileRead::Status::notRegular);
    EXPECT_EQ(readFileForVersion(m_root + QStringLiteral("/absent.txt")).status, VersionFileRead::Status::missing);
    EXPECT_FALSE(readVersionFileBytes(m_root));
    EXPECT_FALSE(versionFileSize(m_root));
    call(wrap({ makeTool(QStringLiteral("write")) })[0], { { "path", "pipe.txt" } });
    EXPECT_TRUE(versionsOf(fifo).empty());

    QString const small = m_root + QStringLiteral("/small.txt");
    writeFile(small, "12345");
    EXPECT_EQ(readFileForVersion(small, 4).status, VersionFileRead::Status::tooLarge);
    EXPECT_EQ(readFileForVersion(small, 5).bytes, QByteArray("12345"));
}

TEST_F(ToolWrapperTest, AFileRewrittenWhileItIsReadIsRecordedWhole)
{
    // Another program rewrites the file while the wrapper reads it after the tool: what is
    // recorded is the whole new content, never the start of one version and the rest of another.
    QString const file = m_root + QStringLiteral("/draft.txt");
    writeFile(file, QByteArray(200'000, 'a'));
    bool toolRan = false;
    auto tool = wrap({ makeTool(QStringLiteral("write"), [&](Json const&) {
        writeFile(file, QByteArray(200'000, 'b'));
        toolRan = true;
    }) })[0];
    tessarin::files::ScopedReadHook hook([&](QString const& at, int attempt) {
        if (at == file && toolRan && attempt == 0)
            writeFile(file, QByteArray(100'000, 'c'));
    });
    call(tool, { { "path", "draft.txt" } });
    auto versions = versionsOf(file);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].summary, QStringLiteral("Before write"));
    EXPECT_EQ(versions[0].sha256, sha256OfBytes(QByteArray(100'000, 'c')));
    EXPECT_EQ(versions[0].sizeBytes, 100'000);
}

TEST_F(ToolWrapperTest, AFileThatKeepsChangingIsNotRecorded)
{
    QString const file = m_root + QStringLiteral("/growing.txt");
    writeFile(file, "start\n");
    bool toolRan = false;
    auto tool = wrap({ makeTool(QStringLiteral("write"), [&](Json const&) {
        writeFile(file, "written by the tool\n");
        toolRan = true;
    }) })[0];
    tessarin::files::ScopedReadHook hook([&](QString const& at, int) {
        if (at != file || !toolRan)
            return;
        QFile append(file);
        ASSERT_TRUE(append.open(QIODevice::Append));
        append.write("more\n");
    });
    EXPECT_EQ(readFileForVersion(file).status, VersionFileRead::Status::ok) << "the tool has not run yet";
    call(tool, { { "path", "growing.txt" } });
    auto versions = versionsOf(file);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].summary, QStringLiteral("Before write"));
    auto const read = readFileForVersion(file);
    EXPECT_EQ(read.status, VersionFileRead::Status::changing);
    EXPECT_EQ(read.problem, QStringLiteral("kept changing while it was read"));
}

TEST_F(ToolWrapperTest, FilesOverTheLimit)
{
    QString const huge = m_root + QStringLiteral("/huge.pdf");
    writeFile(huge, {});
    ASSERT_TRUE(QFile::resize(huge, 150ll * 1024 * 1024)); // sparse: nothing is written
    call(wrap({ makeTool(
             QStringLiteral("write"), [huge](Json const&) { QFile::resize(huge, 151ll * 1024 * 1024); }) })[0],
        { { "file", "huge.pdf" } });
    EXPECT_TRUE(versionsOf(huge).empty());

    QString const shrinking = m_root + QStringLiteral("/shrink.pdf");
    writeFile(shrinking, {});
    ASSERT_TRUE(QFile::resize(shrinking, maxVersionedFileBytes + 1));
    call(wrap({ makeTool(
             QStringLiteral("write"), [shrinking](Json const&) { writeFile(shrinking, "%PDF small"); }) })[0],
        { { "file", "shrink.pdf" } });
    auto versions = versionsOf(shrinking);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].changeKind, QStringLiteral("created"));
}

TEST_F(ToolWrapperTest, ThirdSingleDocxEditGetsTheHint)
{
    QString const file = m_root + QStringLiteral("/r.docx");
    int n = 0;
    auto tool = wrap({ makeTool(
        QStringLiteral("docx_edit"), [file, &n](Json const&) { writeFile(file, QByteArray::number(++n)); }) })[0];
    Json const args { { "file", "r.docx" } };
    QString const hint = docxBatchHintFor(file);
    EXPECT_TRUE(
        hint.startsWith(QStringLiteral("Hint: this is edit #3 to ") + file + QStringLiteral(" in this response.")));
    EXPECT_EQ(textOf(call(tool, args)), QStringLiteral("done"));
    EXPECT_EQ(textOf(call(tool, { { "file", "r.docx" }, { "entries", Json::array({ 1 }) } })), QStringLiteral("done"))
        << "batched edits do not count";
    EXPECT_EQ(textOf(call(tool, args)), QStringLiteral("done"));
    auto third = call(tool, args);
    EXPECT_EQ(textOf(third), QStringLiteral("done|") + hint);
    EXPECT_FALSE(third.isError);
    EXPECT_EQ(textOf(call(tool, args)), QStringLiteral("done"));

    m_messageId = QStringLiteral("m2");
    call(tool, args);
    call(tool, args);
    EXPECT_EQ(textOf(call(tool, args)), QStringLiteral("done|") + hint) << "another message counts from one again";

    m_messageId = std::nullopt;
    call(tool, { { "file", "r.docx" }, { "entries", Json::array() } });
    call(tool, args);
    EXPECT_EQ(textOf(call(tool, args)), QStringLiteral("done|") + hint) << "an empty entries list counts";
}

TEST_F(ToolWrapperTest, SplitCapturesWithoutCommittingItsFolder)
{
    QDir().mkpath(m_root + QStringLiteral("/parts"));
    call(wrap({ makeTool(QStringLiteral("pdf_split")) })[0], { { "outDir", "parts" }, { "file", "in.pdf" } });
    EXPECT_EQ(m_captures, (QStringList { QStringLiteral("before:pdf_split"), QStringLiteral("after:pdf_split") }));
    EXPECT_TRUE(allVersions().empty());

    m_captures.clear();
    call(wrap({ makeTool(QStringLiteral("bash")) })[0], { { "dryRun", true } });
    EXPECT_EQ(m_captures.size(), 2) << "captures run for dry runs too";
}

TEST_F(ToolWrapperTest, MessageVersionsAreCompactedAfterTheCall)
{
    QString const file = m_root + QStringLiteral("/c.txt");
    writeFile(file, "0");
    int n = 0;
    auto tool = wrap(
        { makeTool(QStringLiteral("edit"), [file, &n](Json const&) { writeFile(file, QByteArray::number(++n)); }) })[0];
    for (int i = 0; i < 4; ++i)
        call(tool, { { "file", "c.txt" } });
    auto versions = versionsOf(file);
    ASSERT_EQ(versions.size(), 2u) << "the message keeps its first and last versions of the file";
    EXPECT_EQ(versions[0].sha256, sha256OfBytes("4"));
    EXPECT_EQ(versions[1].sha256, sha256OfBytes("0"));
}

// Compaction runs only when both ids are given, and looks the versions up by the ids exactly
// as they were recorded with them.
TEST_F(ToolWrapperTest, CompactionNeedsBothIdsAndUsesThemAsRecorded)
{
    struct Case {
        std::optional<QString> message;
        std::optional<QString> session;
        std::size_t versionsLeft;
    };
    Case const cases[] = {
        { QStringLiteral(" m1 "), QStringLiteral(" s1 "), 2 },
        { QStringLiteral("m1"), QStringLiteral("  "), 5 },
        { std::nullopt, QStringLiteral("s1"), 5 },
    };
    int index = 0;
    for (auto const& c : cases) {
        m_messageId = c.message;
        m_sessionId = c.session;
        QString const file = m_root + QStringLiteral("/k%1.txt").arg(index++);
        writeFile(file, "0");
        int n = 0;
        auto tool = wrap({ makeTool(
            QStringLiteral("edit"), [file, &n](Json const&) { writeFile(file, QByteArray::number(++n)); }) })[0];
        for (int i = 0; i < 4; ++i)
            call(tool, { { "file", file.toStdString() } });
        EXPECT_EQ(versionsOf(file).size(), c.versionsLeft)
            << c.message.value_or(QStringLiteral("<none>")).toStdString() << "/"
            << c.session.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST_F(ToolWrapperTest, TrackBytes)
{
    wait(trackBytes(store(), "frames", path(QStringLiteral("v.mp4")), QStringLiteral("v.mp4"), QStringLiteral("Saved"),
        QStringLiteral("editor"), std::nullopt));
    EXPECT_TRUE(allVersions().empty());
    wait(trackBytes(store(), "text", path(QStringLiteral("t.txt")), QStringLiteral("t.txt"),
        QStringLiteral("Text edit"), QStringLiteral("text_editor"), QStringLiteral("u1")));
    auto versions = allVersions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].author, QStringLiteral("user"));
    EXPECT_EQ(versions[0].summary, QStringLiteral("Text edit"));
    EXPECT_EQ(wait(store().documentById(versions[0].documentId))->userId, QStringLiteral("u1"));
}
