#pragma once
// Routed screens by name: the request a route makes for its screen and the registry that
// builds the widget of each.

#include "app/platform/router/route.h"

#include <QHash>
#include <QList>
#include <QString>

#include <any>
#include <functional>
#include <utility>

class QWidget;

namespace tessarin::shell {

// One routed screen to show: its type name, its arguments in readable form (for logs,
// analytics and placeholders) and in typed form (a struct of screen_arguments.h).
struct ScreenRequest {
    QString screen;
    QList<std::pair<QString, QString>> arguments;
    std::any typed;

    // "none" when there are no arguments, else "key: value" pairs joined with ", ".
    QString argumentsText() const;
};

// Turns a route's state into the request for its screen.
using Describe = std::function<ScreenRequest(router::RouteState const&)>;
// Makes the widget of a screen. A page that can show another state of its route in place
// implements router::RoutedPage and uses `describe` to read the new state.
using ScreenBuilder = std::function<QWidget*(ScreenRequest const& request, Describe const& describe)>;

// Which widget each screen type is. Screens without a builder of their own get the
// fallback's widget, so every route shows something.
class ScreenRegistry {
public:
    explicit ScreenRegistry(ScreenBuilder fallback);
    void set(QString const& screen, ScreenBuilder builder);
    bool has(QString const& screen) const { return m_builders.contains(screen); }
    QWidget* build(Describe const& describe, router::RouteState const& state) const;

private:
    ScreenBuilder m_fallback;
    QHash<QString, ScreenBuilder> m_builders;
};

}
