#include "app/core/shortcuts/scroll_key_region.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tessarin::shortcuts {

ScrollKeyRegion::ScrollKeyRegion(VimScrollActions actions, QWidget* child, bool autofocus, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_autofocus(autofocus)
{
    setObjectName(QStringLiteral("ScrollKeyRegion"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    connect(qApp, &QApplication::focusChanged, this, &ScrollKeyRegion::onFocusChanged);
    qApp->installEventFilter(this);
}

ScrollKeyRegion::~ScrollKeyRegion()
{
    qApp->removeEventFilter(this);
    m_handler.reset();
}

bool ScrollKeyRegion::eventFilter(QObject* watched, QEvent* event)
{
    // A scroll area moves by its own steps on arrows and page keys and keeps them, so the
    // region would never see them: while one inside the region has the keys, the region's
    // interpreter is asked first and the area keeps only what the interpreter declines.
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractScrollArea*>(watched)) {
        auto* area = static_cast<QWidget*>(watched);
        if (isAncestorOf(area)
            && m_handler.handle(KeyPress::from(*static_cast<QKeyEvent*>(event)), m_actions)
                == VimScrollKeyHandler::Result::handled) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ScrollKeyRegion::event(QEvent* event)
{
    // Tab with Ctrl, and the arrows, must reach keyPressEvent rather than the focus chain
    // or the shortcut map; the interpreter decides.
    if (event->type() == QEvent::ShortcutOverride) {
        auto const press = KeyPress::from(*static_cast<QKeyEvent*>(event));
        bool const ours = press.key == Qt::Key_D || press.key == Qt::Key_U ? press.ctrl : false;
        if (ours) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ScrollKeyRegion::keyPressEvent(QKeyEvent* event)
{
    if (m_handler.handle(KeyPress::from(*event), m_actions) == VimScrollKeyHandler::Result::handled)
        event->accept();
    else
        event->ignore();
}

void ScrollKeyRegion::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

void ScrollKeyRegion::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_autofocus && !isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void ScrollKeyRegion::onFocusChanged(QWidget* old, QWidget* now)
{
    bool const wasInside = old && (old == this || isAncestorOf(old));
    bool const isInside = now && (now == this || isAncestorOf(now));
    if (wasInside && !isInside)
        m_handler.reset();
}

}
