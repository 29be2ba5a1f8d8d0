#pragma once

// The frame of the desktop body: the selected section's page shown as a card with rounded
// corners, its insets following the left sidebar and the right-hand detail panel (the panel
// counts only in windows at least 1200 wide), and its height the window's less 56. It
// follows both flags and the window's size.

#include <QPointer>
#include <QWidget>

namespace tessarin::ui {

class BodyWebLayout : public QWidget {
    Q_OBJECT

public:
    explicit BodyWebLayout(QWidget* branchView, QWidget* parent = nullptr);

    QWidget* card() const { return m_card; }
    // The card's place inside this widget now.
    QRect cardGeometry() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();

    QWidget* m_card = nullptr;
    QPointer<QWidget> m_watchedWindow;
    bool m_leftShown = true;
    bool m_rightToggled = false;
};

} // namespace tessarin::ui
