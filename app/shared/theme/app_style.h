#pragma once

// The application style: Fusion drawn from the current theme's tokens. Focus outlines of
// stock widgets follow the focus highlight mode (keyboard only), in the focus ring colour.

#include <QProxyStyle>

namespace tessarin::theme {

class AppStyle final : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    void drawPrimitive(
        PrimitiveElement element, QStyleOption const* option, QPainter* painter, QWidget const* widget) const override;
    int pixelMetric(PixelMetric metric, QStyleOption const* option, QWidget const* widget) const override;
    int styleHint(
        StyleHint hint, QStyleOption const* option, QWidget const* widget, QStyleHintReturn* returnData) const override;
};

} // namespace tessarin::theme
