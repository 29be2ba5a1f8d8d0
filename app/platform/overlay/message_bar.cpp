#include "app/platform/overlay/message_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace tessarin::overlay {

MessageBar::MessageBar(MessageOptions options, QWidget* parent)
    : QFrame(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("overlayMessage"));
    setProperty("kind", m_options.kind);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    if (!m_options.icon.isNull()) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("overlayMessageIcon"));
        icon->setPixmap(m_options.icon.pixmap(16, 16));
        layout->addWidget(icon, 0, Qt::AlignTop);
    }
    m_text = new QLabel(m_options.text, this);
    m_text->setObjectName(QStringLiteral("overlayMessageText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    // At most three lines of text; longer messages are cut.
    m_text->setMaximumHeight(m_text->fontMetrics().lineSpacing() * 3);
    layout->addWidget(m_text, 1);
    if (!m_options.actionLabel.isEmpty()) {
        m_action = new QPushButton(m_options.actionLabel, this);
        m_action->setObjectName(QStringLiteral("overlayMessageAction"));
        m_action->setFlat(true);
        connect(m_action, &QPushButton::clicked, this, [this] {
            auto onAction = m_options.onAction;
            emit closeRequested(MessageCloseReason::Action);
            if (onAction)
                onAction();
        });
        layout->addWidget(m_action);
    }
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("overlayMessageClose"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(m_options.closeTooltip);
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, [this] { emit closeRequested(MessageCloseReason::Closed); });
    layout->addWidget(m_close);
}

void MessageBar::mousePressEvent(QMouseEvent* event)
{
    m_swipeStart = event->position();
    event->accept();
}

void MessageBar::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void MessageBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_swipeStart)
        return;
    QPointF const delta = event->position() - *m_swipeStart;
    m_swipeStart.reset();
    // A mostly horizontal drag over a third of the width dismisses the message.
    if (std::abs(delta.x()) > width() / 3.0 && std::abs(delta.x()) > 2 * std::abs(delta.y()))
        emit closeRequested(MessageCloseReason::Swiped);
}

} // namespace tessarin::overlay
