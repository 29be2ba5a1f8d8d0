#include "app/core/shortcuts/vim_scroll.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace tessarin::shortcuts {

namespace {

    bool isModifierKey(Qt::Key key)
    {
        switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_AltGr:
            return true;
        default:
            return false;
        }
    }

    // The label a rule looks at: the typed character where there is one, so "G" and "$" work
    // whatever the layout, else the key's own label.
    std::optional<QString> vimLabel(KeyPress const& p)
    {
        if (p.text == QLatin1String("G") || (p.key == Qt::Key_G && p.shift))
            return QStringLiteral("G");
        if (p.text == QLatin1String("$") || (p.key == Qt::Key_4 && p.shift))
            return QStringLiteral("$");
        if (p.text.size() == 1 && p.text.at(0).unicode() > 31)
            return p.text;
        if (p.key > 31 && p.key < 0x7f)
            return QString(QChar(p.key)).toLower();
        return std::nullopt;
    }

    bool isDigit(QString const& label) { return label.size() == 1 && label.at(0) >= u'0' && label.at(0) <= u'9'; }

}

std::optional<QPointF> scrollDeltaForKey(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_J:
        return QPointF(0, kVimLineStep);
    case Qt::Key_Up:
    case Qt::Key_K:
        return QPointF(0, -kVimLineStep);
    case Qt::Key_Left:
    case Qt::Key_H:
        return QPointF(-kVimLineStep, 0);
    case Qt::Key_Right:
    case Qt::Key_L:
        return QPointF(kVimLineStep, 0);
    default:
        return std::nullopt;
    }
}

bool primaryFocusIsTextInput()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return !line->isReadOnly();
        if (auto* text = qobject_cast<QTextEdit*>(w))
            return !text->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            return !plain->isReadOnly();
        if (qobject_cast<QAbstractSpinBox*>(w))
            return true;
    }
    return false;
}

VimScrollKeyHandler::VimScrollKeyHandler(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , m_textInputProbe(primaryFocusIsTextInput)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeout);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_count.clear();
        m_gPending = false;
    });
}

void VimScrollKeyHandler::reset()
{
    m_timer.stop();
    m_count.clear();
    m_gPending = false;
}

int VimScrollKeyHandler::peekCount() const
{
    bool ok = false;
    int const n = m_count.toInt(&ok);
    return ok ? n : 0;
}

int VimScrollKeyHandler::takeCount()
{
    bool ok = false;
    int n = m_count.toInt(&ok);
    if (!ok)
        n = 1;
    reset();
    return std::clamp(n, 1, 999);
}

void VimScrollKeyHandler::appendCount(QChar digit)
{
    if (m_count.size() >= 3)
        m_count.remove(0, 1);
    m_count.append(digit);
    startTimer();
}

void VimScrollKeyHandler::startTimer() { m_timer.start(); }

VimScrollKeyHandler::Result VimScrollKeyHandler::handle(KeyPress const& p, VimScrollActions const& actions)
{
    if (p.phase == KeyPress::Phase::Up)
        return Result::ignored;
    if (isModifierKey(p.key))
        return Result::ignored;
    if (m_textInputProbe && m_textInputProbe()) {
        reset();
        return Result::ignored;
    }
    if (p.key == Qt::Key_Escape && p.isDown()) {
        if (!hasPendingInput())
            return Result::ignored;
        reset();
        return Result::handled;
    }
    auto const label = vimLabel(p);
    if (p.isRepeat())
        return handleRepeat(p, label, actions);
    if (p.opt || p.cmd) {
        reset();
        return Result::ignored;
    }
    if (p.ctrl) {
        if (p.shift) {
            reset();
            return Result::ignored;
        }
        if (p.key == Qt::Key_D || p.key == Qt::Key_U) {
            double const pages = 0.5 * takeCount();
            if (actions.scrollPages)
                actions.scrollPages(p.key == Qt::Key_D ? pages : -pages);
            return Result::handled;
        }
        reset();
        return Result::ignored;
    }
    if (p.shift) {
        if (label == QLatin1String("G")) {
            scrollToEnd(actions, true);
            return Result::handled;
        }
        if (label == QLatin1String("$")) {
            reset();
            if (actions.toHorizontalEdge)
                actions.toHorizontalEdge(true);
            return Result::handled;
        }
        reset();
        return Result::ignored;
    }
    return handlePlain(p, label, actions);
}

VimScrollKeyHandler::Result VimScrollKeyHandler::handlePlain(
    KeyPress const& p, std::optional<QString> const& label, VimScrollActions const& actions)
{
    if (label && label->size() == 1) {
        QChar const c = label->at(0);
        if (c >= u'1' && c <= u'9') {
            appendCount(c);
            return Result::handled;
        }
        if (c == u'0') {
            if (!m_count.isEmpty()) {
                appendCount(c);
            } else {
                reset();
                if (actions.toHorizontalEdge)
                    actions.toHorizontalEdge(false);
            }
            return Result::handled;
        }
        if (c == u'$') {
            reset();
            if (actions.toHorizontalEdge)
                actions.toHorizontalEdge(true);
            return Result::handled;
        }
        if (c == u'G') {
            scrollToEnd(actions, true);
            return Result::handled;
        }
        if (c == u'g')
            return handleG(actions);
    }
    if (auto const step = scrollDeltaForKey(p.key)) {
        int const n = takeCount();
        if (actions.scrollBy)
            actions.scrollBy(step->x() * n, step->y() * n);
        return Result::handled;
    }
    if (p.key == Qt::Key_PageDown || p.key == Qt::Key_PageUp) {
        int const n = takeCount();
        if (actions.scrollPages)
            actions.scrollPages(p.key == Qt::Key_PageDown ? n : -n);
        return Result::handled;
    }
    if (p.key == Qt::Key_Home) {
        reset();
        if (actions.toVerticalEdge)
            actions.toVerticalEdge(false);
        return Result::handled;
    }
    if (p.key == Qt::Key_End) {
        scrollToEnd(actions, false);
        return Result::handled;
    }
    reset();
    return Result::ignored;
}

VimScrollKeyHandler::Result VimScrollKeyHandler::handleG(VimScrollActions const& actions)
{
    if (m_gPending) {
        int const n = takeCount();
        if (n > 1 && actions.goToPage)
            actions.goToPage(n);
        else if (actions.toVerticalEdge)
            actions.toVerticalEdge(false);
    } else {
        m_gPending = true;
        startTimer();
    }
    return Result::handled;
}

void VimScrollKeyHandler::scrollToEnd(VimScrollActions const& actions, bool applyCount)
{
    int const n = applyCount ? peekCount() : 0;
    reset();
    if (n >= 1 && actions.goToPage)
        actions.goToPage(n);
    else if (actions.toVerticalEdge)
        actions.toVerticalEdge(true);
}

VimScrollKeyHandler::Result VimScrollKeyHandler::handleRepeat(
    KeyPress const& p, std::optional<QString> const& label, VimScrollActions const& actions)
{
    if (p.ctrl && !p.shift && !p.opt && !p.cmd) {
        if (p.key == Qt::Key_D || p.key == Qt::Key_U) {
            if (actions.scrollPages)
                actions.scrollPages(p.key == Qt::Key_D ? 0.5 : -0.5);
            return Result::handled;
        }
        return Result::ignored;
    }
    if (!p.noModifiers())
        return Result::ignored;
    if (label
        && (*label == QLatin1String("g") || *label == QLatin1String("G") || *label == QLatin1String("$")
            || isDigit(*label)))
        return Result::handled;
    if (auto const step = scrollDeltaForKey(p.key)) {
        if (actions.scrollBy)
            actions.scrollBy(step->x(), step->y());
        return Result::handled;
    }
    if (p.key == Qt::Key_PageDown || p.key == Qt::Key_PageUp) {
        if (actions.scrollPages)
            actions.scrollPages(p.key == Qt::Key_PageDown ? 1.0 : -1.0);
        return Result::handled;
    }
    if (p.key == Qt::Key_Home || p.key == Qt::Key_End)
        return Result::handled;
    return Result::ignored;
}

}
