#pragma once

// The open detail tabs and the controller that opens, focuses, closes, cycles and renames
// them, with the panel width and the preferred size of each tab kind. Every operation is
// synchronous and stores one new state, so listeners never see a half-made list.

#include "app/platform/state/state.h"
#include "app/shared/detail/detail_tab.h"
#include "app/shared/detail/open_result.h"

#include <QList>

#include <optional>

namespace tessarin::detail {

struct DetailTabsState {
    QList<DetailTab> tabs;
    std::optional<QString> activeId;

    DetailTab const* activeTab() const;
    // 0 when no tab is active or the list is empty.
    int activeIndex() const;
    DetailTabsState copyWith(std::optional<QString> active) const
    {
        return DetailTabsState { tabs, std::move(active) };
    }
    QStringList ids() const;
    // Every change makes a new list, so only the same list with the same active id is equal:
    // a tab replaced by one with the same id and title still counts as a change.
    friend bool operator==(DetailTabsState const& a, DetailTabsState const& b);
};

enum class DetailPanelSize { medium, large, full };
// The preferred side-panel width of the size: 350, 520 or 700.
int detailPanelSizeWidth(DetailPanelSize size);
// The share of the window height the detail dialog takes: 0.75, 0.9 or 0.95.
double detailPanelSizeDialogHeightFactor(DetailPanelSize size);
// file and start: medium; web: full; every other kind: large.
DetailPanelSize panelSizeForTab(DetailTab const& tab);
int clampDetailPanelWidth(int width); // 140 to 1200
double clampDialogHeightFactor(double factor); // 0.25 to 1.0

// The local path a tab shows, if any (start, web, history, attachment and regulation tabs
// show none). Paths inside a folder are closed with it.
std::optional<QString> localPathOfTab(DetailTab const& tab);
// A trimmed absolute path or "file://" URL (optionally after "agent-chat:"), normalised;
// none for anything else.
std::optional<QString> localPathOf(QString const& raw);

class DetailPanelWidth : public state::Notifier<int> {
public:
    static constexpr int initialWidth = 350;
    int build() override { return initialWidth; }
    // Stores the width clamped to 140..1200 and returns what was stored.
    int set(int width);
    int applySize(DetailPanelSize size) { return set(detailPanelSizeWidth(size)); }
};
extern const state::NotifierProvider<DetailPanelWidth> detailPanelWidthProvider;

class DetailTabsController : public state::Notifier<DetailTabsState> {
public:
    DetailTabsState build() override { return {}; }

    // Focuses (and replaces) an open tab with the same id, or adds the tab; shows the panel.
    OpenResult<DetailTab> open(DetailTab tab);
    void close(QString const& id);
    void select(QString const& id);
    void closeAll();
    void closeActive();
    void cycle(int delta);
    void rename(QString const& id, QString const& title);
    // Closes every tab that shows a file at or under the path; answers how many.
    int closeTabsUnderPath(QString const& path);
    void showPanel();
};
extern const state::NotifierProvider<DetailTabsController> detailTabsControllerProvider;

} // namespace tessarin::detail
