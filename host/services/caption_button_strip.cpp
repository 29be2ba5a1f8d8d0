#include "host/services/caption_button_strip.h"

#include "host/services/caption_buttons.h"

#include <QEvent>
#include <QToolButton>

#include <cmath>

namespace tessarin::host {

CaptionButtonStrip::CaptionButtonStrip(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("captionButtons"));
    struct Look {
        char const* name;
        char const* text;
        char const* tip;
    };
    static Look const looks[3] = { { "close", "\u2715", "Close" }, { "minimise", "\u2013", "Minimise" },
        { "maximise", "\u25A1", "Maximise" } };
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(looks[i].name));
        button->setText(QString::fromUtf8(looks[i].text));
        button->setToolTip(QString::fromLatin1(looks[i].tip));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kButtonSize, kButtonSize);
        button->move(kLeading + i * (kButtonSize + kSpacing), 0);
        m_buttons[i] = button;
    }
    connect(m_buttons[0], &QToolButton::clicked, window, &QWidget::close);
    connect(m_buttons[1], &QToolButton::clicked, window, &QWidget::showMinimized);
    connect(m_buttons[2], &QToolButton::clicked, window,
        [window] { window->isMaximized() ? window->showNormal() : window->showMaximized(); });
    window->installEventFilter(this);
    align();
}

void CaptionButtonStrip::align()
{
    // In full screen the caption bar is gone; the buttons stay where they are.
    if (parentWidget()->isFullScreen())
        return;
    int const width = kLeading + 3 * kButtonSize + 2 * kSpacing;
    setGeometry(0, 0, width, int(kCaptionBarHeight));
    for (QToolButton* button : m_buttons) {
        // The strip is the caption bar's height, so the buttons normally stay put; a strip
        // laid out at another height still gets them centred 22 px below its top.
        double const stripHeight = height();
        double const centredTop = (stripHeight - button->height()) * 0.5;
        double top = centredTop;
        if (auto const aligned = alignedButtonTop(stripHeight, button->y(), button->height()))
            top = *aligned;
        if (std::abs(button->y() - top) >= 0.5)
            button->move(button->x(), int(std::lround(top)));
    }
    raise();
}

bool CaptionButtonStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest
            || event->type() == QEvent::ChildAdded || event->type() == QEvent::WindowStateChange))
        align();
    return QWidget::eventFilter(watched, event);
}

}
