#include "app/shared/ui/app_button.h"

#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/focus_ring.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace tessarin::ui {

namespace {
    QColor argb(quint32 value) { return QColor::fromRgba(value); }
}

AppButtonMetrics appButtonMetrics(AppButtonSize size)
{
    switch (size) {
    case AppButtonSize::small:
        return { 12, 8, 12.5, 30 };
    case AppButtonSize::medium:
        return { 16, 10, 13, 36 };
    case AppButtonSize::large:
        return { 18, 12, 14, 38 };
    }
    return { 16, 10, 13, 36 };
}

int appButtonHeight(AppButtonSize size, int windowWidth)
{
    int const height = appButtonMetrics(size).height;
    return windowWidth < 600 && height < 44 ? 44 : height;
}

AppButton::AppButton(Options options, QWidget* parent)
    : QAbstractButton(parent)
    , m_options(std::move(options))
{
    setText(m_options.text);
    setAccessibleName(m_options.text);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(m_options.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setEnabled(m_options.onPressed && !m_options.loading);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_options.onPressed && !m_options.loading)
            m_options.onPressed();
    });
    m_spin = new QTimer(this);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_spinAngle = (m_spinAngle + 8) % 360;
        update();
    });
    if (m_options.loading)
        m_spin->start();
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this,
        qOverload<>(&QWidget::update));
    connect(&theme::ThemeController::instance(), &theme::ThemeController::highlightModeChanged, this,
        qOverload<>(&QWidget::update));
}

void AppButton::setLoading(bool loading)
{
    m_options.loading = loading;
    setEnabled(m_options.onPressed && !loading);
    if (loading)
        m_spin->start();
    else
        m_spin->stop();
    updateGeometry();
    update();
}

QColor AppButton::fillColor() const
{
    auto const& theme = theme::currentTheme();
    bool const dark = theme.isDark();
    switch (m_options.variant) {
    case AppButtonVariant::primary:
        if (!hasOverride())
            return isEnabled() ? argb(0xFF3ECF8E) : theme.scheme.outlineVariant;
        return m_options.background.value_or(argb(0xFF3ECF8E));
    case AppButtonVariant::secondary:
        return m_options.background.value_or(dark ? argb(0xFF242424) : argb(0xFFF0F0F0));
    case AppButtonVariant::outline:
    case AppButtonVariant::ghost:
        return m_options.background.value_or(Qt::transparent);
    case AppButtonVariant::destructive:
        return m_options.background.value_or(theme.scheme.error);
    }
    return Qt::transparent;
}

QColor AppButton::foregroundColor() const
{
    auto const& theme = theme::currentTheme();
    switch (m_options.variant) {
    case AppButtonVariant::primary:
        return m_options.foreground.value_or(argb(0xFF0A0A0A));
    case AppButtonVariant::secondary:
    case AppButtonVariant::outline:
        return m_options.foreground.value_or(theme.scheme.onSurface);
    case AppButtonVariant::ghost:
        return m_options.foreground.value_or(theme.accentInk);
    case AppButtonVariant::destructive:
        return m_options.foreground.value_or(theme.scheme.onError);
    }
    return theme.scheme.onSurface;
}

std::optional<theme::BorderSide> AppButton::ownBorder() const
{
    bool const dark = theme::currentTheme().isDark();
    switch (m_options.variant) {
    case AppButtonVariant::primary:
        if (hasOverride() && m_options.border)
            return theme::BorderSide { *m_options.border, 1 };
        return std::nullopt;
    case AppButtonVariant::secondary:
        return theme::BorderSide { m_options.border.value_or(dark ? argb(0xFF2E2E2E) : argb(0xFFEDEDED)), 1 };
    case AppButtonVariant::outline:
        return theme::BorderSide { m_options.border.value_or(dark ? argb(0xFF3E3E3E) : argb(0xFFD4D4D4)), 1 };
    case AppButtonVariant::ghost:
    case AppButtonVariant::destructive:
        return std::nullopt;
    }
    return std::nullopt;
}

theme::InteractionStates AppButton::states() const
{
    theme::InteractionStates states;
    if (!isEnabled())
        states |= theme::InteractionState::disabled;
    if (isDown())
        states |= theme::InteractionState::pressed;
    if (underMouse() && isEnabled())
        states |= theme::InteractionState::hovered;
    if (hasFocus())
        states |= theme::InteractionState::focused;
    return states;
}

theme::BorderSide AppButton::borderSide() const
{
    auto const& controller = theme::ThemeController::instance();
    auto const own = ownBorder();
    return theme::focusAwareBorder(controller.scheme(), states(), controller.highlightMode(), own, own);
}

QColor AppButton::overlayColor() const
{
    // The plain primary, secondary, outline and ghost variants have no hover overlay of
    // their own; the others take the shared one.
    bool const noOverlay = m_options.variant == AppButtonVariant::secondary
        || m_options.variant == AppButtonVariant::outline || m_options.variant == AppButtonVariant::ghost
        || (m_options.variant == AppButtonVariant::primary && !hasOverride());
    if (noOverlay || !isEnabled())
        return Qt::transparent;
    return theme::interactiveOverlay(theme::currentTheme().scheme, states());
}

int AppButton::windowWidth() const { return window() && window() != this ? window()->width() : 1200; }

QSize AppButton::sizeHint() const
{
    auto const sizes = appButtonMetrics(m_options.size);
    theme::TextStyle const style { QString::fromLatin1(theme::kGeist), sizes.fontSize, 600, 1.2 };
    QFontMetrics const metrics(theme::fontFor(style));
    int content = m_options.loading ? 16 : metrics.horizontalAdvance(m_options.text);
    if (m_options.icon && !m_options.loading)
        content += int(sizes.fontSize) + 8;
    return QSize(content + 2 * sizes.paddingX, appButtonHeight(m_options.size, windowWidth()));
}

bool AppButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The height depends on the window's width: follow the window it is shown in.
        if (window() != this && window() != m_watchedWindow) {
            if (m_watchedWindow)
                m_watchedWindow->removeEventFilter(this);
            m_watchedWindow = window();
            m_watchedWindow->installEventFilter(this);
        }
        updateGeometry();
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

bool AppButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        updateGeometry();
    return QAbstractButton::eventFilter(watched, event);
}

void AppButton::paintEvent(QPaintEvent*)
{
    auto const sizes = appButtonMetrics(m_options.size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF const box = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path, fillColor());
    QColor const overlay = overlayColor();
    if (overlay.alpha() > 0)
        painter.fillPath(path, overlay);
    theme::BorderSide const border = borderSide();
    if (!border.isNone()) {
        qreal const half = border.width / 2;
        painter.setPen(QPen(border.color, border.width));
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), 8, 8);
    }
    QColor ink = foregroundColor();
    if (!isEnabled() && !m_options.loading && m_options.variant != AppButtonVariant::primary)
        ink = theme::withOpacity(ink, 38);
    if (m_options.loading) {
        QRectF const spinner(box.center().x() - 8, box.center().y() - 8, 16, 16);
        painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(spinner.adjusted(1, 1, -1, -1), -m_spinAngle * 16, 270 * 16);
        return;
    }
    bool const plainPrimary = m_options.variant == AppButtonVariant::primary && !hasOverride();
    theme::TextStyle const style { QString::fromLatin1(theme::kGeist), sizes.fontSize, plainPrimary ? 700 : 600, 1.2 };
    QFont const font = theme::fontFor(style);
    QFontMetrics const metrics(font);
    int const textWidth = metrics.horizontalAdvance(m_options.text);
    int const iconWidth = m_options.icon ? int(sizes.fontSize) + 8 : 0;
    double x = box.center().x() - (textWidth + iconWidth) / 2.0;
    if (m_options.icon) {
        theme::paintGlyph(painter, QRectF(x, box.center().y() - sizes.fontSize / 2, sizes.fontSize, sizes.fontSize),
            *m_options.icon, ink, sizes.fontSize);
        x += iconWidth;
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, m_options.text);
}

} // namespace tessarin::ui
