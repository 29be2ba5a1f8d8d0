#include "app/shared/ui/feedback.h"

#include "app/shared/theme/interaction.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/elided_text.h"
#include "app/shared/ui/focus_ring.h"
#include "app/shared/ui/themed.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tessarin::ui {

namespace {

    bool isActivation(QKeyEvent const* event)
    {
        return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    }

    // One timer drives every skeleton, so a list of placeholders costs one timer.
    class SkeletonTicker final : public QObject {
    public:
        static SkeletonTicker& instance()
        {
            static auto* ticker = new SkeletonTicker;
            return *ticker;
        }
        void add(QWidget* widget)
        {
            m_widgets.insert(widget);
            if (!m_timer.isActive())
                m_timer.start();
        }
        void remove(QWidget* widget)
        {
            m_widgets.remove(widget);
            if (m_widgets.isEmpty())
                m_timer.stop();
        }
        // 0 to 1 and back over two seconds, eased in and out.
        double value() const
        {
            double const phase = std::fmod(m_clock.elapsed() / 1000.0, 2.0);
            double const linear = phase <= 1.0 ? phase : 2.0 - phase;
            return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(linear);
        }
        int count() const { return int(m_widgets.size()); }

    private:
        SkeletonTicker()
        {
            m_clock.start();
            m_timer.setInterval(33);
            QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
                for (QWidget* widget : std::as_const(m_widgets))
                    widget->update();
            });
        }
        QSet<QWidget*> m_widgets;
        QTimer m_timer;
        QElapsedTimer m_clock;
    };

    void paintPill(QPainter& painter, QRectF const& box, double radius, QColor const& fill, QColor const& border)
    {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, fill);
        if (border.alpha() > 0) {
            painter.setPen(QPen(border, 1));
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
    }

} // namespace

ErrorRetryWidget::ErrorRetryWidget(QString message, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    m_message = new QLabel(message, this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    m_retry = new QPushButton(QStringLiteral("Retry"), this);
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_retry, 0, Qt::AlignCenter);
    connect(m_retry, &QPushButton::clicked, this, [onRetry] {
        if (onRetry)
            onRetry();
    });
    followTheme(this, [this] {
        auto const& theme = theme::currentTheme();
        styleLabel(m_message, theme::bodyMediumTextStyle(), theme.scheme.onSurface);
        m_retry->setIcon(theme::glyphIcon(theme::Glyph::refresh, theme.accentInk));
        m_retry->setIconSize(QSize(15, 15));
        QPalette palette = m_retry->palette();
        palette.setColor(QPalette::ButtonText, theme.accentInk);
        m_retry->setPalette(palette);
    });
}

EditorSaveButton::EditorSaveButton(bool dirty, std::function<void()> onSave, QWidget* parent)
    : QWidget(parent)
    , m_dirty(dirty)
    , m_onSave(std::move(onSave))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setDirty(dirty);
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this,
        qOverload<>(&QWidget::update));
}

void EditorSaveButton::setDirty(bool dirty)
{
    m_dirty = dirty;
    setToolTip(dirty ? QStringLiteral("Save changes (Ctrl+S)") : QStringLiteral("Saved"));
    setAccessibleName(dirty ? QStringLiteral("Unsaved") : QStringLiteral("Saved"));
    updateGeometry();
    update();
}

namespace {
    theme::TextStyle unsavedStyle() { return theme::TextStyle { QString::fromLatin1(theme::kGeist), 10.5, 600, 1.2 }; }
}

QSize EditorSaveButton::sizeHint() const
{
    int width = 8 + 15 + 8;
    if (m_dirty)
        width += 4 + QFontMetrics(theme::fontFor(unsavedStyle())).horizontalAdvance(QStringLiteral("Unsaved"));
    return QSize(width, 15 + 16);
}

void EditorSaveButton::paintEvent(QPaintEvent*)
{
    auto const& theme = theme::currentTheme();
    QPainter painter(this);
    QColor const ink = m_dirty ? theme.accentInk : theme.mutedText();
    theme::paintGlyph(painter, QRectF(8, 8, 15, 15), theme::Glyph::save, ink, 15);
    if (m_dirty) {
        painter.setFont(theme::fontFor(unsavedStyle()));
        painter.setPen(ink);
        painter.drawText(QRectF(8 + 15 + 4, 0, width() - 27, height()), Qt::AlignVCenter, QStringLiteral("Unsaved"));
    }
    if (hasFocus() && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard)
        paintFocusOutline(painter, rect(), 8);
}

void EditorSaveButton::mouseReleaseEvent(QMouseEvent*)
{
    if (m_onSave)
        m_onSave();
}

void EditorSaveButton::keyPressEvent(QKeyEvent* event)
{
    if (isActivation(event) && m_onSave) {
        m_onSave();
        return;
    }
    QWidget::keyPressEvent(event);
}

AppSkeleton::AppSkeleton(std::optional<int> width, int height, double radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
{
    if (width)
        setFixedWidth(*width);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
    setAccessibleName(QStringLiteral("Loading"));
    SkeletonTicker::instance().add(this);
}

AppSkeleton::~AppSkeleton() { SkeletonTicker::instance().remove(this); }

double AppSkeleton::opacity() const { return 0.1 + 0.1 * SkeletonTicker::instance().value(); }

int AppSkeleton::liveCount() { return SkeletonTicker::instance().count(); }

void AppSkeleton::paintEvent(QPaintEvent*)
{
    QColor fill = theme::currentTheme().scheme.surfaceContainerHighest;
    fill.setAlphaF(opacity());
    QPainter painter(this);
    paintPill(painter, QRectF(rect()), m_radius, fill, Qt::transparent);
}

ExpandableText::ExpandableText(QString text, theme::TextStyle base, QWidget* parent)
    : QWidget(parent)
    , m_fallback(text.size() <= 1)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_text = new ElidedText(m_fallback ? QString::fromUtf8(fallbackText) : text, m_fallback ? base : base.with(12, 600),
        m_fallback ? 0 : 3, this);
    column->addWidget(m_text);
    m_more = new QLabel(QStringLiteral("Show more..."), this);
    column->addWidget(m_more);
    setCursor(Qt::PointingHandCursor);
    followTheme(this, [this, base] {
        auto const& theme = theme::currentTheme();
        m_text->setColor(base.color.value_or(theme.scheme.onSurface));
        styleLabel(m_more, base.with(12, 800), base.color.value_or(theme.scheme.onSurface));
    });
    apply();
}

void ExpandableText::mouseReleaseEvent(QMouseEvent*)
{
    if (m_fallback)
        return;
    m_expanded = !m_expanded;
    apply();
}

void ExpandableText::apply()
{
    m_text->setMaxLines(m_fallback || m_expanded ? 0 : 3);
    m_more->setVisible(!m_fallback && !m_expanded);
}

AuthRetryPill::AuthRetryPill(std::function<void()> onRetry, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_onRetry(std::move(onRetry))
    , m_compact(compact)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Could not load your account. Retry."));
    setToolTip(QStringLiteral("Could not load your account. Tap to retry."));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this,
        qOverload<>(&QWidget::update));
    connect(&theme::ThemeController::instance(), &theme::ThemeController::highlightModeChanged, this,
        qOverload<>(&QWidget::update));
}

namespace {
    theme::TextStyle pillStyle() { return theme::captionMediumTextStyle().with(13, 600); }
}

QSize AuthRetryPill::sizeHint() const
{
    QFontMetrics const metrics(theme::fontFor(pillStyle()));
    int const padY = m_compact ? 3 : 6;
    return QSize(10 + 14 + 5 + metrics.horizontalAdvance(QStringLiteral("Retry")) + 10,
        std::max(14, metrics.height()) + 2 * padY);
}

bool AuthRetryPill::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        m_hovered = true;
        update();
        break;
    case QEvent::HoverLeave:
        m_hovered = m_pressed = false;
        update();
        break;
    case QEvent::MouseButtonPress:
        m_pressed = true;
        update();
        return true;
    case QEvent::MouseButtonRelease:
        if (m_pressed && m_onRetry)
            m_onRetry();
        m_pressed = false;
        update();
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void AuthRetryPill::keyPressEvent(QKeyEvent* event)
{
    if (isActivation(event) && m_onRetry) {
        m_onRetry();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AuthRetryPill::paintEvent(QPaintEvent*)
{
    auto const& s = theme::currentTheme().scheme;
    QPainter painter(this);
    QRectF const box = QRectF(rect());
    paintPill(painter, box, 12, theme::withOpacity(s.errorContainer, 45), theme::withOpacity(s.error, 35));
    theme::InteractionStates states;
    if (m_pressed)
        states |= theme::InteractionState::pressed;
    if (m_hovered)
        states |= theme::InteractionState::hovered;
    if (hasFocus())
        states |= theme::InteractionState::focused;
    QColor const overlay = theme::interactiveOverlay(s, states);
    if (overlay.alpha() > 0)
        paintPill(painter, box, 12, overlay, Qt::transparent);
    theme::paintGlyph(
        painter, QRectF(10, (height() - 14) / 2.0, 14, 14), theme::Glyph::refresh, s.onErrorContainer, 14);
    painter.setFont(theme::fontFor(pillStyle()));
    painter.setPen(s.onErrorContainer);
    painter.drawText(QRectF(10 + 14 + 5, 0, width() - 29, height()), Qt::AlignVCenter, QStringLiteral("Retry"));
    if (hasFocus() && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard)
        paintFocusOutline(painter, box, 12);
}

ModelBadge::ModelBadge(ModelChip chip, QString authLabel, QWidget* parent)
    : QWidget(parent)
    , m_chip(chip)
    , m_authLabel(std::move(authLabel))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this,
        qOverload<>(&QWidget::update));
}

QString ModelBadge::text() const
{
    switch (m_chip) {
    case ModelChip::free:
        return QStringLiteral("FREE");
    case ModelChip::auth:
        return m_authLabel.toUpper();
    case ModelChip::vision:
        return QStringLiteral("VISION");
    case ModelChip::textOnly:
        return QStringLiteral("TEXT");
    }
    return {};
}

std::optional<theme::Glyph> ModelBadge::glyph() const
{
    if (m_chip == ModelChip::vision)
        return theme::Glyph::visibility;
    if (m_chip == ModelChip::textOnly)
        return theme::Glyph::textFields;
    return std::nullopt;
}

QColor ModelBadge::fillColor() const
{
    auto const& s = theme::currentTheme().scheme;
    switch (m_chip) {
    case ModelChip::free:
        return s.tertiaryContainer;
    case ModelChip::auth:
        return s.secondaryContainer;
    case ModelChip::vision:
        return s.primaryContainer;
    case ModelChip::textOnly:
        return s.surfaceContainerHighest;
    }
    return s.surface;
}

QColor ModelBadge::textColor() const
{
    auto const& theme = theme::currentTheme();
    switch (m_chip) {
    case ModelChip::free:
        return theme.scheme.onTertiaryContainer;
    case ModelChip::auth:
        return theme.scheme.onSecondaryContainer;
    case ModelChip::vision:
        return theme.scheme.onPrimaryContainer;
    case ModelChip::textOnly:
        return theme.mutedText();
    }
    return theme.scheme.onSurface;
}

namespace {
    theme::TextStyle chipStyle() { return theme::monoCaptionTextStyle().with(std::nullopt, 700); }
}

QSize ModelBadge::sizeHint() const
{
    QFontMetrics const metrics(theme::fontFor(chipStyle()));
    int const icon = glyph() ? 11 + 3 : 0;
    return QSize(6 + icon + metrics.horizontalAdvance(text()) + 6, metrics.height() + 4);
}

void ModelBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPill(painter, QRectF(rect()), 6, fillColor(), Qt::transparent);
    double x = 6;
    if (auto const icon = glyph()) {
        theme::paintGlyph(painter, QRectF(x, (height() - 11) / 2.0, 11, 11), *icon, textColor(), 11);
        x += 14;
    }
    painter.setFont(theme::fontFor(chipStyle()));
    painter.setPen(textColor());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter, text());
}

ModelBadge* ModelFreeBadge(QWidget* parent) { return new ModelBadge(ModelChip::free, {}, parent); }
ModelBadge* ModelAuthBadge(QString label, QWidget* parent)
{
    return new ModelBadge(ModelChip::auth, std::move(label), parent);
}
ModelBadge* ModelInputBadge(bool vision, QWidget* parent)
{
    return new ModelBadge(vision ? ModelChip::vision : ModelChip::textOnly, {}, parent);
}

} // namespace tessarin::ui
