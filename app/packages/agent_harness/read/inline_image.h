#pragma once

// Images prepared for a model provider: PNG, JPEG, GIF, WebP and BMP content (detected from
// the bytes), at most 2000 pixels per side and a base64 text below 4,718,592 characters,
// upright after their EXIF orientation, with a header that maps coordinates back to the
// original after a resize. Also the file endings that mark a video.

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>

namespace tessarin::agent_harness {

enum class ImageFormat { png, jpg, gif, webp, bmp };

inline constexpr int maxInlineImageSide = 2000;
inline constexpr qint64 maxInlineImageBase64 = 4718592;
// The most memory one decoded image may take, checked from its declared size first.
inline constexpr int maxImageDecodeMegabytes = 256;

struct InlineImageResult {
    QString mimeType;
    QString data; // base64
    int originalWidth = 0;
    int originalHeight = 0;
    bool resized = false;
    int width = 0;
    int height = 0;
    std::optional<QString> convertedFrom;
};

std::optional<ImageFormat> detectImageFormat(QByteArray const& bytes);
QString mimeTypeForImageFormat(ImageFormat format);
qint64 base64Length(qint64 bytes);
// The longer side at 2000 and the other in proportion (a square counts as wider).
std::pair<int, int> clampToMaxDimension(int width, int height);

// Pure work on the given bytes; callers run it off the event loop.
std::expected<InlineImageResult, QString> processImage(QByteArray const& bytes, ImageFormat format);
QString imageNoteHeader(QString const& path, InlineImageResult const& result);

bool hasVideoExtension(QString const& path);

} // namespace tessarin::agent_harness
