#pragma once

// The detail dialog of narrow windows: on windows narrower than 1200 the detail tabs show
// in one modal dialog (the overlay route "detail") with their strip, instead of the side
// panel. The tabs live only as long as the dialog: however it closes (its barrier, its
// close button, the last tab closing, the router navigating while it is on top), every
// detail tab is closed with it.

#include "app/platform/state/state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace tessarin::overlay {
class OverlayRoute;
}

namespace tessarin::detail {

class DetailTabStrip;

// Shows the dialog and completes when it has closed; completes at once when a dialog is
// already showing or no tab is active. Several reveals in one turn open one dialog.
QCoro::Task<> showDetailDialog(QPointer<QWidget> context);
// The same, without waiting (failures are logged).
void startDetailDialog(QWidget* context);
bool detailDialogShowing();
// The dialog's route while it shows.
overlay::OverlayRoute* detailDialogRoute();

inline constexpr char kDetailRouteName[] = "detail";
inline constexpr char kCloseDetailsText[] = "Close details";
inline constexpr char kNewPanelTabText[] = "New panel tab (Ctrl+T)";

// The dialog's content: the strip with its close button, a divider and the active tab's
// view, with the panel's keyboard chords.
class DetailDialogContent : public QWidget {
    Q_OBJECT

public:
    explicit DetailDialogContent(state::ProviderContainer& container, QWidget* parent = nullptr);

    DetailTabStrip* strip() const { return m_strip; }
    QWidget* activeView() const { return m_view; }
    QWidget* closeButton() const { return m_close; }
    // The share of the available height the active tab asks for.
    double heightFactor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void popIfCurrent();
    void bindChords();

    QPointer<state::ProviderContainer> m_container;
    DetailTabStrip* m_strip = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_viewHost = nullptr;
    QWidget* m_view = nullptr;
    QString m_viewTabId;
    state::Consumer* m_consumer = nullptr;
};

} // namespace tessarin::detail
