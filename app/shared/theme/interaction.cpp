#include "app/shared/theme/interaction.h"

namespace tessarin::theme {

QColor focusRingColor(ColorScheme const& scheme) { return withOpacity(scheme.onSurface, scheme.dark ? 42 : 48); }

QColor focusWashColor(ColorScheme const& scheme) { return withOpacity(scheme.primary, scheme.dark ? 8 : 6); }

QColor interactiveOverlay(ColorScheme const& scheme, InteractionStates states)
{
    if (states & InteractionState::pressed)
        return withOpacity(scheme.onSurface, 12);
    if (states & InteractionState::hovered)
        return withOpacity(scheme.onSurface, 6);
    if (states & InteractionState::focused)
        return focusWashColor(scheme);
    return Qt::transparent;
}

QColor interactiveBackground(ColorScheme const& scheme, InteractionStates states)
{
    if (states & InteractionState::pressed)
        return scheme.surfaceContainerHigh;
    if (states & InteractionState::hovered)
        return scheme.surfaceContainer;
    return Qt::transparent;
}

BorderSide focusAwareBorder(ColorScheme const& scheme, InteractionStates states, FocusHighlightMode mode,
    std::optional<BorderSide> baseSide, std::optional<BorderSide> ownBorder)
{
    if (ownBorder)
        return *ownBorder;
    if ((states & InteractionState::focused) && mode == FocusHighlightMode::keyboard)
        return BorderSide { focusRingColor(scheme), focusRingWidth };
    return baseSide.value_or(BorderSide {});
}

PanelCardDecoration desktopPanelCardDecoration(ColorScheme const& scheme)
{
    return PanelCardDecoration { scheme.surfaceContainer, scheme.outlineVariant, 1, roundOuter };
}

int desktopPanelCardHeight(int windowHeight) { return windowHeight - 56; }

QMargins desktopBodyInsets(bool rightPanelShown, bool leftSidebarShown)
{
    return QMargins(leftSidebarShown ? 0 : 5, 3, rightPanelShown ? 0 : 5, 0);
}

} // namespace tessarin::theme
