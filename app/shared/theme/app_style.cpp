#include "app/shared/theme/app_style.h"

#include "app/shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace tessarin::theme {

AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void AppStyle::drawPrimitive(
    PrimitiveElement element, QStyleOption const* option, QPainter* painter, QWidget const* widget) const
{
    if (element == PE_FrameFocusRect) {
        auto const& controller = ThemeController::instance();
        if (controller.highlightMode() != FocusHighlightMode::keyboard)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(focusRingColor(controller.scheme()), focusRingWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.75, 0.75, -0.75, -0.75), roundSupa, roundSupa);
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int AppStyle::pixelMetric(PixelMetric metric, QStyleOption const* option, QWidget const* widget) const
{
    // Thin scroll bars, as the themes ask.
    if (metric == PM_ScrollBarExtent)
        return 9;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(
    StyleHint hint, QStyleOption const* option, QWidget const* widget, QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_FlashTriggeredItem)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace tessarin::theme
