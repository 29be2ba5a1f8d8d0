#include "app/core/versioning/preview.h"

#include <QRegularExpression>
#include <memory>
#include <zip.h>

namespace tessarin::versioning {

namespace {

    struct ArchiveCloser {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };
    struct EntryCloser {
        void operator()(zip_file_t* file) const { zip_fclose(file); }
    };

    // Reads at most `limit` bytes of one entry; none when the entry holds more (a bomb or
    // simply too large) or cannot be read.
    std::optional<QByteArray> readEntry(zip_t* archive, zip_uint64_t index, qint64 limit)
    {
        std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
        if (!file)
            return std::nullopt;
        QByteArray out;
        char buffer[64 * 1024];
        for (;;) {
            zip_int64_t const got = zip_fread(file.get(), buffer, sizeof buffer);
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
            if (out.size() + got > limit)
                return std::nullopt;
            out.append(buffer, static_cast<qsizetype>(got));
        }
        return out;
    }

    QString textElementsOf(QString const& xml)
    {
        // A start tag named t with any prefix (not tab, tbl, tc, txBody ...), up to the nearest
        // end tag of a t element.
        static QRegularExpression const textElement(
            QStringLiteral("<(?:[^\\s<>/:!?]+:)?t(?:\\s[^>]*)?(?<!/)>(.*?)</(?:[^\\s<>/:]+:)?t\\s*>"),
            QRegularExpression::DotMatchesEverythingOption);
        QStringList parts;
        auto matches = textElement.globalMatch(xml);
        while (matches.hasNext()) {
            QString const content = unescapeXml(matches.next().captured(1));
            if (!content.trimmed().isEmpty())
                parts << content;
        }
        return parts.join(QLatin1Char(' '));
    }

    QString plainTextOf(QString const& xml)
    {
        static QRegularExpression const tag(QStringLiteral("<[^>]*>"));
        static QRegularExpression const space(QStringLiteral("\\s+"));
        QString out = xml;
        out.replace(tag, QStringLiteral(" "));
        out = unescapeXml(out);
        out.replace(space, QStringLiteral(" "));
        return out;
    }

} // namespace

std::optional<QString> zipXmlText(QByteArray const& bytes, QStringList const& entries, QString const& matchSuffix)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source
        = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    QString out;
    qint64 budget = maxInflatedTotalBytes;
    zip_int64_t const count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count && budget > 0; ++i) {
        char const* rawName = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!rawName)
            continue;
        QString const name = QString::fromUtf8(rawName);
        if (name.endsWith(QLatin1Char('/')))
            continue;
        bool const wanted
            = entries.isEmpty() ? (!matchSuffix.isEmpty() && name.endsWith(matchSuffix)) : entries.contains(name);
        if (!wanted)
            continue;
        auto data = readEntry(archive.get(), static_cast<zip_uint64_t>(i), std::min(budget, maxInflatedEntryBytes));
        if (!data)
            continue;
        budget -= data->size();
        QString const xml = QString::fromUtf8(*data);
        QString text = textElementsOf(xml);
        if (text.trimmed().isEmpty())
            text = plainTextOf(xml);
        out += text;
        out += QLatin1Char('\n');
    }
    out = out.trimmed();
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace tessarin::versioning
