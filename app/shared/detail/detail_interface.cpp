#include "app/shared/detail/detail_interface.h"

#include "app/shared/detail/detail_dialog.h"
#include "app/shared/detail/local_paths.h"
#include "app/shared/theme/interaction.h"
#include "app/shared/ui_state/interface_state.h"

#include <QUrl>

namespace tessarin::detail {

QString DetailPanelTabInfo::toString() const
{
    return QStringLiteral("DetailPanelTabInfo(%1, DetailTabKind.%2, %3, active: %4)")
        .arg(id, detailTabKindName(kind), title, active ? QStringLiteral("true") : QStringLiteral("false"));
}

const state::Provider<NavigatorContext> navigatorContextProvider(
    QStringLiteral("navigatorContextProvider"), [](state::Ref&) { return NavigatorContext([] { return nullptr; }); },
    state::Lifetime::KeepAlive);

AppDetailPanelInterface::AppDetailPanelInterface(state::ProviderContainer& container)
    : m_container(&container)
{
}

DetailTabsState AppDetailPanelInterface::state() const
{
    return m_container ? m_container->read(detailTabsControllerProvider) : DetailTabsState {};
}

DetailTabsController& AppDetailPanelInterface::controller() const
{
    return m_container->notifier(detailTabsControllerProvider);
}

QString AppDetailPanelInterface::openTitle(QString const& id) const
{
    for (auto const& tab : state().tabs)
        if (tabId(tab) == id)
            return tabTitle(tab);
    return {};
}

QList<DetailPanelTabInfo> AppDetailPanelInterface::tabs() const
{
    DetailTabsState const current = state();
    QList<DetailPanelTabInfo> infos;
    for (auto const& tab : current.tabs)
        infos.push_back({ tabId(tab), tabKind(tab), tabTitle(tab), current.activeId == tabId(tab) });
    return infos;
}

std::optional<QString> AppDetailPanelInterface::activeId() const
{
    DetailTabsState const current = state();
    DetailTab const* active = current.activeTab();
    return active ? std::optional(tabId(*active)) : std::nullopt;
}

OpenResult<DetailTab> AppDetailPanelInterface::open(DetailTab tab)
{
    auto result = controller().open(std::move(tab));
    reveal();
    return result;
}

QCoro::Task<OpenResult<DetailTab>> AppDetailPanelInterface::openFile(QString path, std::optional<QString> title)
{
    auto const resolved = resolveLocalExplorerPath(path);
    if (!resolved)
        co_return OpenResult<DetailTab>::OpenFailed(QString::fromLatin1(kFileNotFoundText) + path.trimmed());
    QString const name = title.value_or(QString());
    auto tab = previewDetailTabForLocalPath(*resolved, name);
    co_return open(tab ? *tab : detailTabForLocalPath(*resolved, name));
}

QCoro::Task<OpenResult<DetailTab>> AppDetailPanelInterface::openFileChat(
    QString path, std::optional<QString> title, bool allowMissingFile, QString regulationId)
{
    auto resolved = resolveLocalExplorerPath(path);
    if (!resolved && allowMissingFile)
        resolved = normalizeLocalExplorerPath(path);
    if (!resolved)
        co_return OpenResult<DetailTab>::OpenFailed(QString::fromLatin1(kFileNotFoundText) + path.trimmed());
    FileEntry const entry = fileEntryForPath(*resolved, title.value_or(QString()));
    QString const id = DetailTabId::agentChat(entry);
    QString const displayName = entry.displayName();
    QString const shown = displayName.trimmed().isEmpty() ? QStringLiteral("file") : displayName;
    co_return open(AgentChatDetailTab {
        id, QStringLiteral("Ask AI · ") + shown, id, displayName, *resolved, regulationId.trimmed() });
}

OpenResult<DetailTab> AppDetailPanelInterface::openAttachment(QByteArray bytes, QString attachmentId, QString fileName)
{
    if (bytes.isEmpty())
        return OpenResult<DetailTab>::OpenFailed(QString::fromLatin1(kNoAttachmentBytesText));
    QString const name = fileName.trimmed().isEmpty() ? QStringLiteral("attachment.pdf") : fileName.trimmed();
    QString const key = attachmentId.trimmed().isEmpty() ? name : attachmentId.trimmed();
    return open(AttachmentDetailTab { DetailTabId::attachment(key), name, name, bytes });
}

OpenResult<DetailTab> AppDetailPanelInterface::openRegulation(
    QString regulationId, std::optional<QString> title, std::optional<QString> uri)
{
    QString const id = regulationId.trimmed();
    if (id.isEmpty())
        return OpenResult<DetailTab>::OpenFailed(QString::fromLatin1(kRegulationIdRequiredText));
    QString const tabIdText = DetailTabId::regulation(id);
    QString shown = title.value_or(QString()).trimmed();
    if (shown.isEmpty())
        shown = openTitle(tabIdText);
    if (shown.isEmpty())
        shown = id;
    QString const link = uri.value_or(QString()).trimmed();
    return open(RegulationDetailTab { tabIdText, shown, id, link.isEmpty() ? std::nullopt : std::optional(link) });
}

OpenResult<DetailTab> AppDetailPanelInterface::openWeb(QString url)
{
    QString const trimmed = url.trimmed();
    QUrl const parsed(trimmed, QUrl::StrictMode);
    QString const scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https"))
        return OpenResult<DetailTab>::OpenFailed(QString::fromLatin1(kOnlyHttpText));
    QString const id = DetailTabId::web(trimmed);
    QString title = openTitle(id);
    if (title.isEmpty())
        title = webTabTitleFor(trimmed);
    return open(WebDetailTab { id, title, trimmed });
}

bool AppDetailPanelInterface::focus(QString const& id)
{
    if (!state().ids().contains(id))
        return false;
    controller().select(id);
    reveal();
    return true;
}

bool AppDetailPanelInterface::close(QString const& id)
{
    if (!state().ids().contains(id))
        return false;
    controller().close(id);
    return true;
}

void AppDetailPanelInterface::closeAll() { controller().closeAll(); }

void AppDetailPanelInterface::hide()
{
    if (m_container)
        m_container->notifier(ui_state::toggleSidebarRightProvider).hide();
}

void AppDetailPanelInterface::reveal()
{
    if (!m_container)
        return;
    QWidget* context = nullptr;
    try {
        context = m_container->read(navigatorContextProvider)();
    } catch (...) {
        context = nullptr;
    }
    QWidget* window = context ? context->window() : nullptr;
    if (window && window->width() > 0 && window->width() < theme::largeWindowBreakpoint) {
        startDetailDialog(context);
        return;
    }
    controller().showPanel();
}

const state::Provider<std::shared_ptr<DetailPanelInterface>> detailPanelInterfaceProvider(
    QStringLiteral("detailPanelInterfaceProvider"),
    [](state::Ref& ref) -> std::shared_ptr<DetailPanelInterface> {
        return std::make_shared<AppDetailPanelInterface>(ref.container());
    },
    state::Lifetime::KeepAlive);

} // namespace tessarin::detail
