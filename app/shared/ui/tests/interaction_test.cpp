#include "app/platform/async/manual_clock.h"
#include "app/platform/overlay/overlay_host.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/app_context_menu.h"
#include "app/shared/ui/app_snack.h"
#include "app/shared/ui/focus_ring.h"
#include "app/shared/ui/interaction_wrappers.h"
#include "app/shared/ui/sidebar.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoroTask>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::ui;

namespace {

void setMode(theme::FocusHighlightMode mode) { theme::ThemeController::instance().setHighlightMode(mode); }

void hover(QWidget* widget, bool enter)
{
    QHoverEvent event(enter ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(2, 2), QPointF(2, 2), QPointF(-1, -1));
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(FocusRing, ShowsForKeyboardFocusOnlyAndNeverWhenOff)
{
    theme::ThemeController::instance().install();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    auto* other = new QLineEdit;
    column->addWidget(field);
    column->addWidget(other);
    auto* ring = FocusRing::wrap(field, 8);
    auto* off = FocusRing::wrap(other, 8, {}, false);
    window.show();
    QApplication::setActiveWindow(&window);
    setMode(theme::FocusHighlightMode::keyboard);
    field->setFocus();
    EXPECT_TRUE(ring->isShowing());
    // The ring is a sibling that reaches past the field, so its outline is not clipped.
    EXPECT_TRUE(ring->geometry().contains(field->geometry()));
    EXPECT_NE(ring->geometry(), field->geometry());
    setMode(theme::FocusHighlightMode::pointer);
    EXPECT_FALSE(ring->isShowing());
    setMode(theme::FocusHighlightMode::keyboard);
    other->setFocus();
    EXPECT_FALSE(ring->isShowing());
    EXPECT_FALSE(off->isShowing());
}

TEST(FocusableTap, EnterSpaceAndRepeatsActivate)
{
    FocusableTap tap(new QLabel("x"), "Open");
    int taps = 0;
    QObject::connect(&tap, &FocusableTap::tapped, [&] { ++taps; });
    for (auto key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space }) {
        QKeyEvent press(QEvent::KeyPress, key, {});
        QApplication::sendEvent(&tap, &press);
    }
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, {}, QString(), true);
    QApplication::sendEvent(&tap, &repeat);
    EXPECT_EQ(taps, 4);
    auto* accessible = QAccessible::queryAccessibleInterface(&tap);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Open");
}

TEST(HoverHighlight, DisabledKeepsIdleAndHoverBorderKeepsItsWidth)
{
    theme::ThemeController::instance().install();
    HoverHighlight::Options options;
    options.idleColor = Qt::white;
    options.hoverBorder = theme::BorderSide { Qt::red, 2 };
    HoverHighlight highlight(new QLabel("x"), options);
    highlight.show();
    EXPECT_EQ(highlight.currentBorder(), (theme::BorderSide { Qt::transparent, 2 }));
    hover(&highlight, true);
    EXPECT_TRUE(highlight.isHovered());
    EXPECT_EQ(highlight.targetColor(), theme::currentTheme().scheme.surfaceContainer);
    EXPECT_EQ(highlight.currentBorder().color, QColor(Qt::red));
    highlight.setHighlightEnabled(false);
    EXPECT_FALSE(highlight.isHovered());
    EXPECT_EQ(highlight.currentColor(), QColor(Qt::white));
    hover(&highlight, true);
    EXPECT_EQ(highlight.targetColor(), QColor(Qt::white));
    EXPECT_EQ(highlight.cursor().shape(), Qt::ArrowCursor);
}

TEST(HoverScope, VisibleBeforeThePointerComesHiddenAfterItLeavesUnlessFocusIsInside)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* inner = new QLineEdit;
    auto* scope = new HoverScope(inner);
    auto* outside = new QLineEdit;
    column->addWidget(scope);
    column->addWidget(outside);
    window.show();
    QApplication::setActiveWindow(&window);
    outside->setFocus();
    EXPECT_TRUE(scope->contentVisible());
    hover(scope, true);
    hover(scope, false);
    EXPECT_FALSE(scope->contentVisible());
    inner->setFocus();
    EXPECT_TRUE(scope->contentVisible());
}

TEST(AppContextMenu, FlatIndicesAndChoicesOutsideTheListRunNothing)
{
    QStringList ran;
    auto entry = [&ran](QString label) { return AppMenuItem { label, [&ran, label] { ran << label; } }; };
    AppMenuEntries const entries { AppMenuItem { "More", {}, {}, std::nullopt, false, { entry("B"), entry("C") } },
        entry("D") };
    auto const flat = AppContextMenu::flatten(entries);
    ASSERT_EQ(flat.size(), 3);
    EXPECT_EQ(flat[2].label, "D");
    EXPECT_EQ(QCoro::waitFor(AppContextMenu::choose(flat, 2)), 2);
    EXPECT_EQ(QCoro::waitFor(AppContextMenu::choose(flat, 3)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(AppContextMenu::choose(flat, -1)), std::nullopt);
    EXPECT_EQ(ran, QStringList({ "D" }));

    std::unique_ptr<QMenu> native(AppContextMenu::buildNative(entries));
    ASSERT_EQ(native->actions().size(), 2);
    ASSERT_TRUE(native->actions()[0]->menu());
    EXPECT_EQ(native->actions()[0]->menu()->actions().size(), 2);
    native->actions()[1]->trigger();
    EXPECT_EQ(ran, QStringList({ "D", "D" }));
}

TEST(AppContextMenu, AnEmptyBuilderOpensNoMenu)
{
    QWidget window;
    auto* child = new QLabel("x", &window);
    int built = 0;
    AppContextMenu::wrap(child, [&] {
        ++built;
        return AppMenuEntries {};
    });
    window.show();
    emit child->customContextMenuRequested(QPoint(1, 1));
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(child->findChildren<QMenu*>().isEmpty());
    AppContextMenu::wrap(child, [] { return AppMenuEntries { AppMenuItem { "Copy" } }; });
    emit child->customContextMenuRequested(QPoint(1, 1));
    EXPECT_FALSE(child->findChildren<QMenu*>().isEmpty());
}

TEST(AppContextMenu, PositionForWithoutAWindowIsTheFixedFallback)
{
    EXPECT_EQ(AppContextMenu::positionFor(nullptr), QMargins(100, 400, 100, 0));
    QWidget window;
    window.resize(400, 300);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(10, 20, 30, 40);
    EXPECT_EQ(AppContextMenu::positionFor(anchor), QMargins(10, 20, 360, 240));
}

TEST(AppContextMenu, CopyTextLeavesTheClipboardAloneForBlankText)
{
    QGuiApplication::clipboard()->setText("before");
    QWidget window;
    window.show();
    AppContextMenu::copyText(&window, "   ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    AppContextMenu::copyText(&window, " keep blanks ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), " keep blanks ");
}

TEST(AppSnack, ANewMessageReplacesTheShownOneAndEachKindKeepsItsTime)
{
    theme::ThemeController::instance().install();
    QWidget window;
    window.resize(800, 600);
    window.show();
    async::ManualClock clock;
    auto* host = overlay::OverlayHost::install(&window, clock);
    auto* first = AppSnack::show(&window, "one");
    auto* second = AppSnack::error(&window, "two");
    EXPECT_NE(first, second);
    EXPECT_EQ(host->currentMessage(), second);
    clock.advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(host->currentMessage(), second);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(host->currentMessage(), nullptr);

    AppSnack::success(&window, "three");
    clock.advance(std::chrono::milliseconds(2499));
    EXPECT_NE(host->currentMessage(), nullptr);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(host->currentMessage(), nullptr);

    AppSnack::show(&window, "undo?", AppSnackOptions { .actionLabel = "Undo", .onAction = [] {} });
    clock.advance(std::chrono::seconds(60));
    EXPECT_NE(host->currentMessage(), nullptr);
}

TEST(AppSnack, WideWindowsFloatAFixedWidthNarrowOnesSpanWithMargins)
{
    theme::ThemeController::instance().install();
    for (auto [windowWidth, width] : { std::pair { 600, 568 }, std::pair { 601, 420 } }) {
        QWidget window;
        window.resize(windowWidth, 500);
        window.show();
        async::ManualClock clock;
        overlay::OverlayHost::install(&window, clock);
        auto* bar = AppSnack::show(&window, "m");
        EXPECT_EQ(bar->width(), width) << windowWidth;
    }
}

TEST(Sidebar, ARowWithASemanticLabelIsOneSelectedButton)
{
    theme::ThemeController::instance().install();
    SidebarNavTile tile(
        "Home", theme::Glyph::home, theme::Glyph::home, true, [] {}, "Go home");
    auto* accessible = QAccessible::queryAccessibleInterface(&tile);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Go home");
    EXPECT_EQ(accessible->childCount(), 0);
    EXPECT_TRUE(accessible->state().selected);
    tile.setSelected(false);
    EXPECT_FALSE(accessible->state().selected);
    EXPECT_EQ(tile.tintColor().alpha() > 0, true); // fading out over 200 ms, not at once
}

TEST(Sidebar, ListTilesGroupLabelsAndTooltips)
{
    theme::ThemeController::instance().install();
    auto* status = new QLabel("syncing");
    SidebarListTile both({ .title = "T", .subtitle = "sub", .statusLine = status });
    EXPECT_EQ(both.subtitleWidget(), nullptr);
    SidebarListTile plain({ .title = "T", .subtitle = "sub", .tooltip = "" });
    EXPECT_NE(plain.subtitleWidget(), nullptr);
    EXPECT_TRUE(plain.toolTip().isEmpty());
    SidebarGroupLabel first("Today", true);
    SidebarGroupLabel later("Yesterday", false);
    EXPECT_EQ(first.shownText(), "TODAY");
    EXPECT_EQ(first.layout()->contentsMargins().top(), 4);
    EXPECT_EQ(later.layout()->contentsMargins().top(), 10);
}
