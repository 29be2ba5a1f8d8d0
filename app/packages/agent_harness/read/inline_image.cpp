#include "app/packages/agent_harness/read/inline_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>

namespace tessarin::agent_harness {

namespace {

    constexpr int jpegQualities[] = { 80, 85, 70, 55, 40 };

    QString undecodable() { return QStringLiteral("Could not decode image"); }

    std::expected<QImage, QString> decodeImageOrThrow(QByteArray const& bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        // Upright pixels: the EXIF orientation is applied while decoding.
        reader.setAutoTransform(true);
        reader.setAllocationLimit(maxImageDecodeMegabytes);
        QSize const declared = reader.size();
        if (declared.isValid()
            && qint64(declared.width()) * declared.height() * 4 > qint64(maxImageDecodeMegabytes) * 1024 * 1024)
            return std::unexpected(QStringLiteral("Could not decode image: its %1x%2 pixels exceed the %3 MB decoding "
                                                  "limit")
                                       .arg(declared.width())
                                       .arg(declared.height())
                                       .arg(maxImageDecodeMegabytes));
        QImage image = reader.read();
        if (image.isNull())
            return std::unexpected(undecodable());
        return image;
    }

    QByteArray encode(QImage const& image, char const* format, int quality = -1)
    {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (quality >= 0)
            writer.setQuality(quality);
        if (!writer.write(image))
            return {};
        return out;
    }

    std::optional<InlineImageResult> fitImageAtSize(
        QImage const& image, QSize original, QSize target, std::optional<QString> const& sourceType)
    {
        QImage const sized
            = target == original ? image : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        auto result = [&](QByteArray const& bytes, QString mime) {
            return InlineImageResult { std::move(mime), QString::fromLatin1(bytes.toBase64()), original.width(),
                original.height(), true, target.width(), target.height(), sourceType };
        };
        QByteArray const png = encode(sized, "png");
        if (!png.isEmpty() && base64Length(png.size()) < maxInlineImageBase64)
            return result(png, QStringLiteral("image/png"));
        // JPEG has no alpha: flatten onto white first so transparent areas do not turn black.
        QImage flat(sized.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        {
            QImage const source = sized.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < flat.height(); ++y) {
                auto const* from = reinterpret_cast<QRgb const*>(source.constScanLine(y));
                auto* to = reinterpret_cast<QRgb*>(flat.scanLine(y));
                for (int x = 0; x < flat.width(); ++x) {
                    QRgb const p = from[x];
                    int const a = qAlpha(p);
                    to[x] = qRgb(qRed(p) + 255 - a, qGreen(p) + 255 - a, qBlue(p) + 255 - a);
                }
            }
        }
        for (int quality : jpegQualities) {
            QByteArray const jpeg = encode(flat, "jpeg", quality);
            if (!jpeg.isEmpty() && base64Length(jpeg.size()) < maxInlineImageBase64)
                return result(jpeg, QStringLiteral("image/jpeg"));
        }
        return std::nullopt;
    }

    std::expected<InlineImageResult, QString> resizeInlineImage(
        QByteArray const& bytes, ImageFormat format, std::optional<QString> const& sourceType)
    {
        auto decoded = decodeImageOrThrow(bytes);
        if (!decoded)
            return std::unexpected(decoded.error());
        QImage const& image = *decoded;
        int const width = image.width();
        int const height = image.height();
        if (width <= maxInlineImageSide && height <= maxInlineImageSide
            && base64Length(bytes.size()) < maxInlineImageBase64)
            return InlineImageResult { mimeTypeForImageFormat(format), QString::fromLatin1(bytes.toBase64()), width,
                height, false, width, height, sourceType };
        auto [targetWidth, targetHeight] = clampToMaxDimension(width, height);
        QSize const original(width, height);
        while (true) {
            if (auto fitted = fitImageAtSize(image, original, QSize(targetWidth, targetHeight), sourceType))
                return *fitted;
            if (targetWidth == 1 && targetHeight == 1)
                break;
            // Each step keeps three quarters of both sides; a side of 1 stays 1.
            int const nextWidth = std::max(1, targetWidth * 3 / 4);
            int const nextHeight = std::max(1, targetHeight * 3 / 4);
            if (nextWidth == targetWidth && nextHeight == targetHeight)
                break;
            targetWidth = nextWidth;
            targetHeight = nextHeight;
        }
        return std::unexpected(QStringLiteral("Could not resize image below the inline image size limit"));
    }

} // namespace

std::optional<ImageFormat> detectImageFormat(QByteArray const& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QByteArray const format = QImageReader::imageFormat(&buffer);
    if (format == "png")
        return ImageFormat::png;
    if (format == "jpeg" || format == "jpg")
        return ImageFormat::jpg;
    if (format == "gif")
        return ImageFormat::gif;
    if (format == "webp")
        return ImageFormat::webp;
    if (format == "bmp")
        return ImageFormat::bmp;
    return std::nullopt;
}

QString mimeTypeForImageFormat(ImageFormat format)
{
    switch (format) {
    case ImageFormat::png:
        return QStringLiteral("image/png");
    case ImageFormat::jpg:
        return QStringLiteral("image/jpeg");
    case ImageFormat::gif:
        return QStringLiteral("image/gif");
    case ImageFormat::webp:
        return QStringLiteral("image/webp");
    case ImageFormat::bmp:
        break;
    }
    return QStringLiteral("image/bmp");
}

qint64 base64Length(qint64 bytes) { return 4 * ((bytes + 2) / 3); }

std::pair<int, int> clampToMaxDimension(int width, int height)
{
    if (width <= maxInlineImageSide && height <= maxInlineImageSide)
        return { width, height };
    if (width >= height)
        return { maxInlineImageSide, int(std::lround(double(height) * maxInlineImageSide / width)) };
    return { int(std::lround(double(width) * maxInlineImageSide / height)), maxInlineImageSide };
}

std::expected<InlineImageResult, QString> processImage(QByteArray const& bytes, ImageFormat format)
{
    if (format != ImageFormat::bmp)
        return resizeInlineImage(bytes, format, std::nullopt);
    auto decoded = decodeImageOrThrow(bytes);
    if (!decoded)
        return std::unexpected(decoded.error());
    QByteArray const png = encode(*decoded, "png");
    if (png.isEmpty())
        return std::unexpected(undecodable());
    return resizeInlineImage(png, ImageFormat::png, QStringLiteral("image/bmp"));
}

QString imageNoteHeader(QString const& path, InlineImageResult const& result)
{
    QString header = QStringLiteral("[Image: %1, %2x%3").arg(path).arg(result.originalWidth).arg(result.originalHeight);
    if (result.resized)
        header += QStringLiteral(", resized to %1x%2").arg(result.width).arg(result.height);
    header += u']';
    if (result.convertedFrom && *result.convertedFrom != result.mimeType)
        header += QStringLiteral("\n[Image converted from %1 to %2.]").arg(*result.convertedFrom, result.mimeType);
    if (result.resized) {
        double const factor = result.width > 0 ? double(result.originalWidth) / result.width : 0.0;
        header += QStringLiteral("\n[Image: original %1x%2, displayed at %3x%4. Multiply coordinates by %5 to map to "
                                 "original image.]")
                      .arg(result.originalWidth)
                      .arg(result.originalHeight)
                      .arg(result.width)
                      .arg(result.height)
                      .arg(QString::number(factor, 'f', 2));
    }
    return header;
}

bool hasVideoExtension(QString const& path)
{
    static char const* const endings[]
        = { ".mp4", ".mov", ".mkv", ".webm", ".avi", ".m4v", ".mpg", ".mpeg", ".wmv", ".flv", ".3gp" };
    QString const lower = path.toLower();
    for (char const* ending : endings)
        if (lower.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

} // namespace tessarin::agent_harness
