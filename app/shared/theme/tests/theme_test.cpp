#include "app/shared/theme/color_scheme.h"
#include "app/shared/theme/fonts.h"
#include "app/shared/theme/interaction.h"
#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tessarin::theme;

namespace {
QRgb rgba(QColor const& colour) { return colour.rgba(); }
}

TEST(Themes, SchemesHoldTheirRoles)
{
    auto const& light = Themes::lightTheme();
    auto const& dark = Themes::darkTheme();
    EXPECT_EQ(rgba(light.scheme.primary), 0xFF3ECF8Eu);
    EXPECT_EQ(rgba(light.scheme.error), 0xFFB3261Eu);
    EXPECT_EQ(rgba(dark.scheme.error), 0xFFFF453Au);
    EXPECT_EQ(rgba(dark.scheme.errorContainer), 0x33FF453Au); // 20 %
    EXPECT_EQ(rgba(light.scheme.scrim), 0x40000000u); // black at 25 %
    EXPECT_EQ(rgba(light.accentInk), 0xFF0B7A4Bu);
    EXPECT_EQ(rgba(dark.accentInk), 0xFF3ECF8Eu);
    EXPECT_EQ(rgba(light.hairline), 0xFFEDEDEDu);
    EXPECT_EQ(rgba(dark.hairline), 0xFF2E2E2Eu);
    // The dark page is darker than what sits on it.
    EXPECT_EQ(rgba(dark.pageBackground), 0xFF121212u);
    for (QColor const& raised : { dark.raisedSurface, dark.overlaySurface, dark.snackBackground })
        EXPECT_EQ(rgba(raised), 0xFF171717u);
    EXPECT_TRUE(dark.scheme.tertiaryContainer.isValid());
    // Built once: the same object every time.
    EXPECT_EQ(&Themes::lightTheme(), &light);
}

TEST(TextStyles, TheScaleAndItsTwins)
{
    EXPECT_EQ(bodyLargeSecondaryTextStyle(), bodyLargeTextStyle());
    EXPECT_EQ(captionLightSecondaryTextStyle(), captionLightTextStyle());
    EXPECT_DOUBLE_EQ(captionMediumTextStyle().size, 12.5);
    EXPECT_EQ(titleLargeTextStyle().weight, 800);
    EXPECT_DOUBLE_EQ(kickerTextStyle().letterSpacing, 0.88);
    EXPECT_TRUE(monoCaptionTextStyle().isMono());
    EXPECT_EQ(monoCaptionTextStyle().fallbacks(), QStringList({ "GeistMono", "monospace" }));
    EXPECT_EQ(bodyMediumTextStyle().fallbacks(), QStringList({ "Geist", "system-ui" }));
    auto const mono = monoTextStyle(Qt::red, 13);
    EXPECT_DOUBLE_EQ(mono.height, 1.33);
    EXPECT_EQ(mono.weight, 500);
    EXPECT_EQ(mono.color, QColor(Qt::red));
    EXPECT_EQ(textStyleNamed("kickerTextStyle"), kickerTextStyle());
    EXPECT_FALSE(textStyleNamed("nope"));
    EXPECT_EQ(textStyleNames().size(), 14);
}

TEST(TextStyles, FontsKeepFractionalSizesAndFallBackToInstalledFamilies)
{
    setUpAppFonts();
    QFont const caption = fontFor(captionMediumTextStyle());
    EXPECT_NEAR(QFontInfo(caption).pixelSize(), 12.5, 0.6);
    EXPECT_NE(caption.pointSizeF() * 10, std::round(caption.pointSizeF()) * 10); // not rounded to whole points
    EXPECT_TRUE(QFontInfo(fontFor(monoCaptionTextStyle())).fixedPitch());
    EXPECT_FALSE(QFontInfo(fontFor(bodyMediumTextStyle())).fixedPitch());
    EXPECT_FALSE(resolvedFamily("Geist").isEmpty());
}

TEST(Interaction, StateColoursTakeTheFirstMatchingState)
{
    auto const& s = Themes::lightTheme().scheme;
    auto const all = InteractionState::pressed | InteractionState::hovered | InteractionState::focused;
    EXPECT_EQ(interactiveOverlay(s, all), withOpacity(s.onSurface, 12));
    EXPECT_EQ(
        interactiveOverlay(s, InteractionState::hovered | InteractionState::focused), withOpacity(s.onSurface, 6));
    EXPECT_EQ(interactiveOverlay(s, InteractionState::focused), focusWashColor(s));
    EXPECT_EQ(interactiveOverlay(s, {}).alpha(), 0);
    EXPECT_EQ(interactiveBackground(s, InteractionState::focused).alpha(), 0);
    EXPECT_EQ(interactiveBackground(s, InteractionState::hovered), s.surfaceContainer);
    EXPECT_EQ(focusRingColor(Themes::darkTheme().scheme).alpha(), 107); // 42 %
    EXPECT_EQ(focusRingColor(s).alpha(), 122); // 48 %
    EXPECT_EQ(focusWashColor(s).alpha(), 15); // 6 %
}

TEST(Interaction, FocusAwareBorderYieldsToABordersOwn)
{
    auto const& s = Themes::darkTheme().scheme;
    BorderSide const own { Qt::gray, 1 };
    auto const focused = InteractionStates(InteractionState::focused);
    EXPECT_EQ(focusAwareBorder(s, focused, FocusHighlightMode::keyboard).width, focusRingWidth);
    EXPECT_TRUE(focusAwareBorder(s, focused, FocusHighlightMode::pointer).isNone());
    EXPECT_EQ(focusAwareBorder(s, focused, FocusHighlightMode::pointer, own), own);
    EXPECT_EQ(focusAwareBorder(s, focused, FocusHighlightMode::keyboard, own, own), own);
    EXPECT_TRUE(focusAwareBorder(s, {}, FocusHighlightMode::keyboard).isNone());
}

TEST(Interaction, BodyInsetsAndRadii)
{
    EXPECT_EQ(desktopBodyInsets(false, false), QMargins(5, 3, 5, 0));
    EXPECT_EQ(desktopBodyInsets(true, true), QMargins(0, 3, 0, 0));
    EXPECT_EQ(desktopPanelCardHeight(800), 744);
    EXPECT_EQ(tessarin::theme::round, roundCard);
    auto const card = desktopPanelCardDecoration(Themes::lightTheme().scheme);
    EXPECT_EQ(card.fill, Themes::lightTheme().scheme.surfaceContainer);
    EXPECT_DOUBLE_EQ(card.radius, roundOuter);
}

TEST(ThemeController, SwitchingChangesThePaletteAndTellsOnlyOnChange)
{
    auto& controller = ThemeController::instance();
    controller.install();
    controller.setDark(true);
    QSignalSpy changes(&controller, &ThemeController::themeChanged);
    controller.setDark(true);
    EXPECT_EQ(changes.count(), 0);
    controller.setDark(false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Themes::lightTheme().pageBackground);
    EXPECT_EQ(&controller.theme(), &Themes::lightTheme());
    controller.setDark(true);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Themes::darkTheme().pageBackground);
}

TEST(ThemeController, TheLastInputKindSetsTheHighlightMode)
{
    auto& controller = ThemeController::instance();
    controller.install();
    QWidget widget;
    widget.show();
    QSignalSpy modes(&controller, &ThemeController::highlightModeChanged);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &press);
    EXPECT_EQ(controller.highlightMode(), FocusHighlightMode::pointer);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, {});
    QApplication::sendEvent(&widget, &key);
    EXPECT_EQ(controller.highlightMode(), FocusHighlightMode::keyboard);
    EXPECT_EQ(modes.count(), 2);
}
