#pragma once
// The root view the host's window shows: router output, arrow-key traversal and the
// open-with gate.

#include "app/platform/state/state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tessarin::router {
class Router;
class RouterView;
}
namespace tessarin::open_with {
class OpenWithService;
class OpenWithGate;
}
namespace tessarin::shortcuts {
class ArrowFocusTraversal;
}

namespace tessarin::shell {

// The root view: the router's output inside the arrow-key traversal, inside the one
// open-with gate above every page. It reports whether the application is in the
// foreground, and logs every location it shows.
class TessarinRootView : public QWidget {
    Q_OBJECT
public:
    TessarinRootView(
        state::ProviderContainer& container, open_with::OpenWithService* service, QWidget* parent = nullptr);
    ~TessarinRootView() override;

    router::Router& router() const { return *m_router; }
    router::RouterView* routerView() const { return m_routerView; }
    open_with::OpenWithGate* gate() const { return m_gate; }
    shortcuts::ArrowFocusTraversal* traversal() const { return m_traversal; }

    // The title the application view gives its window.
    static QString applicationTitle();

    // What the application lifecycle change means for the foreground flag.
    void applicationStateChanged(Qt::ApplicationState state);

private:
    state::ProviderContainer& m_container;
    std::shared_ptr<router::Router> m_router;
    router::RouterView* m_routerView = nullptr;
    shortcuts::ArrowFocusTraversal* m_traversal = nullptr;
    open_with::OpenWithGate* m_gate = nullptr;
};

}
