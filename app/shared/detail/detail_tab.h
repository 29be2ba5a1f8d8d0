#pragma once

// The tabs of the right-hand detail panel: their kinds, fields and ids.
//
// A tab is one of twelve immutable records held in a DetailTab variant. Its id is unique
// among the open tabs and is how tabs are found, focused and closed; two tabs are equal
// when they are of the same kind and have the same id.

#include "app/shared/detail/file_entry.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace tessarin::detail {

// In this order: the names appear in texts other features show (tool results).
enum class DetailTabKind {
    regulation,
    regulationPdf,
    file,
    attachment,
    docSingle,
    pdfFile,
    imageFile,
    textFile,
    agentChat,
    fileHistory,
    web,
    start,
};
QString detailTabKindName(DetailTabKind kind);
std::optional<DetailTabKind> detailTabKindFromName(QString const& name);

struct RegulationDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::regulation;
    QString id;
    QString title;
    QString regulationId;
    std::optional<QString> uri;
};

struct RegulationPdfDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::regulationPdf;
    QString id;
    QString title;
    QString regulationId;
    std::optional<QString> uri;
};

struct FileDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::file;
    QString id;
    QString title;
    FileEntry entry;
};

struct AttachmentDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::attachment;
    QString id;
    QString title;
    QString fileName;
    QByteArray bytes; // a copy made when the tab is built; QByteArray shares it between copies
};

struct DocSingleDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::docSingle;
    QString id;
    QString title;
    QString path;
};

struct PdfFileDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::pdfFile;
    QString id;
    QString title;
    QString path;
};

struct ImageFileDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::imageFile;
    QString id;
    QString title;
    QString path;
};

struct TextFileDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::textFile;
    QString id;
    QString title;
    QString path;
    bool readOnlyText = false;
    QString languageId = QStringLiteral("plaintext");
};

struct AgentChatDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::agentChat;
    QString id;
    QString title;
    QString scopeId;
    QString fileName;
    std::optional<QString> filePath;
    QString regulationId;
};

struct FileHistoryDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::fileHistory;
    static constexpr char fixedId[] = "file-history";
    QString id = QString::fromLatin1(fixedId);
    QString title = QStringLiteral("File history");
    std::optional<QString> documentId;
    qint64 openedAtMicros = 0;
};

struct WebDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::web;
    QString id;
    QString title;
    QString url;
};

struct StartDetailTab {
    static constexpr DetailTabKind kind = DetailTabKind::start;
    static constexpr char fixedId[] = "start";
    QString id = QString::fromLatin1(fixedId);
    QString title = QStringLiteral("Start");
};

using DetailTab = std::variant<RegulationDetailTab, RegulationPdfDetailTab, FileDetailTab, AttachmentDetailTab,
    DocSingleDetailTab, PdfFileDetailTab, ImageFileDetailTab, TextFileDetailTab, AgentChatDetailTab,
    FileHistoryDetailTab, WebDetailTab, StartDetailTab>;

inline QString const& tabId(DetailTab const& tab)
{
    return std::visit([](auto const& t) -> QString const& { return t.id; }, tab);
}
inline QString const& tabTitle(DetailTab const& tab)
{
    return std::visit([](auto const& t) -> QString const& { return t.title; }, tab);
}
inline DetailTabKind tabKind(DetailTab const& tab)
{
    return std::visit([](auto const& t) { return std::decay_t<decltype(t)>::kind; }, tab);
}
// Same kind and same id.
inline bool sameTab(DetailTab const& a, DetailTab const& b) { return a.index() == b.index() && tabId(a) == tabId(b); }

// The panel chat: one fixed tab beside the chats about files.
AgentChatDetailTab panelChatTab();
inline constexpr char kPanelChatId[] = "panel-chat";

// Static builders of tab ids: a prefix that tells the kind, then a key. Only web and
// pdfUrl trim their argument; callers pass the others trimmed.
namespace DetailTabId {
    QString regulation(QString const& regulationId);
    QString regulationPdf(QString const& regulationId);
    QString file(FileEntry const& entry);
    QString textFile(QString const& path);
    QString pdfFile(QString const& path);
    QString imageFile(QString const& path);
    QString docSingle(QString const& path);
    QString attachment(QString const& key);
    QString agentChat(FileEntry const& entry);
    QString web(QString const& url);
    QString pdfUrl(QString const& url);
} // namespace DetailTabId

// The host of an address without one leading "www.", or the trimmed text when it has none.
QString webTabTitleFor(QString const& text);

} // namespace tessarin::detail
