#pragma once
// Vim-style scrolling of document views: the key interpreter with its pending counts and
// prefixes, and the scroll operations it drives.

#include "app/core/shortcuts/key_press.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <functional>
#include <optional>

namespace tessarin::shortcuts {

// The scroll operations a document view hands to the key interpreter; every effect of a
// vim-style key goes through one of them.
struct VimScrollActions {
    std::function<void(double dx, double dy)> scrollBy;
    std::function<void(double pages)> scrollPages;
    std::function<void(bool bottom)> toVerticalEdge;
    std::function<void(bool right)> toHorizontalEdge;
    std::function<void(int page)> goToPage; // optional: views without pages leave it empty
};

inline constexpr double kVimLineStep = 64.0;

// The step of j/k/h/l and the arrow keys; nothing for any other key.
std::optional<QPointF> scrollDeltaForKey(Qt::Key key);

// True when the focused widget is an editable text field or lies inside one.
bool primaryFocusIsTextInput();

// Interprets vim-style scroll keys: counts of up to three digits, g g, G, 0, $, Ctrl+D,
// Ctrl+U, page keys and arrows. A partial command (a count or one g) is forgotten after
// the time-out.
class VimScrollKeyHandler : public QObject {
    Q_OBJECT
public:
    enum class Result { handled, ignored };

    explicit VimScrollKeyHandler(
        std::chrono::milliseconds timeout = std::chrono::milliseconds(700), QObject* parent = nullptr);

    Result handle(KeyPress const& press, VimScrollActions const& actions);
    void reset();
    bool hasPendingInput() const { return !m_count.isEmpty() || m_gPending; }

    // Lets tests decide what counts as a focused text field.
    void setTextInputProbe(std::function<bool()> probe) { m_textInputProbe = std::move(probe); }

private:
    Result handlePlain(KeyPress const& press, std::optional<QString> const& label, VimScrollActions const& actions);
    Result handleRepeat(KeyPress const& press, std::optional<QString> const& label, VimScrollActions const& actions);
    Result handleG(VimScrollActions const& actions);
    void scrollToEnd(VimScrollActions const& actions, bool applyCount);
    int takeCount();
    int peekCount() const;
    void appendCount(QChar digit);
    void startTimer();

    QString m_count;
    bool m_gPending = false;
    QTimer m_timer;
    std::function<bool()> m_textInputProbe;
};

}
