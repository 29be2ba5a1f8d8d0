#include "app/shared/ui/sidebar.h"

#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/accessibility.h"
#include "app/shared/ui/elided_text.h"
#include "app/shared/ui/feedback.h"
#include "app/shared/ui/focus_ring.h"
#include "app/shared/ui/themed.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tessarin::ui {

namespace {

    constexpr double kRowRadius = 6;

    QColor selectedTint() { return theme::withOpacity(theme::currentTheme().scheme.onSurface, 10); }

    void paintLeadingGlyph(QWidget* row, QPainter& painter, theme::Glyph glyph, QColor const& colour, int size)
    {
        // The icon sits in the row's content, 8 px from the left edge, centred vertically.
        theme::paintGlyph(painter, QRectF(8, (row->height() - size) / 2.0, size, size), glyph, colour, size);
    }

} // namespace

SidebarRowSurface::SidebarRowSurface(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    installAccessibility();
    setObjectName(QStringLiteral("sidebarRow"));
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_content = new QHBoxLayout(this);
    m_content->setContentsMargins(8, 2, 8, 2);
    m_content->setSpacing(0);
    setAttribute(Qt::WA_Hover);
    if (m_options.onTap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    if (!m_options.tooltip.isEmpty())
        setToolTip(m_options.tooltip);
    setProperty(kSemanticButtonProperty, !m_options.semanticLabel.isEmpty());
    setProperty(kSelectedProperty, m_options.selected);
    setAccessibleName(m_options.semanticLabel);
    m_tint = m_options.selected ? selectedTint() : QColor(Qt::transparent);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(200);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](QVariant const& value) {
        m_tint = value.value<QColor>();
        update();
    });
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this, [this] {
        m_tint = m_options.selected ? selectedTint() : QColor(Qt::transparent);
        update();
    });
    connect(&theme::ThemeController::instance(), &theme::ThemeController::highlightModeChanged, this,
        qOverload<>(&QWidget::update));
}

void SidebarRowSurface::setSelected(bool selected)
{
    if (selected == m_options.selected)
        return;
    m_options.selected = selected;
    setProperty(kSelectedProperty, selected);
    m_animation->stop();
    m_animation->setStartValue(m_tint);
    m_animation->setEndValue(selected ? selectedTint() : QColor(Qt::transparent));
    m_animation->start();
    notifySelectionChanged(this);
    emit selectedChanged(selected);
}

QColor SidebarRowSurface::overlayColor() const
{
    return theme::interactiveOverlay(theme::currentTheme().scheme, m_states);
}

bool SidebarRowSurface::event(QEvent* event)
{
    auto const set = [this](theme::InteractionStates states) {
        if (states != m_states) {
            m_states = states;
            update();
        }
    };
    switch (event->type()) {
    case QEvent::HoverEnter:
        set(m_states | theme::InteractionState::hovered);
        break;
    case QEvent::HoverLeave:
        set(m_states & ~theme::InteractionStates(theme::InteractionState::hovered | theme::InteractionState::pressed));
        break;
    case QEvent::MouseButtonPress:
        if (m_options.onTap) {
            set(m_states | theme::InteractionState::pressed);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_options.onTap) {
            bool const pressed = m_states.testFlag(theme::InteractionState::pressed);
            set(m_states & ~theme::InteractionStates(theme::InteractionState::pressed));
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (pressed && mouse->button() == Qt::LeftButton && rect().contains(mouse->position().toPoint()))
                m_options.onTap();
            return true;
        }
        break;
    case QEvent::FocusIn:
        set(m_states | theme::InteractionState::focused);
        break;
    case QEvent::FocusOut:
        set(m_states & ~theme::InteractionStates(theme::InteractionState::focused));
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SidebarRowSurface::keyPressEvent(QKeyEvent* event)
{
    if (m_options.onTap
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        m_options.onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SidebarRowSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRowRadius, kRowRadius);
    painter.fillPath(path, m_tint);
    QColor const overlay = overlayColor();
    if (overlay.alpha() > 0)
        painter.fillPath(path, overlay);
    if (hasFocus() && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard)
        paintFocusOutline(painter, rect(), kRowRadius);
}

SidebarNavTile::SidebarNavTile(QString label, theme::Glyph icon, theme::Glyph selectedIcon, bool selected,
    std::function<void()> onTap, QString semanticLabel, QWidget* parent)
    : SidebarRowSurface(Options { std::move(onTap), selected, {}, std::move(semanticLabel) }, parent)
    , m_icon(icon)
    , m_selectedIcon(selectedIcon)
{
    content()->addSpacing(16 + 8);
    m_label = new ElidedText(label, theme::bodyMediumTextStyle().with(12.5), 1, this);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    content()->addWidget(m_label, 1);
    followTheme(this, [this] { dress(); });
    connect(this, &SidebarRowSurface::selectedChanged, this, [this] { dress(); });
}

void SidebarNavTile::setSelected(bool selected) { SidebarRowSurface::setSelected(selected); }

void SidebarNavTile::dress()
{
    m_label->setFont(theme::fontFor(theme::bodyMediumTextStyle().with(12.5, isSelected() ? 600 : 500)));
    m_label->setColor(theme::currentTheme().scheme.onSurface);
    update();
}

void SidebarNavTile::paintEvent(QPaintEvent* event)
{
    SidebarRowSurface::paintEvent(event);
    auto const& theme = theme::currentTheme();
    QPainter painter(this);
    if (isSelected())
        paintLeadingGlyph(this, painter, m_selectedIcon, theme.accentInk, 16);
    else
        paintLeadingGlyph(this, painter, m_icon, theme.mutedText(), 16);
}

SidebarListTile::SidebarListTile(Item item, QWidget* parent)
    : SidebarRowSurface(Options { std::move(item.onTap), item.selected, item.tooltip, item.semanticLabel }, parent)
    , m_icon(item.icon)
{
    if (m_icon)
        content()->addSpacing(15 + 8);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = new ElidedText(item.title, theme::captionMediumTextStyle().with(12), 1, this);
    column->addWidget(m_title);
    if (item.statusLine) {
        column->addSpacing(1);
        column->addWidget(item.statusLine);
    } else if (!item.subtitle.isEmpty()) {
        m_subtitle = new ElidedText(item.subtitle, theme::captionLightTextStyle().with(10.5), 1, this);
        column->addWidget(m_subtitle);
    }
    content()->addLayout(column, 1);
    if (item.trailing) {
        content()->addSpacing(6);
        content()->addWidget(item.trailing);
    }
    followTheme(this, [this] { dress(); });
    connect(this, &SidebarRowSurface::selectedChanged, this, [this] { dress(); });
}

void SidebarListTile::dress()
{
    auto const& theme = theme::currentTheme();
    m_title->setFont(theme::fontFor(theme::captionMediumTextStyle().with(12, isSelected() ? 600 : 500)));
    m_title->setColor(theme.scheme.onSurface);
    if (m_subtitle)
        m_subtitle->setColor(theme::withOpacity(theme.mutedText(), 80));
    update();
}

void SidebarListTile::paintEvent(QPaintEvent* event)
{
    SidebarRowSurface::paintEvent(event);
    if (!m_icon)
        return;
    auto const& theme = theme::currentTheme();
    QPainter painter(this);
    paintLeadingGlyph(this, painter, *m_icon, isSelected() ? theme.accentInk : theme.mutedText(), 15);
}

SidebarSectionHeader::SidebarSectionHeader(QString title, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(24);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    auto* text = new ElidedText(title, theme::captionLargeTextStyle().with(11, 600, std::nullopt, 0.2), 1, this);
    row->addWidget(text, 1, Qt::AlignVCenter);
    if (trailing)
        row->addWidget(trailing);
    followTheme(this, [text] { text->setColor(theme::currentTheme().mutedText()); });
}

SidebarGroupLabel::SidebarGroupLabel(QString label, bool first, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, first ? 4 : 10, 8, 2);
    m_text = new ElidedText(label.toUpper(), theme::captionLargeTextStyle().with(10, 600, std::nullopt, 0.4), 1, this);
    row->addWidget(m_text);
    followTheme(this, [this] { m_text->setColor(theme::currentTheme().mutedText()); });
}

QString SidebarGroupLabel::shownText() const { return m_text->text(); }

SidebarEmptyState::SidebarEmptyState(theme::Glyph icon, QString title, QString message, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16 + 24 + 8, 12, 16);
    column->setSpacing(4);
    auto* titleText = new ElidedText(title, theme::captionMediumTextStyle().with(12, 500), 0, this);
    titleText->setAlignment(Qt::AlignHCenter);
    auto* messageText = new ElidedText(message, theme::captionLightTextStyle().with(10.5), 0, this);
    messageText->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleText);
    column->addWidget(messageText);
    followTheme(this, [titleText, messageText] {
        auto const& theme = theme::currentTheme();
        titleText->setColor(theme.mutedText());
        messageText->setColor(theme::withOpacity(theme.mutedText(), 75));
    });
}

void SidebarEmptyState::paintEvent(QPaintEvent*)
{
    auto const& theme = theme::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::withOpacity(theme.scheme.outlineVariant, 50), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    theme::paintGlyph(
        painter, QRectF((width() - 24) / 2.0, 16, 24, 24), m_icon, theme::withOpacity(theme.mutedText(), 70), 24);
}

SidebarLoading::SidebarLoading(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (int i = 0; i < 3; ++i)
        column->addWidget(new AppSkeleton(std::nullopt, 30, 6, this));
    setAccessibleName(QStringLiteral("Loading"));
}

} // namespace tessarin::ui
