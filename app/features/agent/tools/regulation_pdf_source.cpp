#include "app/features/agent/tools/regulation_pdf_source.h"

#include <QRegularExpression>

namespace tessarin::agent_tools {

QString absolutePdfUrl(QString const& location)
{
    QString const text = location.trimmed();
    if (text.isEmpty())
        return text;
    QString const lower = text.toLower();
    static QRegularExpression const drivePath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (lower.startsWith(u"http://") || lower.startsWith(u"https://") || lower.startsWith(u"file://")
        || text.startsWith(u'/') || drivePath.match(text).hasMatch())
        return text;
    if (text.section(u'/', 0, 0).contains(u'.'))
        return QStringLiteral("https://") + text;
    return text;
}

RegulationPdfUris resolveRegulationPdfUris(std::optional<QString> const& storedDownloadUrl,
    std::optional<QString> const& storedOriginalUrl, QString const& linkDownloadUri, QString const& linkPreviewUri)
{
    QString const stored = storedDownloadUrl.value_or(QString()).trimmed();
    QString const original = storedOriginalUrl.value_or(QString()).trimmed();
    QString const download = linkDownloadUri.trimmed();
    QString const preview = linkPreviewUri.trimmed();

    RegulationPdfUris uris;
    if (!stored.isEmpty())
        uris.primary = stored;
    else if (!download.isEmpty())
        uris.primary = download;
    else if (!original.isEmpty())
        uris.primary = original;
    else
        uris.primary = preview;

    QString const second = uris.primary != preview ? preview : download;
    if (!second.isEmpty())
        uris.secondary = second;
    return uris;
}

std::optional<QString> firstLinkDownloadUri(values::Json const* linkDownload)
{
    if (!linkDownload || !linkDownload->is_array() || linkDownload->empty())
        return std::nullopt;
    values::Json const& pair = linkDownload->front();
    if (!pair.is_array() || pair.size() < 2 || !pair[1].is_string())
        return std::nullopt;
    QString const uri = QString::fromStdString(pair[1].get<std::string>()).trimmed();
    if (uri.isEmpty())
        return std::nullopt;
    return uri;
}

} // namespace tessarin::agent_tools
