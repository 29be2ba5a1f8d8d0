#include "app/shared/ui/focus_ring.h"

#include "app/shared/theme/theme_controller.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace tessarin::ui {

namespace {
    // Room around the child for the outline's half that lies outside it.
    constexpr int kBleed = 2;
}

bool focusIsWithin(QWidget const* widget)
{
    QWidget const* focus = QApplication::focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

void paintFocusOutline(QPainter& painter, QRectF const& rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::focusRingColor(theme::currentTheme().scheme), theme::focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    qreal const half = theme::focusRingWidth / 2;
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

FocusRing* FocusRing::wrap(QWidget* child, double radius, QMargins inset, bool enabled)
{
    if (!child || !child->parentWidget())
        return nullptr;
    return new FocusRing(child, radius, inset, enabled);
}

FocusRing::FocusRing(QWidget* child, double radius, QMargins inset, bool enabled)
    : QWidget(child->parentWidget())
    , m_child(child)
    , m_radius(radius)
    , m_inset(inset)
    , m_enabled(enabled)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    child->installEventFilter(this);
    connect(child, &QObject::destroyed, this, &QObject::deleteLater);
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
    connect(
        &theme::ThemeController::instance(), &theme::ThemeController::highlightModeChanged, this, [this] { update(); });
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this,
        [this] { QWidget::update(); });
    place();
    update();
}

void FocusRing::setEnabledRing(bool enabled)
{
    m_enabled = enabled;
    update();
}

void FocusRing::update()
{
    bool const showing = m_enabled && m_child && m_child->isVisible() && focusIsWithin(m_child)
        && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard;
    if (showing != m_showing) {
        m_showing = showing;
        setVisible(showing);
        if (showing) {
            place();
            raise();
        }
    }
}

void FocusRing::place()
{
    if (m_child)
        setGeometry(m_child->geometry().adjusted(-kBleed, -kBleed, kBleed, kBleed));
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_child) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        case QEvent::Show:
        case QEvent::Hide:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF const area = QRectF(rect()).adjusted(kBleed, kBleed, -kBleed, -kBleed).marginsRemoved(m_inset.toMarginsF());
    paintFocusOutline(painter, area, m_radius);
}

} // namespace tessarin::ui
