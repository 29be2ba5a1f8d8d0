#include "app/shared/ui/app_card.h"

#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tessarin::ui {

namespace {

    void repaintOnThemeChange(QWidget* widget)
    {
        QObject::connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, widget,
            qOverload<>(&QWidget::update));
    }

    void paintBox(QPainter& painter, QRectF const& box, double radius, QColor const& fill, QColor const& border,
        double borderWidth)
    {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, fill);
        if (borderWidth > 0 && border.alpha() > 0) {
            qreal const half = borderWidth / 2;
            painter.setPen(QPen(border, borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
        }
    }

} // namespace

AppCard::AppCard(QWidget* content, Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("appCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(m_options.margin);
    outer->setSpacing(0);
    // The box is its own widget so the focus outline can ring it, margins left out.
    m_box = new QWidget(this);
    auto* inner = new QVBoxLayout(m_box);
    inner->setContentsMargins(m_options.padding);
    inner->setSpacing(0);
    if (content)
        inner->addWidget(content);
    outer->addWidget(m_box);
    repaintOnThemeChange(this);
    if (!isInteractive()) {
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_options.semanticLabel);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(200);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](QVariant const& value) {
        m_overlay = value.value<QColor>();
        update();
    });
    connect(&theme::ThemeController::instance(), &theme::ThemeController::highlightModeChanged, this,
        qOverload<>(&QWidget::update));
}

QRect AppCard::boxRect() const { return rect().marginsRemoved(m_options.margin); }

void AppCard::setStates(theme::InteractionStates states)
{
    if (states == m_states)
        return;
    m_states = states;
    QColor const target = theme::interactiveOverlay(theme::currentTheme().scheme, states);
    m_animation->stop();
    m_animation->setStartValue(m_overlay);
    m_animation->setEndValue(target);
    m_animation->start();
}

bool AppCard::event(QEvent* event)
{
    if (isInteractive()) {
        auto states = m_states;
        switch (event->type()) {
        case QEvent::HoverEnter:
            setStates(states | theme::InteractionState::hovered);
            break;
        case QEvent::HoverLeave:
            setStates(states
                & ~theme::InteractionStates(theme::InteractionState::hovered | theme::InteractionState::pressed));
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        case QEvent::MouseButtonPress:
            setStates(states | theme::InteractionState::pressed);
            return true;
        case QEvent::MouseButtonRelease: {
            bool const wasPressed = states.testFlag(theme::InteractionState::pressed);
            setStates(states & ~theme::InteractionStates(theme::InteractionState::pressed));
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (wasPressed && mouse->button() == Qt::LeftButton && rect().contains(mouse->position().toPoint()))
                m_options.onTap();
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void AppCard::keyPressEvent(QKeyEvent* event)
{
    if (isInteractive()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        m_options.onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AppCard::paintEvent(QPaintEvent*)
{
    auto const& theme = theme::currentTheme();
    QPainter painter(this);
    QRectF const box = boxRect();
    paintBox(painter, box, m_options.radius, m_options.background.value_or(theme.raisedSurface),
        m_options.border.value_or(theme.hairline), 1);
    if (m_overlay.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(box, m_options.radius, m_options.radius);
        painter.fillPath(path, m_overlay);
    }
    if (hasFocus() && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard)
        paintFocusOutline(painter, box, m_options.radius);
}

AppBadge::AppBadge(QString text, AppBadgeVariant variant, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_variant(variant)
{
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
}

namespace {
    theme::TextStyle badgeStyle(AppBadgeVariant variant)
    {
        if (variant == AppBadgeVariant::success)
            return theme::TextStyle { QString::fromLatin1(theme::kGeistMono), 11, 700, 1.2 };
        return theme::TextStyle { QString::fromLatin1(theme::kGeist), 12, 700, 1.2 };
    }
}

QColor AppBadge::fillColor() const
{
    auto const& s = theme::currentTheme().scheme;
    switch (m_variant) {
    case AppBadgeVariant::defaultVariant:
        return s.surfaceContainerHighest;
    case AppBadgeVariant::secondary:
        return s.surfaceContainerHigh;
    case AppBadgeVariant::destructive:
        return s.errorContainer;
    case AppBadgeVariant::success:
        return QColor::fromRgba(0x1F3ECF8E);
    }
    return s.surface;
}

QColor AppBadge::textColor() const
{
    auto const& theme = theme::currentTheme();
    switch (m_variant) {
    case AppBadgeVariant::defaultVariant:
        return theme.scheme.onSurface;
    case AppBadgeVariant::secondary:
        return theme.mutedText();
    case AppBadgeVariant::destructive:
        return theme.scheme.error;
    case AppBadgeVariant::success:
        return theme.accentInk;
    }
    return theme.scheme.onSurface;
}

QSize AppBadge::sizeHint() const
{
    QFontMetrics const metrics(theme::fontFor(badgeStyle(m_variant)));
    return QSize(metrics.horizontalAdvance(m_text) + 16, metrics.height() + 8);
}

void AppBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor const border = m_variant == AppBadgeVariant::success ? theme::withOpacity(QColor::fromRgba(0xFF3ECF8E), 16)
                                                                : QColor(Qt::transparent);
    paintBox(painter, QRectF(rect()), 6, fillColor(), border, m_variant == AppBadgeVariant::success ? 1 : 0);
    painter.setFont(theme::fontFor(badgeStyle(m_variant)));
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

AppSeparator::AppSeparator(Qt::Orientation axis, QWidget* parent)
    : QWidget(parent)
    , m_axis(axis)
{
    if (axis == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    repaintOnThemeChange(this);
}

QSize AppSeparator::sizeHint() const { return m_axis == Qt::Horizontal ? QSize(32, 33) : QSize(33, 32); }

void AppSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor const colour = theme::currentTheme().scheme.outlineVariant;
    if (m_axis == Qt::Horizontal)
        painter.fillRect(QRectF(0, 16, width(), 0.5), colour);
    else
        painter.fillRect(QRectF(16, 0, 0.5, height()), colour);
}

AppTableLeading::AppTableLeading(theme::Glyph icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
{
    setFixedSize(36, 36);
    repaintOnThemeChange(this);
}

void AppTableLeading::paintEvent(QPaintEvent*)
{
    auto const& s = theme::currentTheme().scheme;
    QPainter painter(this);
    paintBox(painter, QRectF(rect()), 8, s.surfaceContainerHighest, s.outlineVariant, 1);
    theme::paintGlyph(painter, QRectF(rect()), m_icon, s.onSurface, 18);
}

} // namespace tessarin::ui
