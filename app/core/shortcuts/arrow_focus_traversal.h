#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace tessarin::shortcuts {

// The five keyboard panes of the window.
enum class AppFocusPane { topBar, sidebar, content, detail, bottomNavigation };
QString paneName(AppFocusPane pane);

// Widgets that mark the parts of the tree the traversal must treat specially.
// A holder with this object name lets arrow keys through to the text editing inside it.
inline constexpr char kTextEditingKeyPassthrough[] = "TextEditingKeyPassthrough";
// A widget with this dynamic property set to true handles keys itself: when it declines
// an arrow key, the key is consumed and the focus does not move.
inline constexpr char kOwnsArrowKeysProperty[] = "tessarinOwnsArrowKeys";
// A widget with this dynamic property set to true is a popup route drawn over the page
// (an in-window dialog or sheet); top-level windows other than the main one count too.
inline constexpr char kPopupRouteProperty[] = "tessarinPopupRoute";

// Keeps track of which pane owns the keyboard, and moves the focus into a pane on request.
class PaneFocusController : public QObject {
    Q_OBJECT
public:
    explicit PaneFocusController(QObject* parent = nullptr);
    ~PaneFocusController() override;

    void attach(AppFocusPane pane, QWidget* marker);
    void detach(AppFocusPane pane, QWidget* marker);
    void attachShortcutTarget(AppFocusPane pane, QWidget* target);
    void detachShortcutTarget(AppFocusPane pane, QWidget* target);
    void activate(AppFocusPane pane);

    std::optional<AppFocusPane> activePane() const { return m_active; }
    std::optional<AppFocusPane> paneFor(QWidget const* widget) const;
    QWidget* paneNodeFor(QWidget const* widget) const;
    QWidget* marker(AppFocusPane pane) const;

    // Focuses the pane's first eligible shortcut target, else its marker.
    bool requestShortcutFocus(AppFocusPane pane);
    // The marker of the first pane (active pane first, then content, detail, top bar,
    // sidebar, bottom navigation) that has a navigable control.
    QWidget* fallbackScope() const;

    // The navigable controls of a scope, in reading order.
    static QList<QWidget*> nodesInScope(QWidget const* scope, bool includeTextInputs = false);

    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    void onFocusChanged(QWidget* old, QWidget* now);

    std::vector<std::pair<AppFocusPane, QPointer<QWidget>>> m_markers; // insertion order
    QHash<int, QList<QPointer<QWidget>>> m_targets;
    std::optional<AppFocusPane> m_active;
    QMetaObject::Connection m_focusConnection;
    bool m_disposed = false;
};

// Whether a widget can take the focus for a shortcut: shown, enabled, focusable and with a
// non-empty size.
bool canRequestShortcutFocus(QWidget const* widget);
// True when the widget is an editable text field or lies inside one.
bool isTextInput(QWidget const* widget);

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

// Whether the pane owns the keyboard shortcuts now, for a widget below a traversal.
bool shellPaneOwnsShortcuts(QWidget const* context, AppFocusPane pane);

// Wraps one pane's view: marks it for the controller and makes a click inside it the
// active pane.
class PaneFocusScope : public QWidget {
    Q_OBJECT
public:
    PaneFocusScope(AppFocusPane pane, QWidget* child, QWidget* parent = nullptr);
    ~PaneFocusScope() override;
    AppFocusPane pane() const { return m_pane; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reattach();
    AppFocusPane m_pane;
    QPointer<PaneFocusController> m_controller;
};

// Registers a caller's widget as the shortcut target of a pane while it is in a traversal.
class PaneShortcutTarget : public QObject {
    Q_OBJECT
public:
    PaneShortcutTarget(AppFocusPane pane, QWidget* target);
    ~PaneShortcutTarget() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reattach();
    AppFocusPane m_pane;
    QPointer<QWidget> m_target;
    QPointer<PaneFocusController> m_controller;
};

}
