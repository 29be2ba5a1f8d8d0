#pragma once

// A transient message: an optional icon, the text (at most three lines), an optional action
// button and a close button. It closes on its timer, its action, its close button or a
// horizontal swipe. Its look comes from the style of the caller (object name
// "overlayMessage", the dynamic property "kind").

#include <QFrame>
#include <QIcon>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tessarin::overlay {

enum class MessageCloseReason { Timeout, Action, Closed, Swiped, Replaced, Hidden };

struct MessageOptions {
    QString text {};
    QIcon icon {};
    // A style hint for the caller's style sheet ("info", "success", "error", ...).
    QString kind {};
    // None: the message stays until it is acted on, closed or replaced.
    std::optional<std::chrono::milliseconds> duration {};
    QString actionLabel {};
    std::function<void()> onAction {};
    QString closeTooltip = QStringLiteral("Close");
};

class MessageBar : public QFrame {
    Q_OBJECT

public:
    explicit MessageBar(MessageOptions options, QWidget* parent = nullptr);

    MessageOptions const& options() const { return m_options; }
    QLabel* textLabel() const { return m_text; }
    QPushButton* actionButton() const { return m_action; }
    QToolButton* closeButton() const { return m_close; }

signals:
    void closeRequested(tessarin::overlay::MessageCloseReason reason);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MessageOptions m_options;
    QLabel* m_text = nullptr;
    QPushButton* m_action = nullptr;
    QToolButton* m_close = nullptr;
    std::optional<QPointF> m_swipeStart;
};

} // namespace tessarin::overlay
