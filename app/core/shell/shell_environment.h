#pragma once
// The views and services of other areas that the shell places and calls, and the messages
// it shows at the bottom of the window.

#include "app/core/shell/screens.h"
#include "app/platform/state/state.h"

#include <functional>
#include <memory>

class QWidget;

namespace tessarin::router {
class NavigationShell;
}
namespace tessarin::open_with {
class DocumentOpener;
}

namespace tessarin::shell {

enum class MessageKind { information, error };

// Transient messages at the bottom of the window (outside any page's own scope).
class TransientMessages {
public:
    virtual ~TransientMessages() = default;
    virtual void show(QWidget* context, MessageKind kind, QString const& text) = 0;
};

// The views and services of other areas that the shell places and calls: the routed
// screens, the scaffold's top bar, sidebar, body card and detail panel, the document open
// controller, the file explorer and the detail panel's start tab. Areas replace their
// entries as they land.
struct ShellEnvironment {
    std::shared_ptr<ScreenRegistry> screens;
    // The top bar's two forms: the small caption below 600 px, the full bar above.
    std::function<QWidget*()> smallCaption;
    std::function<QWidget*()> topNavigation;
    std::function<QWidget*(router::NavigationShell& shell)> leftSideBar;
    // The desktop card the page is drawn in; the scaffold puts the page into its layout.
    std::function<QWidget*()> bodyWebLayout;
    // The right-hand panel; the scaffold keeps its "agentBranch" property current.
    std::function<QWidget*()> detailPanel;
    std::shared_ptr<open_with::DocumentOpener> documents;
    std::function<void(QWidget* context)> toggleExplorer;
    std::function<void(QWidget* context)> openPanelStart;
    std::shared_ptr<TransientMessages> messages;
};

// The environment of this build; the areas not yet built are placeholders.
extern const state::Provider<std::shared_ptr<ShellEnvironment>> shellEnvironmentProvider;

}
