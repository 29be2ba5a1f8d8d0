#pragma once
// The window buttons the host draws in the App's caption bar without window decorations.

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace tessarin::host {

// The close, minimise and maximise buttons the host draws in the App's caption bar when
// the window manager's decorations are off. The strip sits over the caption bar's leading
// inset, above the App's content, with each button centred in the 44-px bar.
class CaptionButtonStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSize = 20;
    static constexpr int kLeading = 12;
    static constexpr int kSpacing = 6;

    explicit CaptionButtonStrip(QWidget* window);

    QToolButton* closeButton() const { return m_buttons[0]; }
    QToolButton* minimiseButton() const { return m_buttons[1]; }
    QToolButton* maximiseButton() const { return m_buttons[2]; }
    // Puts the strip at the window's top-left and each button at its place in the bar.
    void align();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* m_buttons[3];
};

}
