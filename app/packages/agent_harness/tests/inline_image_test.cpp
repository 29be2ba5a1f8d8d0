#include "app/packages/agent_harness/read/inline_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    QByteArray encoded(QImage const& image, char const* format, int quality = -1,
        QImageIOHandler::Transformations transform = QImageIOHandler::TransformationNone)
    {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (quality >= 0)
            writer.setQuality(quality);
        writer.setTransformation(transform);
        writer.write(image);
        return out;
    }

    QImage filled(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        return image;
    }

    // Noise does not compress, so its PNG is large.
    QImage noise(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        auto* random = QRandomGenerator::global();
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = random->generate() | 0xff000000u;
        }
        return image;
    }

    TEST(InlineImage, DetectionAndSizes)
    {
        EXPECT_EQ(detectImageFormat(encoded(filled(4, 4), "png")), ImageFormat::png);
        EXPECT_EQ(detectImageFormat(encoded(filled(4, 4), "jpeg")), ImageFormat::jpg);
        EXPECT_EQ(detectImageFormat(encoded(filled(4, 4), "bmp")), ImageFormat::bmp);
        EXPECT_EQ(detectImageFormat(encoded(filled(4, 4), "tiff")), std::nullopt);
        EXPECT_EQ(detectImageFormat("plain text"), std::nullopt);
        EXPECT_EQ(detectImageFormat({}), std::nullopt);
        EXPECT_EQ(clampToMaxDimension(3000, 1000), std::make_pair(2000, 667));
        EXPECT_EQ(clampToMaxDimension(1000, 3000), std::make_pair(667, 2000));
        EXPECT_EQ(clampToMaxDimension(3000, 3000), std::make_pair(2000, 2000));
        EXPECT_EQ(clampToMaxDimension(800, 600), std::make_pair(800, 600));
        EXPECT_EQ(base64Length(4), 8);
        EXPECT_TRUE(hasVideoExtension("clip.MP4"));
        EXPECT_FALSE(hasVideoExtension("clip.mp4.txt"));
    }

    TEST(InlineImage, ResizesLargeImagesAndSaysHow)
    {
        auto result = processImage(encoded(filled(4000, 3000), "png"), ImageFormat::png);
        ASSERT_TRUE(result) << result.error().toStdString();
        EXPECT_EQ(result->mimeType, "image/png");
        EXPECT_EQ(imageNoteHeader("a.png", *result),
            "[Image: a.png, 4000x3000, resized to 2000x1500]\n[Image: original 4000x3000, displayed at 2000x1500. "
            "Multiply coordinates by 2.00 to map to original image.]");
        auto small = processImage(encoded(filled(100, 80), "png"), ImageFormat::png);
        EXPECT_FALSE(small->resized);
        EXPECT_EQ(imageNoteHeader("s.png", *small), "[Image: s.png, 100x80]");
    }

    TEST(InlineImage, BmpIsConvertedAndOrientationApplied)
    {
        auto bmp = processImage(encoded(filled(100, 100), "bmp"), ImageFormat::bmp);
        ASSERT_TRUE(bmp);
        EXPECT_EQ(
            imageNoteHeader("a.bmp", *bmp), "[Image: a.bmp, 100x100]\n[Image converted from image/bmp to image/png.]");
        QByteArray const rotated = encoded(filled(400, 300), "jpeg", 90, QImageIOHandler::TransformationRotate90);
        auto upright = processImage(rotated, ImageFormat::jpg);
        ASSERT_TRUE(upright);
        EXPECT_EQ(upright->originalWidth, 300);
        EXPECT_EQ(upright->originalHeight, 400);
    }

    TEST(InlineImage, LargeBytesFallBackToJpeg)
    {
        QByteArray const png = encoded(noise(1900, 1900), "png");
        ASSERT_GE(base64Length(png.size()), maxInlineImageBase64);
        auto result = processImage(png, ImageFormat::png);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->mimeType, "image/jpeg");
        EXPECT_TRUE(result->resized);
        EXPECT_EQ(result->width, 1900);
        EXPECT_LT(result->data.size(), maxInlineImageBase64);
    }

    TEST(InlineImage, RefusesHugeDeclaredDimensions)
    {
        // A valid PNG header claiming 30000x30000 pixels, with nothing behind it.
        QByteArray png = encoded(filled(1, 1), "png");
        auto put = [&](int at, quint32 value) {
            for (int i = 0; i < 4; ++i)
                png[at + i] = char((value >> (24 - 8 * i)) & 0xff);
        };
        put(16, 30000);
        put(20, 30000);
        // The header's checksum (CRC-32 over the chunk type and data) must still match.
        quint32 crc = 0xffffffffu;
        for (int i = 12; i < 29; ++i) {
            crc ^= quint8(png[i]);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        put(29, crc ^ 0xffffffffu);
        auto result = processImage(png, ImageFormat::png);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().contains("30000x30000")) << result.error().toStdString();
        EXPECT_EQ(processImage("garbage", ImageFormat::png).error(), "Could not decode image");
    }

} // namespace
} // namespace tessarin::agent_harness
