#pragma once
// The adaptive scaffold around the shell's pages: breakpoints, the slots each breakpoint
// fills, and the bottom navigation.

#include "app/core/shell/shell_environment.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QToolButton;

namespace tessarin::router {
class NavigationShell;
}
namespace tessarin::state {
class Consumer;
}

namespace tessarin::shell {

// Width breakpoints of the window's logical width; the lower bound belongs to the range.
enum class Breakpoint { small, medium, mediumLarge, large, extraLarge };
Breakpoint breakpointForWidth(int width);

enum class ScaffoldSlot { topNavigation, primaryNavigation, body, secondaryNavigation };

// The key of a slot's configuration at a breakpoint; empty when the slot shows nothing.
// A slot's content is replaced exactly when its key changes.
QString slotKey(ScaffoldSlot slot, Breakpoint breakpoint);

// The bottom navigation is shown while the frame is at most this wide.
inline constexpr int kBottomNavigationMaxWidth = 640;
// Width of the border inside which a drag resizes the window.
inline constexpr int kResizeBorder = 8;

// The frame of the shell: top bar, left sidebar, the branch's page and, on wide windows,
// the detail panel; a bottom navigation on narrow ones. Each area is a focus pane, and the
// whole frame sits inside the shell's shortcut handlers. The routed pages are moved, never
// rebuilt, when a breakpoint is crossed, so their state survives a resize.
class ScaffoldAdaptiveUI : public QWidget {
    Q_OBJECT
public:
    ScaffoldAdaptiveUI(
        router::NavigationShell& shell, std::shared_ptr<ShellEnvironment> environment, QWidget* parent = nullptr);
    ~ScaffoldAdaptiveUI() override;

    router::NavigationShell& navigationShell() const { return m_shell; }
    std::optional<Breakpoint> breakpoint() const { return m_breakpoint; }
    QString currentKey(ScaffoldSlot slot) const { return m_keys[static_cast<int>(slot)]; }
    // The slot's content (its focus pane wrapper), or none.
    QWidget* slotContent(ScaffoldSlot slot) const { return m_contents[static_cast<int>(slot)]; }
    QWidget* bottomNavigation() const { return m_bottom; }
    bool hasResizeArea() const { return m_resizeArea != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout(int width);
    QWidget* makeContent(ScaffoldSlot slot, Breakpoint breakpoint);
    void placeBody(QWidget* content);
    void updateDetailFlags();
    bool routeIsCurrent() const;

    router::NavigationShell& m_shell;
    std::shared_ptr<ShellEnvironment> m_environment;
    state::Consumer* m_consumer = nullptr;
    std::optional<Breakpoint> m_breakpoint;
    std::array<QString, 4> m_keys;
    std::array<QPointer<QWidget>, 4> m_contents;
    std::array<QWidget*, 4> m_holders {};
    QWidget* m_bottomHolder = nullptr;
    QPointer<QWidget> m_bodyInner;
    QPointer<QWidget> m_bottom;
    QObject* m_resizeArea = nullptr;
    bool m_sidebarHidden = false;
    bool m_detailShown = false;
};

// Five destinations of the shell; choosing one switches to its branch as it was left.
class BottomNavigation : public QWidget {
    Q_OBJECT
public:
    explicit BottomNavigation(router::NavigationShell& shell, QWidget* parent = nullptr);
    int selectedPosition() const;

private:
    void sync();
    router::NavigationShell& m_shell;
    QList<QToolButton*> m_buttons;
};

}
