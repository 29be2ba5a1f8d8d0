#include "app/core/open_with/document_opener.h"

#include "app/core/routing/location_rules.h"

#include <QStringList>
#include <QUrl>

namespace tessarin::open_with {

namespace {
    QString queryValue(QString const& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }
}

QString docsTabLink(DocsTab const& tab, std::optional<int> page, std::optional<QString> uid)
{
    QString link = routing::docsDocumentPath(tab.documentId);
    link += QStringLiteral("?t=") + queryValue(uid.value_or(tab.uid));
    link += QStringLiteral("&p=") + QString::number(page.value_or(tab.page.value_or(1)));
    if (!tab.f.isEmpty())
        link += QStringLiteral("&f=") + queryValue(tab.f);
    if (!tab.selectedPages.isEmpty()) {
        QStringList pages;
        for (int selected : tab.selectedPages)
            pages << QString::number(selected);
        link += QStringLiteral("&selections=") + queryValue(pages.join(QLatin1Char(',')));
    }
    link += QStringLiteral("&kind=") + queryValue(tab.kind);
    if (tab.content)
        link += QStringLiteral("&content=") + queryValue(*tab.content);
    return link;
}

}
