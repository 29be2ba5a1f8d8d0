#include "app/shared/detail/detail_tab.h"

#include <QUrl>

#include <array>

namespace tessarin::detail {

namespace {

    constexpr std::array<char const*, 12> kKindNames { "regulation", "regulationPdf", "file", "attachment", "docSingle",
        "pdfFile", "imageFile", "textFile", "agentChat", "fileHistory", "web", "start" };

    QString prefixed(char const* prefix, QString const& key) { return QLatin1String(prefix) + key; }

    QString entryKey(FileEntry const& entry) { return entry.id.isEmpty() ? entry.path : entry.id; }

} // namespace

QString detailTabKindName(DetailTabKind kind) { return QLatin1String(kKindNames.at(static_cast<size_t>(kind))); }

std::optional<DetailTabKind> detailTabKindFromName(QString const& name)
{
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (name == QLatin1String(kKindNames[i]))
            return static_cast<DetailTabKind>(i);
    return std::nullopt;
}

AgentChatDetailTab panelChatTab()
{
    QString const id = QString::fromLatin1(kPanelChatId);
    return AgentChatDetailTab { id, QStringLiteral("Ask AI"), id, QString(), std::nullopt, QString() };
}

namespace DetailTabId {
    QString regulation(QString const& regulationId) { return prefixed("reg:", regulationId); }
    QString regulationPdf(QString const& regulationId) { return prefixed("reg-pdf:", regulationId); }
    QString file(FileEntry const& entry) { return prefixed("file:", entryKey(entry)); }
    QString textFile(QString const& path) { return prefixed("text-file:", path); }
    QString pdfFile(QString const& path) { return prefixed("pdf-file:", path); }
    QString imageFile(QString const& path) { return prefixed("image-file:", path); }
    QString docSingle(QString const& path) { return prefixed("doc-single:", path); }
    QString attachment(QString const& key) { return prefixed("attachment:", key); }
    QString agentChat(FileEntry const& entry) { return prefixed("agent-chat:", entryKey(entry)); }
    QString web(QString const& url) { return prefixed("web:", url.trimmed()); }
    QString pdfUrl(QString const& url) { return prefixed("pdf-url:", url.trimmed()); }
} // namespace DetailTabId

QString webTabTitleFor(QString const& text)
{
    QString const trimmed = text.trimmed();
    QUrl const url(trimmed, QUrl::StrictMode);
    QString host = url.isValid() ? url.host() : QString();
    if (host.startsWith(QStringLiteral("www.")))
        host.remove(0, 4);
    return host.isEmpty() ? trimmed : host;
}

} // namespace tessarin::detail
