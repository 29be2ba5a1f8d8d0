#include "app/core/shell/screens.h"

#include <QStringList>

namespace tessarin::shell {

QString ScreenRequest::argumentsText() const
{
    if (arguments.isEmpty())
        return QStringLiteral("none");
    QStringList parts;
    for (auto const& [key, value] : arguments)
        parts << key + QStringLiteral(": ") + value;
    return parts.join(QStringLiteral(", "));
}

ScreenRegistry::ScreenRegistry(ScreenBuilder fallback)
    : m_fallback(std::move(fallback))
{
}

void ScreenRegistry::set(QString const& screen, ScreenBuilder builder)
{
    m_builders.insert(screen, std::move(builder));
}

QWidget* ScreenRegistry::build(Describe const& describe, router::RouteState const& state) const
{
    ScreenRequest const request = describe(state);
    auto const found = m_builders.constFind(request.screen);
    ScreenBuilder const& builder = found != m_builders.constEnd() ? *found : m_fallback;
    return builder ? builder(request, describe) : nullptr;
}

}
