#pragma once
// Keyboard navigation without the Tab key: arrow keys move the focus within the focused
// pane, Escape gives it up. The panes themselves are in pane_focus.h.

#include "app/core/shortcuts/pane_focus.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace tessarin::shortcuts {

// Widgets that mark the parts of the tree the traversal must treat specially.
// A holder with this object name lets arrow keys through to the text editing inside it.
inline constexpr char kTextEditingKeyPassthrough[] = "TextEditingKeyPassthrough";
// A widget with this dynamic property set to true handles keys itself: when it declines
// an arrow key, the key is consumed and the focus does not move.
inline constexpr char kOwnsArrowKeysProperty[] = "tessarinOwnsArrowKeys";
// A widget with this dynamic property set to true is a popup route drawn over the page
// (an in-window dialog or sheet); top-level windows other than the main one count too.
inline constexpr char kPopupRouteProperty[] = "tessarinPopupRoute";

// Keyboard navigation without the Tab key for everything below it: plain arrow keys move
// the focus to the previous or next control of the focused pane, wrapping at the ends;
// Escape makes the focused control give up the focus. Keys reach it only after every
// widget between the focused control and itself has declined them.
class ArrowFocusTraversal : public QWidget {
    Q_OBJECT
public:
    explicit ArrowFocusTraversal(QWidget* child = nullptr, QWidget* parent = nullptr);
    ~ArrowFocusTraversal() override;

    PaneFocusController& controller() { return *m_controller; }
    void setChild(QWidget* child);

    // The controller of the nearest traversal above the widget, or none.
    static PaneFocusController* maybeOf(QWidget const* widget);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool moveFocus(bool forward);
    bool clearFocus();
    bool inPopupRoute(QWidget const* widget) const;
    bool isOwnOverlayRoute(QWidget const* widget) const;
    std::pair<bool, bool> arrowKeyOwnershipFor(QWidget const* widget) const;
    void onFocusChanged(QWidget* old, QWidget* now);

    PaneFocusController* m_controller;
    QList<QPointer<QWidget>> m_waitingScopes;
};

}
