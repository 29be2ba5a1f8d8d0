#include "app/core/versioning/preview.h"

#include "app/core/versioning/file_types.h"
#include "app/core/versioning/hashing.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace tessarin::versioning {

namespace {

    std::optional<QString> textFor(QByteArray const& bytes, QString const& ext)
    {
        static QStringList const wordEntries { QStringLiteral("word/document.xml"), QStringLiteral("word/comments.xml"),
            QStringLiteral("word/footnotes.xml"), QStringLiteral("word/endnotes.xml") };
        static QStringList const sheetEntries { QStringLiteral("xl/sharedStrings.xml"),
            QStringLiteral("xl/worksheets/sheet1.xml") };
        static QStringList const contentEntry { QStringLiteral("content.xml") };

        if (ext == QLatin1String("txt") || ext == QLatin1String("md") || ext == QLatin1String("markdown")
            || ext == QLatin1String("csv"))
            return decodeText(bytes);
        if (ext == QLatin1String("rtf"))
            return stripRtf(decodeText(bytes).value_or(QString()));
        if (ext == QLatin1String("docx"))
            return zipXmlText(bytes, wordEntries);
        if (ext == QLatin1String("xlsx"))
            return zipXmlText(bytes, sheetEntries);
        if (ext == QLatin1String("pptx") || ext == QLatin1String("odp"))
            return zipXmlText(bytes, {}, QStringLiteral(".xml"));
        if (ext == QLatin1String("odt") || ext == QLatin1String("ods"))
            return zipXmlText(bytes, contentEntry);
        if (ext == QLatin1String("pdf"))
            return pdfBestEffortText(bytes);
        return std::nullopt;
    }

    bool isImageExtension(QString const& ext)
    {
        static QStringList const images { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
            QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp") };
        return images.contains(ext);
    }

} // namespace

VersionPreview extractPreview(QByteArray const& bytes, QString const& name)
{
    try {
        if (isExcludedFromVersioning(name))
            return VersionPreview::empty();
        QString const ext = extOf(name);
        if (isImageExtension(ext))
            return VersionPreview::image();
        auto text = textFor(bytes, ext);
        if (!text || text->trimmed().isEmpty())
            return VersionPreview::empty();
        QString const normalised = normalisePreviewText(*text);
        if (normalised.size() <= maxPreviewUnits)
            return { PreviewKind::text, normalised, false };
        return { PreviewKind::text, normalised.left(maxPreviewUnits), true };
    } catch (...) {
        return VersionPreview::empty();
    }
}

QCoro::Task<VersionPreview> extractVersionPreview(QString name, QByteArray bytes)
{
    if (!worksInBackground(bytes.size()))
        co_return extractPreview(bytes, name);
    auto job1 = [name = std::move(name), bytes = std::move(bytes)] { return extractPreview(bytes, name); };
    co_return co_await QtConcurrent::run(std::move(job1));
}

} // namespace tessarin::versioning
