#pragma once

// The attached images of a user message as image blocks: each image is loaded once per path
// for the application's run, shrunk on a worker so that no side exceeds 2048 pixels, and
// re-encoded (PNG with transparency, else JPEG at quality 85).

#include "app/features/agent/model/file_attachment.h"
#include "app/packages/agent_harness/conversation.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tessarin::agent::prompt {

struct ModelImage {
    QByteArray bytes;
    QString mime; // "image/png" or "image/jpeg"
};

// The longest side an image keeps for the model.
inline constexpr int modelImageMaxSide = 2048;
// Images that declare more pixels than this are refused before decoding.
inline constexpr qint64 modelImageMaxPixels = 100'000'000;
// Entries of the per-path cache; the least recently used goes first.
inline constexpr qsizetype payloadCacheLimit = 64;

// Runs on a worker: decodes, shrinks and re-encodes; none when the bytes are empty, cannot
// be decoded, or declare an image too large to decode safely.
std::optional<ModelImage> downscaleForModel(QByteArray const& bytes, int maxSide = modelImageMaxSide);

// The load of one path, shared by every caller until the entry leaves the cache. Call on
// the UI thread only.
QFuture<std::optional<ModelImage>> loadImagePath(QString const& path);
// The cache keys, oldest first ("path|2048").
QStringList payloadCacheKeys();

QCoro::Task<std::vector<agent_harness::ImageContent>> imageContentsForAttachments(
    std::vector<model::AgentFileAttachment> attachments);
QCoro::Task<agent_harness::UserMessage> buildAgentUserMessage(
    QString text, std::vector<model::AgentFileAttachment> attachments);

} // namespace tessarin::agent::prompt
