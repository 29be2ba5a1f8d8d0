#include "app/shared/ui/body_web_layout.h"

#include "app/platform/state/state.h"
#include "app/shared/theme/interaction.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui_state/interface_state.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tessarin::ui {

namespace {

    // The card: its fill and border, and its content clipped to the rounded corners.
    class BodyCard final : public QWidget {
    public:
        explicit BodyCard(QWidget* parent)
            : QWidget(parent)
        {
            setObjectName(QStringLiteral("bodyCard"));
            connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this,
                qOverload<>(&QWidget::update));
        }

    protected:
        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), theme::roundOuter, theme::roundOuter);
            setMask(QRegion(path.toFillPolygon().toPolygon()));
        }

        void paintEvent(QPaintEvent*) override
        {
            auto const decoration = theme::desktopPanelCardDecoration(theme::currentTheme().scheme);
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            qreal const half = decoration.borderWidth / 2;
            QRectF const box = QRectF(rect()).adjusted(half, half, -half, -half);
            painter.setPen(QPen(decoration.border, decoration.borderWidth));
            painter.setBrush(decoration.fill);
            painter.drawRoundedRect(box, decoration.radius, decoration.radius);
        }
    };

} // namespace

BodyWebLayout::BodyWebLayout(QWidget* branchView, QWidget* parent)
    : QWidget(parent)
{
    m_card = new BodyCard(this);
    auto* inner = new QVBoxLayout(m_card);
    inner->setContentsMargins(1, 1, 1, 1);
    if (branchView)
        inner->addWidget(branchView);
    auto* consumer = new state::Consumer(this);
    consumer->watch(ui_state::toggleSidebarLeftProvider, [this](bool hidden) {
        m_leftShown = !hidden;
        relayout();
    });
    consumer->watch(ui_state::toggleSidebarRightProvider, [this](bool shown) {
        m_rightToggled = shown;
        relayout();
    });
}

QRect BodyWebLayout::cardGeometry() const { return m_card->geometry(); }

void BodyWebLayout::relayout()
{
    QWidget const* window = this->window();
    int const windowWidth = window ? window->width() : width();
    int const windowHeight = window ? window->height() : height();
    bool const rightShown = m_rightToggled && windowWidth >= theme::largeWindowBreakpoint;
    QMargins const insets = theme::desktopBodyInsets(rightShown, m_leftShown);
    QRect const area = rect().marginsRemoved(insets);
    int const height = std::max(0, std::min(theme::desktopPanelCardHeight(windowHeight), area.height()));
    m_card->setGeometry(area.x(), area.y(), std::max(0, area.width()), height);
}

void BodyWebLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void BodyWebLayout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's size decides the panel's breakpoint and the card's height.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    relayout();
}

bool BodyWebLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

} // namespace tessarin::ui
