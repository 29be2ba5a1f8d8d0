#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/app_button.h"
#include "app/shared/ui/app_card.h"
#include "app/shared/ui/body_web_layout.h"
#include "app/shared/ui/elided_text.h"
#include "app/shared/ui/feedback.h"
#include "app/shared/ui_state/interface_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::ui;

namespace {

struct ThemeScope {
    explicit ThemeScope(bool dark)
    {
        theme::ThemeController::instance().install();
        theme::ThemeController::instance().setDark(dark);
        theme::ThemeController::instance().setHighlightMode(theme::FocusHighlightMode::pointer);
    }
};

// The colour at the middle of the left padding, away from text and rounded corners.
QRgb fillAt(QWidget& widget)
{
    widget.resize(widget.sizeHint());
    QImage const image = widget.grab().toImage();
    return image.pixel(5, image.height() / 2);
}

} // namespace

TEST(AppButton, FillsByVariantThemeAndState)
{
    struct Case {
        bool dark;
        AppButtonVariant variant;
        bool enabled;
        QRgb fill;
    };
    for (auto const& c : {
             Case { false, AppButtonVariant::primary, true, 0xFF3ECF8E },
             Case { false, AppButtonVariant::primary, false, 0xFFD4D4D4 }, // outlineVariant
             Case { true, AppButtonVariant::primary, false, 0xFF3E3E3E },
             Case { false, AppButtonVariant::secondary, true, 0xFFF0F0F0 },
             Case { true, AppButtonVariant::secondary, true, 0xFF242424 },
             Case { false, AppButtonVariant::destructive, true, 0xFFB3261E },
             Case { true, AppButtonVariant::destructive, true, 0xFFFF453A },
         }) {
        ThemeScope scope(c.dark);
        AppButton::Options options { .text = "Go", .variant = c.variant };
        if (c.enabled)
            options.onPressed = [] {};
        AppButton button(options);
        EXPECT_EQ(fillAt(button), c.fill) << int(c.variant) << " dark=" << c.dark << " enabled=" << c.enabled;
    }
}

TEST(AppButton, FocusRingOnlyWhereTheVariantHasNoBorderOfItsOwn)
{
    ThemeScope scope(false);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* primary = new AppButton({ .text = "A", .onPressed = [] {} });
    auto* outline = new AppButton({ .text = "B", .onPressed = [] {}, .variant = AppButtonVariant::outline });
    column->addWidget(primary);
    column->addWidget(outline);
    window.show();
    QApplication::setActiveWindow(&window);
    theme::ThemeController::instance().setHighlightMode(theme::FocusHighlightMode::keyboard);
    primary->setFocus();
    EXPECT_DOUBLE_EQ(primary->borderSide().width, theme::focusRingWidth);
    theme::ThemeController::instance().setHighlightMode(theme::FocusHighlightMode::pointer);
    EXPECT_TRUE(primary->borderSide().isNone());
    theme::ThemeController::instance().setHighlightMode(theme::FocusHighlightMode::keyboard);
    outline->setFocus();
    EXPECT_EQ(outline->borderSide(), (theme::BorderSide { QColor::fromRgba(0xFFD4D4D4), 1 }));
}

TEST(AppButton, LoadingIgnoresPressesAndNarrowWindowsGrowSmallButtons)
{
    ThemeScope scope(true);
    int presses = 0;
    AppButton button({ .text = "Save", .onPressed = [&] { ++presses; }, .loading = true });
    button.click();
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(button.isEnabled());
    button.setLoading(false);
    button.click();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(appButtonHeight(AppButtonSize::small, 599), 44);
    EXPECT_EQ(appButtonHeight(AppButtonSize::small, 600), 30);
    EXPECT_EQ(appButtonHeight(AppButtonSize::large, 300), 44);
}

TEST(AppCard, WithoutATapItTakesNoFocusAndShowsNoOverlay)
{
    ThemeScope scope(false);
    AppCard still(new QLabel("x"), {});
    EXPECT_EQ(still.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(still.isInteractive());
    int taps = 0;
    AppCard tappable(new QLabel("x"), { .onTap = [&] { ++taps; } });
    EXPECT_EQ(tappable.focusPolicy(), Qt::StrongFocus);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, {});
    QApplication::sendEvent(&tappable, &space);
    EXPECT_EQ(taps, 1);
}

TEST(AppBadge, VariantsTakeTheirRoles)
{
    ThemeScope scope(false);
    EXPECT_EQ(AppBadge("a", AppBadgeVariant::destructive).fillColor(), theme::currentTheme().scheme.errorContainer);
    EXPECT_EQ(AppBadge("a", AppBadgeVariant::success).textColor(), QColor::fromRgba(0xFF0B7A4B));
    EXPECT_EQ(AppBadge("a", AppBadgeVariant::secondary).textColor(), theme::currentTheme().mutedText());
}

TEST(ExpandableText, FallbackForTinyTextsAndATapToggles)
{
    ThemeScope scope(false);
    ExpandableText tiny("-", theme::bodyMediumTextStyle());
    EXPECT_EQ(tiny.textWidget()->text(), QString::fromUtf8(ExpandableText::fallbackText));
    EXPECT_TRUE(tiny.moreLabel()->isHidden());
    ExpandableText text(QString(600, 'a').replace(QRegularExpression("(a{9})"), "\\1 "), theme::bodyMediumTextStyle());
    text.resize(200, 200);
    text.show();
    EXPECT_FALSE(text.isExpanded());
    EXPECT_TRUE(text.textWidget()->isElided());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&text, &release);
    EXPECT_TRUE(text.isExpanded());
    EXPECT_TRUE(text.moreLabel()->isHidden());
    QApplication::sendEvent(&text, &release);
    EXPECT_FALSE(text.isExpanded());
}

TEST(EditorSaveButton, SavesInBothStates)
{
    ThemeScope scope(true);
    int saves = 0;
    EditorSaveButton button(false, [&] { ++saves; });
    EXPECT_EQ(button.toolTip(), "Saved");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&button, &release);
    button.setDirty(true);
    EXPECT_EQ(button.toolTip(), "Save changes (Ctrl+S)");
    QApplication::sendEvent(&button, &release);
    EXPECT_EQ(saves, 2);
}

TEST(AppSkeleton, OneTickerForAllAndOpacityInRange)
{
    ThemeScope scope(false);
    int const before = AppSkeleton::liveCount();
    {
        AppSkeleton a(10, 10);
        AppSkeleton b(std::nullopt, 10);
        EXPECT_EQ(AppSkeleton::liveCount(), before + 2);
        EXPECT_GE(a.opacity(), 0.1);
        EXPECT_LE(a.opacity(), 0.2);
    }
    EXPECT_EQ(AppSkeleton::liveCount(), before);
}

TEST(ModelBadges, TextsAndColours)
{
    ThemeScope scope(false);
    std::unique_ptr<ModelBadge> free(ModelFreeBadge());
    std::unique_ptr<ModelBadge> auth(ModelAuthBadge("OAuth token"));
    std::unique_ptr<ModelBadge> text(ModelInputBadge(false));
    EXPECT_EQ(free->text(), "FREE");
    EXPECT_EQ(auth->text(), "OAUTH TOKEN");
    EXPECT_EQ(text->text(), "TEXT");
    EXPECT_EQ(free->fillColor(), theme::currentTheme().scheme.tertiaryContainer);
}

TEST(BodyWebLayout, InsetsFollowTheSidebarThePanelAndTheBreakpoint)
{
    ThemeScope scope(false);
    struct Case {
        int windowWidth;
        bool leftHidden;
        bool panelShown;
        QRect card;
    };
    for (auto const& c : {
             Case { 1300, true, false, QRect(5, 3, 1290, 744) }, Case { 1300, false, true, QRect(0, 3, 1300, 744) },
             Case { 1199, false, true, QRect(0, 3, 1194, 744) }, // the panel does not count below 1200
         }) {
        state::ProviderContainer container;
        QWidget window;
        container.attachTo(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* body = new BodyWebLayout(new QLabel("page"));
        layout->addWidget(body);
        auto keepLeft = container.listen(ui_state::toggleSidebarLeftProvider, [](auto const*, auto const&) {});
        auto keepRight = container.listen(ui_state::toggleSidebarRightProvider, [](auto const*, auto const&) {});
        if (c.leftHidden)
            container.notifier(ui_state::toggleSidebarLeftProvider).toggle();
        if (c.panelShown)
            container.notifier(ui_state::toggleSidebarRightProvider).show();
        window.resize(c.windowWidth, 800);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(body->cardGeometry(), c.card) << c.windowWidth;
    }
}

TEST(AppButton, FollowsTheWidthOfItsWindow)
{
    ThemeScope scope(false);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new AppButton({ .text = "Go", .onPressed = [] {}, .size = AppButtonSize::small });
    column->addWidget(button);
    window.resize(800, 300);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(button->sizeHint().height(), 30);
    window.resize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(button->sizeHint().height(), 44);
    EXPECT_EQ(button->height(), 44);
}
