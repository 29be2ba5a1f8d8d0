#include "app/features/agent/prompt/drop_intake.h"

#include "app/platform/async/wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::agent::prompt;
using tessarin::agent::model::AgentAttachmentKind;
using tessarin::async::waitForTask;

namespace {

class DropIntake : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString images = dir.filePath(QStringLiteral("store"));
    IoAgentDropService service { {}, agent::model::IoAgentImageStore(images) };

    QString file(QString const& name, QByteArray const& bytes = "x", qint64 size = -1)
    {
        QString const path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        if (size >= 0)
            out.resize(size);
        return path;
    }

    static AgentDroppedFile at(QString const& path) { return { path, {}, {}, {} }; }

    AgentDropResult drop(std::vector<AgentDroppedFile> items, QStringList existing = {})
    {
        return waitForTask(service.process(std::move(items), std::move(existing)));
    }
};

TEST_F(DropIntake, ProblemTextsPerRefusedItem)
{
    QString const gone = dir.filePath(QStringLiteral("gone.pdf"));
    QString const big = file(QStringLiteral("big.pdf"), "x", 150LL * 1024 * 1024);
    QString const heic = file(QStringLiteral("photo.heic"));
    AgentDropResult const result = drop({
        {},
        { std::nullopt, QByteArray("data"), QStringLiteral("notes.txt"), QStringLiteral("text/plain") },
        at(gone),
        at(big),
        at(heic),
        { std::nullopt, QByteArray("img"), QStringLiteral("shot.HEIF"), QStringLiteral("image/heif") },
        at(QStringLiteral("   ")),
    });
    EXPECT_TRUE(result.attachments.empty());
    EXPECT_EQ(result.problems,
        QStringList({
            QStringLiteral("dropped-file: could not read the dropped file."),
            QStringLiteral("notes.txt: only files with a path can be attached."),
            QStringLiteral("gone.pdf: file no longer exists."),
            QStringLiteral("big.pdf is over 100 MB."),
            QStringLiteral("photo.heic: HEIC is not supported yet. Export as JPEG or PNG."),
            QStringLiteral("shot.HEIF: HEIC is not supported yet. Export as JPEG or PNG."),
            QStringLiteral("dropped-file: could not read the dropped file."),
        }));
}

TEST_F(DropIntake, FileAtTheSizeLimitIsAttachedOnce)
{
    QString const exact = file(QStringLiteral("exact.pdf"), "x", IoAgentDropService::maxFileBytes);
    QString const other = file(QStringLiteral("other.docx"));
    AgentDropResult const result = drop(
        { at(exact), at(dir.path() + QStringLiteral("/./exact.pdf")), at(other) }, { QStringLiteral(" ") + other });
    ASSERT_EQ(result.attachments.size(), 1u);
    auto const& attachment = result.attachments[0];
    EXPECT_EQ(attachment.fileName, QStringLiteral("exact.pdf"));
    EXPECT_EQ(attachment.sizeBytes, IoAgentDropService::maxFileBytes);
    EXPECT_EQ(attachment.mime, QStringLiteral("application/pdf"));
    EXPECT_EQ(attachment.sourcePath, exact);
    EXPECT_TRUE(attachment.id.startsWith(QStringLiteral("file_")));
    EXPECT_TRUE(attachment.id.endsWith(QStringLiteral("_0")));
    EXPECT_EQ(attachment.textContent,
        QStringLiteral("[binary file exact.pdf (104857600 bytes)]\npath: ") + exact
            + QStringLiteral("\nmime: application/pdf"));
    EXPECT_EQ(result.problems,
        QStringList(
            { QStringLiteral("exact.pdf is already attached."), QStringLiteral("other.docx is already attached.") }));
}

TEST_F(DropIntake, FolderWithAFileInsideIt)
{
    QString const inner = file(QStringLiteral("case/evidence/a.txt"), "hello");
    file(QStringLiteral("case/b.md"), "hi");
    file(QStringLiteral("case/.hidden"), "secret");
    QString const folder = dir.filePath(QStringLiteral("case"));
    QString const sibling = file(QStringLiteral("case-notes.txt"));
    AgentDropResult const result = drop({ at(folder), at(inner), at(folder + u'/'), at(sibling) });
    ASSERT_EQ(result.attachments.size(), 2u);
    auto const& attached = result.attachments[0];
    EXPECT_EQ(attached.kind, AgentAttachmentKind::folder);
    EXPECT_EQ(attached.fileName, QStringLiteral("case"));
    EXPECT_EQ(attached.itemCount, 2);
    EXPECT_EQ(attached.sizeBytes, 7);
    EXPECT_EQ(attached.textContent, QStringLiteral("b.md\nevidence/a.txt"));
    // A folder whose name shares a prefix with the dropped one is not inside it.
    EXPECT_EQ(result.attachments[1].fileName, QStringLiteral("case-notes.txt"));
    EXPECT_EQ(result.notes, QStringList({ QStringLiteral("a.txt is inside an attached folder.") }));
    EXPECT_EQ(result.problems, QStringList({ QStringLiteral("case is already attached.") }));
}

TEST_F(DropIntake, EmptyFolderGivesItsNote)
{
    QDir().mkpath(dir.filePath(QStringLiteral("empty")));
    AgentDropResult const result = drop({ at(dir.filePath(QStringLiteral("empty"))) });
    ASSERT_EQ(result.attachments.size(), 1u);
    EXPECT_EQ(result.attachments[0].textContent, QStringLiteral("(empty folder)"));
    EXPECT_EQ(result.notes, QStringList({ QStringLiteral("empty/ is empty.") }));
}

TEST_F(DropIntake, ImagesGoThroughTheStoreAndDeduplicateByStoredCopy)
{
    QString const one = file(QStringLiteral("one.png"), "same picture");
    QString const two = file(QStringLiteral("two.png"), "same picture");
    QString const three = file(QStringLiteral("three.jpg"), "another picture");
    AgentDropResult const result = drop({
        at(one),
        at(two),
        at(three),
        { std::nullopt, QByteArray("pasted"), std::nullopt, QStringLiteral("image/png") },
        { std::nullopt, QByteArray(), QStringLiteral("blank.png"), std::nullopt },
    });
    ASSERT_EQ(result.attachments.size(), 3u);
    for (auto const& attachment : result.attachments)
        EXPECT_TRUE(attachment.sourcePath->startsWith(images + u'/')) << attachment.sourcePath->toStdString();
    EXPECT_EQ(result.attachments[0].fileName, QStringLiteral("one.png"));
    EXPECT_EQ(result.attachments[1].mime, QStringLiteral("image/jpeg"));
    EXPECT_EQ(result.attachments[2].fileName, QStringLiteral("dropped-file"));
    EXPECT_TRUE(result.attachments[2].sourcePath->endsWith(QStringLiteral(".png")));
    EXPECT_EQ(result.problems,
        QStringList({ QStringLiteral("two.png is already attached."),
            QStringLiteral("blank.png: could not read the dropped file.") }));
}

TEST(ImageStore, RefusesWhatItCannotKeep)
{
    QTemporaryDir dir;
    agent::model::IoAgentImageStore const store(dir.filePath(QStringLiteral("images")));
    EXPECT_EQ(store.storeBytes({}, QStringLiteral("a.png"), {}).error(), QStringLiteral("Image is empty."));
    EXPECT_EQ(store.storeBytes("x", QStringLiteral("a.heic"), {}).error(),
        QStringLiteral("HEIC images are not supported yet. Export as JPEG or PNG."));
    EXPECT_EQ(store.storeFile(QStringLiteral("a.png"), {}, QStringLiteral("  ")).error(),
        QStringLiteral("Image path is empty."));
    EXPECT_EQ(store.storeFile(QStringLiteral("a.png"), {}, dir.filePath(QStringLiteral("none.png"))).error(),
        QStringLiteral("Could not read none.png."));
    QFile big(dir.filePath(QStringLiteral("big.png")));
    big.open(QIODevice::WriteOnly);
    big.resize(agent::model::IoAgentImageStore::maxImageBytes + 1);
    big.close();
    EXPECT_EQ(store.storeFile(QStringLiteral("big.png"), {}, big.fileName()).error(),
        QStringLiteral("big.png is over 100 MB."));

    auto const stored = store.storeBytes("webp bytes", QStringLiteral(" "), QStringLiteral("image/webp"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fileName, QStringLiteral("image"));
    EXPECT_EQ(stored->mime, QStringLiteral("image/webp"));
    EXPECT_TRUE(stored->path.endsWith(QStringLiteral(".webp")));
}

TEST(FolderManifest, ListsWithinItsLimits)
{
    using agent::model::buildFolderManifest;
    auto const dup = buildFolderManifest({ { QStringLiteral("./a.txt"), 3 }, { QStringLiteral("a.txt"), -1 } }, false);
    EXPECT_EQ(dup.text, QStringLiteral("a.txt\na.txt"));
    EXPECT_EQ(dup.fileCount, 2);
    EXPECT_EQ(dup.totalBytes, 3);

    auto const tooLong = buildFolderManifest({ { QString(40000, u'x'), 1 } }, false);
    EXPECT_EQ(tooLong.text, QStringLiteral("(manifest too large to list)\n(+ 1 more files not listed)"));
    EXPECT_TRUE(tooLong.truncated);

    std::vector<std::pair<QString, std::int64_t>> many;
    for (int i = 0; i < 2500; ++i)
        many.emplace_back(QStringLiteral("f%1").arg(i, 4, 10, QChar(u'0')), 1);
    auto const uncapped = buildFolderManifest(many, false);
    EXPECT_TRUE(uncapped.text.endsWith(QStringLiteral("f1999\n(+ 500 more files not listed)")));
    auto const capped = buildFolderManifest(many, true);
    EXPECT_TRUE(capped.text.endsWith(QStringLiteral("(+ 2,500 or more files not listed)")));
    auto const cappedAll = buildFolderManifest({ { QStringLiteral("a"), 1 } }, true);
    EXPECT_EQ(cappedAll.text, QStringLiteral("a\n(+ more files may exist; scan cap reached)"));
}

} // namespace
