#include "app/core/shell/scaffold.h"

#include "app/core/shell/app_destinations.h"
#include "app/core/shell/shell_providers.h"
#include "app/core/shell/startup_values.h"
#include "app/core/shell/window_frame.h"
#include "app/core/shortcuts/arrow_focus_traversal.h"
#include "app/core/shortcuts/shell_shortcuts.h"
#include "app/platform/overlay/overlay_host.h"
#include "app/platform/router/router_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessarin::shell {

using shortcuts::AppFocusPane;
using shortcuts::PaneFocusScope;

Breakpoint breakpointForWidth(int width)
{
    if (width < 600)
        return Breakpoint::small;
    if (width < 840)
        return Breakpoint::medium;
    if (width < 1200)
        return Breakpoint::mediumLarge;
    if (width < 1600)
        return Breakpoint::large;
    return Breakpoint::extraLarge;
}

QString slotKey(ScaffoldSlot slot, Breakpoint breakpoint)
{
    static char const* const keys[4][5] = {
        { "Top Navigation Small", "Top Navigation Large", "Top Navigation Large", "Top Navigation Large",
            "Top Navigation Large" },
        { "", "Primary Navigation Small", "Primary Navigation Medium Large", "Primary Navigation Large",
            "Primary Navigation Extra Large" },
        { "Body Small", "Body Medium", "Body Medium Large", "Body Large", "Body ExtraLarge" },
        { "", "", "", "Secondary Navigation Large", "Secondary Navigation ExtraLarge" },
    };
    return QString::fromLatin1(keys[static_cast<int>(slot)][static_cast<int>(breakpoint)]);
}

namespace {

    QWidget* holder(QString const& name)
    {
        auto* widget = new QWidget;
        widget->setObjectName(name);
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return widget;
    }

    constexpr int kAgentBranch = 2;
    constexpr int kDetailPanelMinWindowWidth = 1200;

}

ScaffoldAdaptiveUI::ScaffoldAdaptiveUI(
    router::NavigationShell& shell, std::shared_ptr<ShellEnvironment> environment, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_environment(std::move(environment))
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("pageFrame"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_holders[0] = holder(QStringLiteral("Top Navigation"));
    m_holders[1] = holder(QStringLiteral("Primary Navigation"));
    m_holders[2] = holder(QStringLiteral("Body"));
    m_holders[3] = holder(QStringLiteral("Secondary Navigation"));
    m_bottomHolder = holder(QStringLiteral("Bottom Navigation"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_holders[1]);
    row->addWidget(m_holders[2], 1);
    row->addWidget(m_holders[3]);
    column->addWidget(m_holders[0]);
    column->addLayout(row, 1);
    column->addWidget(m_bottomHolder);

    QPointer<ScaffoldAdaptiveUI> self(this);
    auto withContainer = [self](auto action) {
        return [self, action] {
            if (!self)
                return;
            if (auto* container = state::ProviderContainer::of(self))
                action(*container);
        };
    };
    shortcuts::QuickOpenShortcutActions quick;
    quick.fire = withContainer([](state::ProviderContainer& c) { c.notifier(quickOpenRequestProvider).fire(); });
    quick.toggleExplorer = [self] {
        if (!self)
            return;
        if (self->window()->width() >= kDetailPanelMinWindowWidth) {
            if (self->m_environment->toggleExplorer)
                self->m_environment->toggleExplorer(self);
        } else if (self->m_environment->messages) {
            self->m_environment->messages->show(
                self, MessageKind::information, QStringLiteral("The file manager needs a wider window."));
        }
    };
    auto* quickOpen = new shortcuts::QuickOpenShortcuts(frame, std::move(quick));

    shortcuts::SidebarShortcutActions sidebar;
    sidebar.toggleLeft
        = withContainer([](state::ProviderContainer& c) { c.notifier(toggleSidebarLeftProvider).toggle(); });
    sidebar.toggleRight
        = withContainer([](state::ProviderContainer& c) { c.notifier(toggleSidebarRightProvider).toggle(); });
    sidebar.openPanelStart = [self] {
        if (!self)
            return;
        if (self->m_environment->openPanelStart)
            self->m_environment->openPanelStart(self);
        // The detail panel lays its new tab out first; then its own shortcuts apply.
        QTimer::singleShot(0, self, [self] {
            if (auto* controller = self ? shortcuts::ArrowFocusTraversal::maybeOf(self) : nullptr)
                controller->requestShortcutFocus(AppFocusPane::detail);
        });
    };
    sidebar.routeIsCurrent = [self] { return self && self->routeIsCurrent(); };
    auto* sidebarShortcuts = new shortcuts::SidebarShortcuts(quickOpen, std::move(sidebar));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sidebarShortcuts);

    // The window's width picks what is shown, so the contents must never make the window
    // wider than the width it was given.
    setMinimumSize(1, 1);

    if (desktopWindowReady)
        m_resizeArea = new WindowResizeArea(this, kResizeBorder);

    connect(&m_shell, &router::NavigationShell::currentIndexChanged, this, [this] { updateDetailFlags(); });
    relayout(width());
}

ScaffoldAdaptiveUI::~ScaffoldAdaptiveUI() = default;

bool ScaffoldAdaptiveUI::routeIsCurrent() const
{
    if (!m_shell.router().shellVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // A dialog or sheet of the window's overlay layer lies above the shell.
    if (auto const* overlay = overlay::OverlayHost::of(this); overlay && overlay->canPop())
        return false;
    for (QWidget const* widget : window()->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->property(shortcuts::kPopupRouteProperty).toBool())
            return false;
    }
    return true;
}

void ScaffoldAdaptiveUI::showEvent(QShowEvent* event)
{
    if (!m_consumer && state::ProviderContainer::of(this)) {
        m_consumer = new state::Consumer(this);
        m_consumer->watch(toggleSidebarLeftProvider, [this](bool hidden) {
            m_sidebarHidden = hidden;
            m_holders[1]->setVisible(!hidden && m_contents[1]);
        });
        m_consumer->watch(toggleSidebarRightProvider, [this](bool shown) {
            m_detailShown = shown;
            updateDetailFlags();
        });
    }
    QWidget::showEvent(event);
}

void ScaffoldAdaptiveUI::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout(width());
}

QWidget* ScaffoldAdaptiveUI::makeContent(ScaffoldSlot slot, Breakpoint breakpoint)
{
    ShellEnvironment const& env = *m_environment;
    switch (slot) {
    case ScaffoldSlot::topNavigation: {
        auto const& make = breakpoint == Breakpoint::small ? env.smallCaption : env.topNavigation;
        return new PaneFocusScope(AppFocusPane::topBar, make ? make() : new QWidget);
    }
    case ScaffoldSlot::primaryNavigation:
        return new PaneFocusScope(AppFocusPane::sidebar, env.leftSideBar ? env.leftSideBar(m_shell) : new QWidget);
    case ScaffoldSlot::body: {
        QWidget* body = breakpoint == Breakpoint::small || !env.bodyWebLayout ? new QWidget : env.bodyWebLayout();
        if (!body->layout()) {
            auto* layout = new QVBoxLayout(body);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        m_bodyInner = body;
        return new PaneFocusScope(AppFocusPane::content, body);
    }
    case ScaffoldSlot::secondaryNavigation:
        return new PaneFocusScope(AppFocusPane::detail, env.detailPanel ? env.detailPanel() : new QWidget);
    }
    return nullptr;
}

void ScaffoldAdaptiveUI::placeBody(QWidget* content)
{
    QWidget* branches = m_shell.branchContainer();
    if (!branches || !content || !m_bodyInner)
        return;
    m_bodyInner->layout()->addWidget(branches);
    branches->show();
}

void ScaffoldAdaptiveUI::relayout(int width)
{
    Breakpoint const breakpoint = breakpointForWidth(width);
    m_breakpoint = breakpoint;
    QWidget* branches = m_shell.branchContainer();
    for (int i = 0; i < 4; ++i) {
        auto const slot = static_cast<ScaffoldSlot>(i);
        QString const key = slotKey(slot, breakpoint);
        if (key == m_keys[i] && (key.isEmpty() || m_contents[i]))
            continue;
        m_keys[i] = key;
        if (slot == ScaffoldSlot::body && branches && m_contents[i] && m_contents[i]->isAncestorOf(branches)) {
            // Lent out while the body's frame is replaced: the pages keep their state.
            branches->hide();
            branches->setParent(this);
        }
        delete m_contents[i].data();
        m_contents[i] = key.isEmpty() ? nullptr : makeContent(slot, breakpoint);
        if (m_contents[i])
            m_holders[i]->layout()->addWidget(m_contents[i]);
        if (slot == ScaffoldSlot::body)
            placeBody(m_contents[i]);
        bool const visible = m_contents[i] && !(slot == ScaffoldSlot::primaryNavigation && m_sidebarHidden);
        m_holders[i]->setVisible(visible);
    }
    bool const wantBottom = width <= kBottomNavigationMaxWidth;
    if (wantBottom && !m_bottom) {
        m_bottom = new PaneFocusScope(AppFocusPane::bottomNavigation, new BottomNavigation(m_shell));
        m_bottomHolder->layout()->addWidget(m_bottom);
    } else if (!wantBottom && m_bottom) {
        delete m_bottom.data();
    }
    m_bottomHolder->setVisible(wantBottom);
    updateDetailFlags();
}

void ScaffoldAdaptiveUI::updateDetailFlags()
{
    QWidget* detail = m_contents[static_cast<int>(ScaffoldSlot::secondaryNavigation)];
    if (!detail)
        return;
    for (QWidget* panel : detail->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        panel->setProperty("agentBranch", m_shell.currentIndex() == kAgentBranch);
        panel->setProperty("detailShown", m_detailShown);
    }
}

// ---- BottomNavigation

BottomNavigation::BottomNavigation(router::NavigationShell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("BottomNavigation"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto const& destinations = appDestinations();
    // The selection is kept here rather than by an exclusive button group: such a group
    // would choose a destination on every arrow key, while arrows only move the focus.
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        auto* button = new QToolButton;
        button->setText(destinations[i].labelEn);
        button->setToolTip(destinations[i].descriptionEn);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setObjectName(destinations[i].key);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(button);
        m_buttons.append(button);
        connect(button, &QToolButton::clicked, this, [this, i] {
            m_shell.goBranch(appDestinations()[i].branchIndex);
            sync();
        });
    }
    connect(&m_shell, &router::NavigationShell::currentIndexChanged, this, &BottomNavigation::sync);
    sync();
}

int BottomNavigation::selectedPosition() const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

void BottomNavigation::sync()
{
    int const selected = destinationPositionForBranch(m_shell.currentIndex());
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == selected);
}

}
