#include "app/features/agent/prompt/image_payload.h"

#include "app/features/agent/model/io_agent_image_store.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <list>
#include <utility>

namespace tessarin::agent::prompt {

namespace {

    Q_LOGGING_CATEGORY(payloadLog, "agent")

    // Allocation limit of one decode, in megabytes.
    constexpr int decodeAllocationLimitMb = 256;

    using Load = QFuture<std::optional<ModelImage>>;

    // Insertion-ordered: a hit moves its entry to the back, the front is evicted first.
    std::list<std::pair<QString, Load>>& payloadCache()
    {
        static std::list<std::pair<QString, Load>> cache;
        return cache;
    }

    Load readyLoad(std::optional<ModelImage> image = std::nullopt)
    {
        return QtFuture::makeReadyFuture(std::move(image));
    }

    // Made outside any coroutine: g++ 12 destroys the captures of a lambda made inside a
    // coroutine body twice.
    Load downscaleInBackground(QByteArray const& bytes)
    {
        return QtConcurrent::run([bytes] { return downscaleForModel(bytes); });
    }

    Load readAndDownscale(QString const& path)
    {
        QFileInfo const info(path);
        if (!info.exists())
            return readyLoad();
        QString error;
        QByteArray bytes;
        if (!info.isFile()) {
            error = QStringLiteral("not a regular file");
        } else if (info.size() > model::IoAgentImageStore::maxImageBytes) {
            error = QStringLiteral("file is over the size limit");
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                error = file.errorString();
            else
                bytes = file.read(model::IoAgentImageStore::maxImageBytes + 1);
        }
        if (error.isEmpty() && bytes.size() > model::IoAgentImageStore::maxImageBytes)
            error = QStringLiteral("file is over the size limit");
        if (!error.isEmpty()) {
            qCDebug(payloadLog).noquote()
                << QStringLiteral("agent image read failed for ") + path + QStringLiteral(": ") + error;
            return readyLoad();
        }
        return downscaleInBackground(bytes);
    }

    QSize scaledSize(QSize size, int maxSide)
    {
        if (std::max(size.width(), size.height()) <= maxSide)
            return size;
        if (size.width() < size.height())
            return { std::max(1, int(std::lround(double(size.width()) * maxSide / size.height()))), maxSide };
        return { maxSide, std::max(1, int(std::lround(double(size.height()) * maxSide / size.width()))) };
    }

    QCoro::Task<std::optional<ModelImage>> awaitLoad(Load load) { co_return co_await load; }

} // namespace

std::optional<ModelImage> downscaleForModel(QByteArray const& bytes, int maxSide)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(decodeAllocationLimitMb);
    QByteArray const format = reader.format();
    // Drawings are not pictures for the model: a vector image is dropped like an unreadable one.
    if (format.isEmpty() || format.startsWith("svg"))
        return std::nullopt;
    QSize const declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > modelImageMaxPixels)
        return std::nullopt;
    QSize const target = declared.isValid() ? scaledSize(declared, maxSide) : QSize();
    // A JPEG decodes straight to the smaller size, so a large photo never sits in memory whole.
    if (format == "jpeg" && target.isValid() && target != declared)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QSize const wanted = scaledSize(image.size(), maxSide);
    if (wanted != image.size())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    bool const alpha = image.hasAlphaChannel();
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    QImageWriter writer(&sink, alpha ? "png" : "jpeg");
    if (!alpha)
        writer.setQuality(85);
    if (!writer.write(image))
        return std::nullopt;
    return ModelImage { out, alpha ? QStringLiteral("image/png") : QStringLiteral("image/jpeg") };
}

QFuture<std::optional<ModelImage>> loadImagePath(QString const& path)
{
    QString const trimmed = path.trimmed();
    QString const key = trimmed + u'|' + QString::number(modelImageMaxSide);
    auto& cache = payloadCache();
    auto const hit = std::find_if(cache.begin(), cache.end(), [&](auto const& entry) { return entry.first == key; });
    if (hit != cache.end()) {
        cache.splice(cache.end(), cache, hit);
        return cache.back().second;
    }
    cache.emplace_back(key, readAndDownscale(trimmed));
    if (qsizetype(cache.size()) > payloadCacheLimit)
        cache.pop_front();
    return cache.back().second;
}

QStringList payloadCacheKeys()
{
    QStringList keys;
    for (auto const& entry : payloadCache())
        keys.push_back(entry.first);
    return keys;
}

QCoro::Task<std::vector<agent_harness::ImageContent>> imageContentsForAttachments(
    std::vector<model::AgentFileAttachment> attachments)
{
    std::vector<agent_harness::ImageContent> out;
    QSet<QString> seen;
    for (auto const& attachment : attachments) {
        if (model::AgentFileAttachment::isHeicFile(attachment.fileName))
            continue;
        bool const image = attachment.mime.value_or(QString()).toLower().startsWith(QStringLiteral("image/"))
            || model::AgentFileAttachment::isImageFile(attachment.fileName);
        if (!image)
            continue;
        QString const path = attachment.sourcePath.value_or(QString()).trimmed();
        if (!path.isEmpty()) {
            if (seen.contains(path))
                continue;
            seen.insert(path);
        }
        Load load;
        if (!path.isEmpty())
            load = loadImagePath(path);
        else if (attachment.bytes && !attachment.bytes->isEmpty())
            load = downscaleInBackground(*attachment.bytes);
        else
            continue;
        std::optional<ModelImage> const loaded = co_await awaitLoad(load);
        if (!loaded) {
            qCDebug(payloadLog).noquote()
                << QStringLiteral("agent image decode failed: ") + (path.isEmpty() ? attachment.fileName : path);
            continue;
        }
        out.push_back({ QString::fromLatin1(loaded->bytes.toBase64()), loaded->mime });
    }
    co_return out;
}

QCoro::Task<agent_harness::UserMessage> buildAgentUserMessage(
    QString text, std::vector<model::AgentFileAttachment> attachments)
{
    std::vector<agent_harness::ImageContent> images = co_await imageContentsForAttachments(std::move(attachments));
    agent_harness::UserMessage message;
    if (images.empty()) {
        message.content = text;
    } else {
        agent_harness::ContentList blocks;
        if (!text.trimmed().isEmpty())
            blocks.push_back(agent_harness::TextContent { agent_harness::SharedText(text) });
        for (auto& image : images)
            blocks.push_back(std::move(image));
        message.content = std::move(blocks);
    }
    message.timestamp = QDateTime::currentDateTime();
    co_return message;
}

} // namespace tessarin::agent::prompt
