#pragma once
// Keyboard panes: which of the window's five panes owns the keyboard, the markers that
// delimit them, the widgets that take the focus for a pane's shortcuts, and the navigable
// controls of a pane in reading order. The arrow-key traversal (arrow_focus_traversal.h)
// owns one controller and moves the focus within the panes it reports.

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

    // The controller of the nearest traversal above the widget (or of the widget itself),
    // or none; a disposed controller counts as none.
    static PaneFocusController* of(QWidget const* widget);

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
