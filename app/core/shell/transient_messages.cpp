#include "app/core/shell/transient_messages.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>

namespace tessarin::shell {

namespace {
    Q_LOGGING_CATEGORY(lcMessages, "tessarin.messages")
    constexpr char kBarName[] = "transientMessage";

    // Keeps the bar along the bottom edge of its window as the window is resized.
    class BottomPinned : public QObject {
    public:
        explicit BottomPinned(QLabel* bar)
            : QObject(bar)
            , m_bar(bar)
        {
            bar->parentWidget()->installEventFilter(this);
            place();
        }
        void place()
        {
            QWidget* window = m_bar->parentWidget();
            int const width = qMin(window->width() - 32, 560);
            m_bar->setFixedWidth(qMax(width, 120));
            m_bar->adjustSize();
            m_bar->move((window->width() - m_bar->width()) / 2, window->height() - m_bar->height() - 16);
            m_bar->raise();
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                place();
            return false;
        }

    private:
        QLabel* m_bar;
    };
}

void WindowMessageBar::show(QWidget* context, MessageKind kind, QString const& text)
{
    if (kind == MessageKind::error)
        qCWarning(lcMessages).noquote() << text;
    else
        qCInfo(lcMessages).noquote() << text;
    if (!context)
        return;
    QWidget* window = context->window();
    auto* bar = window->findChild<QLabel*>(QString::fromLatin1(kBarName), Qt::FindDirectChildrenOnly);
    if (!bar) {
        bar = new QLabel(window);
        bar->setObjectName(QString::fromLatin1(kBarName));
        bar->setWordWrap(true);
        bar->setMargin(12);
        bar->setAutoFillBackground(true);
        new BottomPinned(bar);
        auto* timer = new QTimer(bar);
        timer->setObjectName(QStringLiteral("hideTimer"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, bar, &QLabel::hide);
    }
    bar->setProperty("kind", kind == MessageKind::error ? QStringLiteral("error") : QStringLiteral("information"));
    bar->setText(text);
    bar->show();
    for (QObject* child : bar->children()) {
        if (auto* pin = dynamic_cast<BottomPinned*>(child))
            pin->place();
    }
    bar->findChild<QTimer*>(QStringLiteral("hideTimer"))->start(kShowMs);
}

QString WindowMessageBar::shownText(QWidget const* context)
{
    if (!context)
        return {};
    auto const* bar = context->window()->findChild<QLabel*>(QString::fromLatin1(kBarName), Qt::FindDirectChildrenOnly);
    return bar && bar->isVisibleTo(context->window()) ? bar->text() : QString();
}

}
