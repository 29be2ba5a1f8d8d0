#include "app/shared/detail/detail_tabs.h"

#include "app/shared/ui_state/interface_state.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

namespace tessarin::detail {

namespace {

    int indexOf(QList<DetailTab> const& tabs, QString const& id)
    {
        for (int i = 0; i < tabs.size(); ++i)
            if (tabId(tabs.at(i)) == id)
                return i;
        return -1;
    }

    bool isWithin(QString const& folder, QString const& path)
    {
        if (path == folder)
            return false;
        if (folder == QStringLiteral("/"))
            return path.startsWith(QLatin1Char('/'));
        return path.startsWith(folder) && path.size() > folder.size() && path.at(folder.size()) == QLatin1Char('/');
    }

} // namespace

DetailTab const* DetailTabsState::activeTab() const
{
    if (!activeId)
        return nullptr;
    int const at = indexOf(tabs, *activeId);
    return at < 0 ? nullptr : &tabs.at(at);
}

int DetailTabsState::activeIndex() const
{
    if (tabs.isEmpty() || !activeId)
        return 0;
    return std::max(0, indexOf(tabs, *activeId));
}

QStringList DetailTabsState::ids() const
{
    QStringList list;
    for (auto const& tab : tabs)
        list << tabId(tab);
    return list;
}

bool operator==(DetailTabsState const& a, DetailTabsState const& b)
{
    return a.activeId == b.activeId && a.tabs.constData() == b.tabs.constData() && a.tabs.size() == b.tabs.size();
}

int detailPanelSizeWidth(DetailPanelSize size)
{
    switch (size) {
    case DetailPanelSize::medium:
        return 350;
    case DetailPanelSize::large:
        return 520;
    case DetailPanelSize::full:
        return 700;
    }
    return 350;
}

double detailPanelSizeDialogHeightFactor(DetailPanelSize size)
{
    switch (size) {
    case DetailPanelSize::medium:
        return 0.75;
    case DetailPanelSize::large:
        return 0.9;
    case DetailPanelSize::full:
        return 0.95;
    }
    return 0.75;
}

DetailPanelSize panelSizeForTab(DetailTab const& tab)
{
    switch (tabKind(tab)) {
    case DetailTabKind::file:
    case DetailTabKind::start:
        return DetailPanelSize::medium;
    case DetailTabKind::web:
        return DetailPanelSize::full;
    default:
        return DetailPanelSize::large;
    }
}

int clampDetailPanelWidth(int width) { return std::clamp(width, 140, 1200); }

double clampDialogHeightFactor(double factor) { return std::clamp(factor, 0.25, 1.0); }

std::optional<QString> localPathOf(QString const& raw)
{
    QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QString const chatPrefix = QStringLiteral("agent-chat:");
    if (text.startsWith(chatPrefix)) {
        text = text.mid(chatPrefix.size()).trimmed();
        if (text.isEmpty())
            return std::nullopt;
    }
    if (text.startsWith(QStringLiteral("file://"))) {
        QUrl const url(text, QUrl::StrictMode);
        if (!url.isValid() || url.scheme() != QStringLiteral("file"))
            return std::nullopt;
        QString const local = url.toLocalFile();
        if (local.isEmpty())
            return std::nullopt;
        return QDir::cleanPath(local);
    }
    if (!QDir::isAbsolutePath(text))
        return std::nullopt;
    return QDir::cleanPath(text);
}

std::optional<QString> localPathOfTab(DetailTab const& tab)
{
    return std::visit(
        [](auto const& t) -> std::optional<QString> {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, AgentChatDetailTab>) {
                if (auto path = localPathOf(t.filePath.value_or(QString())))
                    return path;
                return localPathOf(t.scopeId);
            } else if constexpr (
                std::is_same_v<T,
                    TextFileDetailTab> || std::is_same_v<T, ImageFileDetailTab> || std::is_same_v<T, PdfFileDetailTab> || std::is_same_v<T, DocSingleDetailTab>) {
                return t.path;
            } else if constexpr (std::is_same_v<T, FileDetailTab>) {
                return localPathOf(t.entry.path);
            } else {
                return std::nullopt;
            }
        },
        tab);
}

int DetailPanelWidth::set(int width)
{
    int const stored = clampDetailPanelWidth(width);
    setState(stored);
    return stored;
}

const state::NotifierProvider<DetailPanelWidth> detailPanelWidthProvider(
    QStringLiteral("detailPanelWidthProvider"), state::Lifetime::KeepAlive);

OpenResult<DetailTab> DetailTabsController::open(DetailTab tab)
{
    DetailTabsState const& current = state();
    QString const id = tabId(tab);
    int const at = indexOf(current.tabs, id);
    if (at >= 0) {
        QList<DetailTab> tabs = current.tabs;
        tabs[at] = tab;
        setState(DetailTabsState { std::move(tabs), id });
        showPanel();
        return OpenResult<DetailTab>::FocusedExisting(std::move(tab));
    }
    if (current.tabs.isEmpty()) {
        // The panel only grows here, and only for the first tab of an empty panel.
        DetailPanelSize const size = panelSizeForTab(tab);
        auto& width = ref().container().notifier(detailPanelWidthProvider);
        if (ref().container().read(detailPanelWidthProvider) < detailPanelSizeWidth(size))
            width.applySize(size);
    }
    QList<DetailTab> tabs = current.tabs;
    tabs.push_back(tab);
    setState(DetailTabsState { std::move(tabs), id });
    showPanel();
    return OpenResult<DetailTab>::OpenedNew(std::move(tab));
}

void DetailTabsController::close(QString const& id)
{
    DetailTabsState const& current = state();
    int const at = indexOf(current.tabs, id);
    if (at < 0)
        return;
    QList<DetailTab> tabs = current.tabs;
    tabs.removeAt(at);
    if (tabs.isEmpty()) {
        setState(DetailTabsState {});
        return;
    }
    std::optional<QString> active = current.activeId;
    bool const noneActive = !active || indexOf(current.tabs, *active) < 0;
    if (noneActive || *active == id)
        active = tabId(tabs.at(std::min<qsizetype>(at, tabs.size() - 1)));
    setState(DetailTabsState { std::move(tabs), std::move(active) });
}

void DetailTabsController::select(QString const& id)
{
    DetailTabsState const& current = state();
    if (indexOf(current.tabs, id) < 0)
        return;
    if (current.activeId != id)
        setState(current.copyWith(id));
    showPanel();
}

void DetailTabsController::closeAll()
{
    if (!state().tabs.isEmpty())
        setState(DetailTabsState {});
}

void DetailTabsController::closeActive()
{
    DetailTabsState const& current = state();
    if (current.tabs.isEmpty())
        return;
    DetailTab const* active = current.activeTab();
    close(tabId(active ? *active : current.tabs.front()));
}

void DetailTabsController::cycle(int delta)
{
    DetailTabsState const& current = state();
    int const count = int(current.tabs.size());
    if (count < 2)
        return;
    int const from = current.activeTab() ? current.activeIndex() : 0;
    int const target = ((from + delta) % count + count) % count;
    select(tabId(current.tabs.at(target)));
}

void DetailTabsController::rename(QString const& id, QString const& title)
{
    QString const trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    DetailTabsState const& current = state();
    int const at = indexOf(current.tabs, id);
    if (at < 0 || tabTitle(current.tabs.at(at)) == trimmed)
        return;
    // Every kind takes a new title the same way; only the web view asks for it.
    QList<DetailTab> tabs = current.tabs;
    std::visit([&trimmed](auto& t) { t.title = trimmed; }, tabs[at]);
    setState(DetailTabsState { std::move(tabs), current.activeId });
}

int DetailTabsController::closeTabsUnderPath(QString const& path)
{
    QString const target = QDir::cleanPath(path.trimmed());
    QStringList doomed;
    for (DetailTab const& tab : state().tabs) {
        auto const own = localPathOfTab(tab);
        if (own && (*own == target || isWithin(target, *own)))
            doomed << tabId(tab);
    }
    for (QString const& id : doomed)
        close(id);
    return int(doomed.size());
}

void DetailTabsController::showPanel() { ref().container().notifier(ui_state::toggleSidebarRightProvider).show(); }

const state::NotifierProvider<DetailTabsController> detailTabsControllerProvider(
    QStringLiteral("detailTabsControllerProvider"), state::Lifetime::KeepAlive);

} // namespace tessarin::detail
