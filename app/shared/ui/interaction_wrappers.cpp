#include "app/shared/ui/interaction_wrappers.h"

#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/accessibility.h"
#include "app/shared/ui/focus_ring.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tessarin::ui {

SingleChildHost::SingleChildHost(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

FocusableTap::FocusableTap(QWidget* child, QString semanticLabel, double radius, QWidget* parent)
    : SingleChildHost(child, parent)
    , m_radius(radius)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    installAccessibility();
    setProperty(kSemanticButtonProperty, true);
    setAccessibleName(semanticLabel);
    setAttribute(Qt::WA_Hover);
    connect(&theme::ThemeController::instance(), &theme::ThemeController::highlightModeChanged, this,
        &FocusableTap::updateHighlight);
}

void FocusableTap::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        return;
    }
    SingleChildHost::keyPressEvent(event);
}

void FocusableTap::mousePressEvent(QMouseEvent* event)
{
    m_pressedInside = event->button() == Qt::LeftButton;
    event->accept();
}

void FocusableTap::mouseReleaseEvent(QMouseEvent* event)
{
    bool const click
        = m_pressedInside && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressedInside = false;
    if (click)
        emit tapped();
}

void FocusableTap::focusInEvent(QFocusEvent* event)
{
    SingleChildHost::focusInEvent(event);
    updateHighlight();
}

void FocusableTap::focusOutEvent(QFocusEvent* event)
{
    SingleChildHost::focusOutEvent(event);
    updateHighlight();
}

void FocusableTap::updateHighlight()
{
    bool const show
        = hasFocus() && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard;
    if (show == m_showHighlight)
        return;
    m_showHighlight = show;
    update();
}

void FocusableTap::paintEvent(QPaintEvent*)
{
    if (!m_showHighlight)
        return;
    QPainter painter(this);
    paintFocusOutline(painter, rect(), m_radius);
}

HoverHighlight::HoverHighlight(QWidget* child, Options options, QWidget* parent)
    : SingleChildHost(child, parent)
    , m_options(std::move(options))
    , m_current(m_options.idleColor)
{
    setAttribute(Qt::WA_Hover);
    if (child)
        child->installEventFilter(this);
    if (m_options.enabled)
        setCursor(Qt::PointingHandCursor);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(m_options.durationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](QVariant const& value) {
        m_current = value.value<QColor>();
        update();
    });
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this, [this] {
        m_animation->stop();
        m_current = targetColor();
        update();
    });
}

void HoverHighlight::setHighlightEnabled(bool enabled)
{
    if (enabled == m_options.enabled)
        return;
    m_options.enabled = enabled;
    if (enabled)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // Disabling clears the highlight at once.
    m_hovered = false;
    m_pressed = false;
    m_animation->stop();
    m_current = targetColor();
    update();
}

QColor HoverHighlight::targetColor() const
{
    QColor const hover = m_options.hoverColor.value_or(theme::currentTheme().scheme.surfaceContainer);
    if (!m_options.enabled)
        return m_options.idleColor;
    if (m_pressed)
        return m_options.pressColor.value_or(hover);
    if (m_hovered)
        return hover;
    return m_options.idleColor;
}

theme::BorderSide HoverHighlight::currentBorder() const
{
    if (m_options.enabled && (m_hovered || m_pressed) && m_options.hoverBorder)
        return *m_options.hoverBorder;
    if (m_options.idleBorder)
        return *m_options.idleBorder;
    if (m_options.hoverBorder)
        // Keeps the width so the layout does not move when the border appears.
        return theme::BorderSide { Qt::transparent, m_options.hoverBorder->width };
    return {};
}

void HoverHighlight::setHovered(bool hovered)
{
    if (hovered == m_hovered || !isVisible())
        return;
    m_hovered = hovered;
    animateTo(targetColor());
}

void HoverHighlight::setPressed(bool pressed)
{
    if (pressed == m_pressed || !isVisible())
        return;
    m_pressed = pressed;
    animateTo(targetColor());
}

void HoverHighlight::animateTo(QColor target)
{
    m_animation->stop();
    m_animation->setStartValue(m_current);
    m_animation->setEndValue(target);
    m_animation->start();
    update();
}

bool HoverHighlight::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        if (m_options.enabled)
            setHovered(true);
        break;
    case QEvent::HoverLeave:
        // Leaving always clears both flags.
        setPressed(false);
        setHovered(false);
        break;
    case QEvent::MouseButtonPress:
        if (m_options.enabled)
            setPressed(true);
        break;
    case QEvent::MouseButtonRelease:
        setPressed(false);
        break;
    default:
        break;
    }
    return SingleChildHost::event(event);
}

bool HoverHighlight::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_options.enabled)
        setPressed(true);
    else if (event->type() == QEvent::MouseButtonRelease)
        setPressed(false);
    return SingleChildHost::eventFilter(watched, event);
}

void HoverHighlight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_options.radius, m_options.radius);
    painter.fillPath(path, m_current);
    theme::BorderSide const border = currentBorder();
    if (!border.isNone() && border.color.alpha() > 0) {
        painter.setPen(QPen(border.color, border.width));
        qreal const half = border.width / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_options.radius, m_options.radius);
    }
}

HoverFade::HoverFade(QWidget* target, bool visible)
    : QObject(target)
    , m_target(target)
    , m_visible(visible)
{
    m_effect = new QGraphicsOpacityEffect(target);
    m_effect->setOpacity(visible ? 1.0 : 0.0);
    target->setGraphicsEffect(m_effect);
    target->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](QVariant const& value) { m_effect->setOpacity(value.toDouble()); });
}

void HoverFade::setShown(bool visible)
{
    if (visible == m_visible || !m_target)
        return;
    m_visible = visible;
    m_target->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    m_animation->stop();
    m_animation->setDuration(visible ? 150 : 300);
    m_animation->setStartValue(m_effect->opacity());
    m_animation->setEndValue(visible ? 1.0 : 0.0);
    m_animation->start();
}

double HoverFade::opacity() const { return m_effect->opacity(); }

HoverScope::HoverScope(QWidget* child, bool alwaysVisible, QWidget* parent)
    : SingleChildHost(child, parent)
    , m_alwaysVisible(alwaysVisible)
{
    setAttribute(Qt::WA_Hover);
    connect(qApp, &QApplication::focusChanged, this, [this] {
        bool const inside = focusIsWithin(this);
        if (inside != m_focusInside) {
            m_focusInside = inside;
            recompute();
        }
    });
}

bool HoverScope::contentVisible() const { return m_alwaysVisible || !m_pointerSeen || m_hovered || m_focusInside; }

bool HoverScope::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter) {
        m_hovered = true;
        m_pointerSeen = true;
        recompute();
    } else if (event->type() == QEvent::HoverLeave || event->type() == QEvent::Leave) {
        m_hovered = false;
        recompute();
    }
    return SingleChildHost::event(event);
}

void HoverScope::recompute()
{
    bool const visible = contentVisible();
    if (visible == m_lastVisible)
        return;
    m_lastVisible = visible;
    emit contentVisibleChanged(visible);
}

} // namespace tessarin::ui
