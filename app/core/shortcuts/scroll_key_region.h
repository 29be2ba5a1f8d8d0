#pragma once
// The focus holder that hands the keys of a scrolling view to the vim-style interpreter.

#include "app/core/shortcuts/vim_scroll.h"

#include <QPointer>
#include <QWidget>

namespace tessarin::shortcuts {

// A focus holder around a scrolling view that routes keys to a vim-style interpreter.
// Keys reach it when the region itself has the focus, or when a control inside it leaves
// them unhandled; a scroll area inside it (the view being scrolled) offers its keys to the
// region first. Pending input is cleared when the focus leaves the region.
class ScrollKeyRegion : public QWidget {
    Q_OBJECT
public:
    ScrollKeyRegion(VimScrollActions actions, QWidget* child, bool autofocus = false, QWidget* parent = nullptr);
    ~ScrollKeyRegion() override;

    VimScrollKeyHandler& handler() { return m_handler; }
    void setActions(VimScrollActions actions) { m_actions = std::move(actions); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);

    VimScrollActions m_actions;
    VimScrollKeyHandler m_handler;
    bool m_autofocus = false;
};

}
