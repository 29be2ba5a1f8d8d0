#include "app/shared/regulation_links/regulation_pdf_url.h"

#include "app/platform/values/json.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace tessarin::regulation_links {

namespace {

    // Link texts are single fields of a record; anything larger is not a link list.
    constexpr qsizetype maxJsonLinkBytes = 64 * 1024;
    constexpr int maxJsonLinkDepth = 16;

    QString& officialHostSetting()
    {
        static QString host = QStringLiteral("peraturan.go.id");
        return host;
    }

    bool isWebAddress(QString const& text) { return text.startsWith(u"http://") || text.startsWith(u"https://"); }

    // A text such as "example.go.id/x.pdf": the part before the first "/" has a dot and no space.
    bool looksLikeHostAndPath(QString const& text)
    {
        QString head = text.section(u'/', 0, 0);
        return head.contains(u'.') && !head.contains(u' ');
    }

    void collectStrings(values::Json const& value, QStringList& out)
    {
        if (value.is_string()) {
            out.append(values::stringOf(value));
        } else if (value.is_array() || value.is_object()) {
            for (auto const& item : value)
                collectStrings(item, out);
        }
    }

    std::optional<QString> fromJsonList(QString const& text)
    {
        auto parsed = values::parseJson(text.toUtf8(), { .maxBytes = maxJsonLinkBytes, .maxDepth = maxJsonLinkDepth });
        if (!parsed)
            return std::nullopt;
        QStringList texts;
        collectStrings(*parsed, texts);
        for (auto const& candidate : texts)
            if (isWebAddress(candidate))
                return candidate;
        for (auto const& candidate : texts)
            if (looksLikeHostAndPath(candidate))
                return candidate;
        return std::nullopt;
    }

    QString firstAddressIn(QString const& text)
    {
        static QRegularExpression const webAddress(QStringLiteral(R"(https?://[^\s"',\]]+)"));
        static QRegularExpression const hostAndPath(
            QStringLiteral(R"([A-Za-z0-9.-]*[A-Za-z0-9-]\.[A-Za-z]{2,}/[^\s"',\]]*)"));
        if (auto match = webAddress.match(text); match.hasMatch())
            return match.captured();
        if (auto match = hostAndPath.match(text); match.hasMatch())
            return match.captured();
        return text;
    }

    bool isDrivePath(QString const& text)
    {
        return text.size() >= 3 && text[0].isLetter() && text[1] == u':' && (text[2] == u'\\' || text[2] == u'/');
    }

    bool onOfficialHost(QUrl const& url)
    {
        QString host = url.host().toLower();
        QString official = officialHostSetting().toLower();
        return !official.isEmpty() && (host == official || host == QStringLiteral("www.") + official);
    }

    bool isOfficialViewer(QString const& address)
    {
        QUrl url(address);
        return onOfficialHost(url) && url.path().startsWith(u"/read/");
    }

    // The address without query and fragment, which is what names the file.
    QString fileOf(QString const& address)
    {
        return QUrl(address).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    }

} // namespace

QString officialRegulationHost() { return officialHostSetting(); }

void setOfficialRegulationHost(QString host) { officialHostSetting() = std::move(host); }

QString normalizeRegulationPdfUrl(QString const& text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    std::optional<QString> chosen;
    if (address.startsWith(u'[') || address.startsWith(u'{'))
        chosen = fromJsonList(address);
    address = chosen ? chosen->trimmed() : firstAddressIn(address);

    bool absolute
        = isWebAddress(address) || address.startsWith(u"file://") || address.startsWith(u'/') || isDrivePath(address);
    if (!absolute && looksLikeHostAndPath(address))
        address.prepend(u"https://");

    QUrl url(address);
    if (url.isValid() && onOfficialHost(url) && url.path().startsWith(u"/read/")) {
        url.setPath(QStringLiteral("/Download/") + url.path().mid(6));
        address = url.toString();
    }
    return address;
}

bool looksLikePdfUrl(QString const& url)
{
    if (url.isEmpty() || isOfficialViewer(url))
        return false;
    QString path = QUrl(url).path();
    qsizetype dot = path.lastIndexOf(u'.');
    return dot >= 0 && path.mid(dot + 1).compare(u"pdf", Qt::CaseInsensitive) == 0;
}

PdfSource choosePdfSource(std::optional<QString> const& first, std::optional<QString> const& second)
{
    QString a = normalizeRegulationPdfUrl(first.value_or(QString()));
    QString b = normalizeRegulationPdfUrl(second.value_or(QString()));
    bool aPdf = looksLikePdfUrl(a);
    bool bPdf = looksLikePdfUrl(b);
    if (aPdf != bPdf) {
        QString const& primary = aPdf ? a : b;
        QString const& other = aPdf ? b : a;
        return { other.isEmpty() ? std::nullopt : std::optional(other), primary };
    }
    PdfSource source;
    source.primary = b.isEmpty() ? a : b;
    if (!a.isEmpty() && fileOf(a) != fileOf(b))
        source.fallback = a;
    return source;
}

} // namespace tessarin::regulation_links
