#include "app/features/agent/prompt/image_payload.h"

#include "app/platform/async/wait.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::agent::prompt;
using tessarin::agent::model::AgentFileAttachment;
using tessarin::async::waitForTask;

namespace {

QByteArray encode(QSize size, bool alpha, char const* format)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(10, 20, 30, 100) : QColor(200, 100, 50));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The signature and the header chunk of a PNG (its CRC computed here), without pixel data.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    auto bigEndian = [](QByteArray& out, quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((value >> shift) & 0xff);
    };
    QByteArray chunk("IHDR");
    bigEndian(chunk, width);
    bigEndian(chunk, height);
    chunk += QByteArray("\x08\x02\x00\x00\x00", 5);
    quint32 crc = 0xffffffffu;
    for (char byte : chunk) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    bigEndian(out, 13);
    out += chunk;
    bigEndian(out, crc ^ 0xffffffffu);
    return out;
}

QSize decodedSize(QByteArray const& bytes) { return QImage::fromData(bytes).size(); }

AgentFileAttachment imageAttachment(
    QString name, std::optional<QString> path, std::optional<QByteArray> bytes = {}, std::optional<QString> mime = {})
{
    AgentFileAttachment attachment;
    attachment.fileName = std::move(name);
    attachment.sourcePath = std::move(path);
    attachment.bytes = std::move(bytes);
    attachment.mime = std::move(mime);
    return attachment;
}

QString writeFile(QTemporaryDir const& dir, QString const& name, QByteArray const& bytes)
{
    QString const path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(ImagePayload, DownscalesAndChoosesTheFormat)
{
    struct Case {
        QSize size;
        bool alpha;
        char const* format;
        QSize expected;
        char const* mime;
    };
    Case const cases[] = {
        { { 4000, 3000 }, false, "PNG", { 2048, 1536 }, "image/jpeg" },
        { { 1000, 800 }, true, "PNG", { 1000, 800 }, "image/png" },
        { { 3000, 4000 }, false, "JPEG", { 1536, 2048 }, "image/jpeg" },
        { { 2048, 10 }, false, "BMP", { 2048, 10 }, "image/jpeg" },
        { { 2100, 1050 }, true, "PNG", { 2048, 1024 }, "image/png" },
    };
    for (auto const& c : cases) {
        auto const image = downscaleForModel(encode(c.size, c.alpha, c.format));
        ASSERT_TRUE(image) << c.format;
        EXPECT_EQ(image->mime, QLatin1String(c.mime));
        EXPECT_EQ(decodedSize(image->bytes), c.expected) << c.size.width();
    }
}

TEST(ImagePayload, UndecodableAndOversizedImagesAreDropped)
{
    EXPECT_FALSE(downscaleForModel(QByteArray()));
    EXPECT_FALSE(downscaleForModel(QByteArray("not a picture")));
    QByteArray const svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" "
                           "height=\"10\"/></svg>";
    EXPECT_FALSE(downscaleForModel(svg));
    // A PNG that declares 30000 x 30000 pixels: refused before any pixel is decoded.
    EXPECT_FALSE(downscaleForModel(pngDeclaring(30000, 30000)));
    EXPECT_FALSE(downscaleForModel(pngDeclaring(12000, 9000)));
}

TEST(ImagePayload, ChoosesImagesOncePerPathAndSkipsHeic)
{
    QTemporaryDir dir;
    QString const png = writeFile(dir, QStringLiteral("a.png"), encode({ 20, 10 }, false, "PNG"));
    QString const svg = writeFile(dir, QStringLiteral("d.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    QByteArray const memory = encode({ 8, 8 }, true, "PNG");
    std::vector<AgentFileAttachment> const attachments = {
        imageAttachment(QStringLiteral("a.png"), png),
        imageAttachment(QStringLiteral("copy.png"), QStringLiteral(" ") + png + QStringLiteral(" ")),
        imageAttachment(QStringLiteral("photo.HEIC"), png, {}, QStringLiteral("image/heic")),
        imageAttachment(QStringLiteral("notes.txt"), png, {}, QStringLiteral("text/plain")),
        imageAttachment(QStringLiteral("drawing"), svg, {}, QStringLiteral("image/svg+xml")),
        imageAttachment(QStringLiteral("pasted"), std::nullopt, memory, QStringLiteral("IMAGE/png")),
        imageAttachment(QStringLiteral("empty.png"), std::nullopt),
        imageAttachment(QStringLiteral("gone.png"), dir.filePath(QStringLiteral("gone.png"))),
    };
    auto const images = waitForTask(imageContentsForAttachments(attachments));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(decodedSize(QByteArray::fromBase64(images[0].data.toLatin1())), QSize(20, 10));
    EXPECT_EQ(images[1].mimeType, QStringLiteral("image/png"));
}

TEST(ImagePayload, UserMessageCarriesTextThenImages)
{
    QTemporaryDir dir;
    QString const png = writeFile(dir, QStringLiteral("b.png"), encode({ 4, 4 }, false, "PNG"));
    auto const plain = waitForTask(buildAgentUserMessage(QStringLiteral("hi"), {}));
    EXPECT_EQ(std::get<QString>(plain.content), QStringLiteral("hi"));

    auto const withImage
        = waitForTask(buildAgentUserMessage(QStringLiteral("look"), { imageAttachment(QStringLiteral("b.png"), png) }));
    auto const& blocks = std::get<agent_harness::ContentList>(withImage.content);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(std::get<agent_harness::TextContent>(blocks[0]).text.toString(), QStringLiteral("look"));
    EXPECT_TRUE(std::holds_alternative<agent_harness::ImageContent>(blocks[1]));

    auto const onlyImage
        = waitForTask(buildAgentUserMessage(QStringLiteral("  "), { imageAttachment(QStringLiteral("b.png"), png) }));
    EXPECT_EQ(std::get<agent_harness::ContentList>(onlyImage.content).size(), 1u);
}

TEST(ImagePayload, CacheKeepsFirstResultsAndEvictsLeastRecentlyUsed)
{
    QTemporaryDir dir;
    QString const first = writeFile(dir, QStringLiteral("first.png"), encode({ 4, 4 }, false, "PNG"));
    QString const missing = dir.filePath(QStringLiteral("missing.png"));
    ASSERT_TRUE(loadImagePath(first).result().has_value());
    // A file changed after its first load keeps serving the first result.
    writeFile(dir, QStringLiteral("first.png"), "broken now");
    EXPECT_TRUE(loadImagePath(first).result().has_value());

    // A failure is cached too: the file appearing later does not change the answer.
    EXPECT_FALSE(loadImagePath(missing).result().has_value());
    writeFile(dir, QStringLiteral("missing.png"), encode({ 4, 4 }, false, "PNG"));
    EXPECT_FALSE(loadImagePath(missing).result().has_value());

    // Touching the first entry makes it newest; 63 more paths then push out the failure.
    loadImagePath(first).waitForFinished();
    for (int i = 0; i < 63; ++i)
        loadImagePath(dir.filePath(QStringLiteral("none-%1.png").arg(i))).waitForFinished();
    QStringList const keys = payloadCacheKeys();
    EXPECT_EQ(keys.size(), payloadCacheLimit);
    EXPECT_FALSE(keys.contains(missing + QStringLiteral("|2048")));
    EXPECT_TRUE(keys.contains(first + QStringLiteral("|2048")));
    EXPECT_EQ(keys.first(), first + QStringLiteral("|2048"));
    EXPECT_TRUE(loadImagePath(missing).result().has_value());
}

} // namespace
