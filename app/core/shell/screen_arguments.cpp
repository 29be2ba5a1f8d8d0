#include "app/core/shell/screen_arguments.h"

#include "app/core/routing/location_rules.h"

namespace tessarin::shell {

OnboardingMode onboardingModeFromQuery(std::optional<QString> const& value)
{
    QString const mode = value.value_or(QString()).trimmed().toLower();
    if (mode == QLatin1String("replay"))
        return OnboardingMode::replay;
    if (mode == QLatin1String("resume"))
        return OnboardingMode::resume;
    return OnboardingMode::firstRun;
}

QString onboardingModeName(OnboardingMode mode)
{
    switch (mode) {
    case OnboardingMode::replay:
        return QStringLiteral("replay");
    case OnboardingMode::resume:
        return QStringLiteral("resume");
    case OnboardingMode::firstRun:
        break;
    }
    return QStringLiteral("firstRun");
}

OnboardingArguments onboardingArguments(router::RouteState const& state)
{
    return { onboardingModeFromQuery(state.queryParameter(QStringLiteral("mode"))),
        state.queryParameter(QStringLiteral("next")), state.queryParameter(QStringLiteral("source")) };
}

QString collectionTabName(CollectionTab tab)
{
    switch (tab) {
    case CollectionTab::notes:
        return QStringLiteral("notes");
    case CollectionTab::assistant:
        return QStringLiteral("assistant");
    case CollectionTab::regulations:
        break;
    }
    return QStringLiteral("regulations");
}

QString documentKindName(DocumentKind kind)
{
    return kind == DocumentKind::generic ? QStringLiteral("generic") : QStringLiteral("regulation");
}

int wholeNumberOr(std::optional<QString> const& value, int fallback)
{
    if (!value)
        return fallback;
    bool ok = false;
    int const number = value->toInt(&ok);
    return ok ? number : fallback;
}

DocsTabsArguments docsTabsArguments(router::RouteState const& state)
{
    auto query = [&](char const* key) { return state.queryParameter(QString::fromLatin1(key)); };
    DocsTabsArguments args;
    args.documentId = state.pathParameter(QStringLiteral("id"));
    args.page = wholeNumberOr(query("p"), 1);
    args.content = query("content");
    bool const generic = args.content == QStringLiteral("note") || query("kind") == QStringLiteral("generic");
    args.kind = generic ? DocumentKind::generic : DocumentKind::regulation;
    if (args.kind == DocumentKind::regulation)
        args.regulationId = args.documentId;
    if (auto const selections = query("selections"))
        args.selections = routing::parseSelections(*selections);
    args.focusUid = query("t");
    if (!args.focusUid)
        args.focusUid = query("focusUid");
    args.f = query("f");
    args.tabIndex = wholeNumberOr(query("tab"), 0);
    return args;
}

AgentPageArguments agentPageArguments(router::RouteState const& state)
{
    auto query = [&](char const* key) { return state.queryParameter(QString::fromLatin1(key)).value_or(QString()); };
    return { query("regulationId"), query("prompt"), query("pn"), query("send") == QLatin1String("1"),
        query("fileHistory"), query("fhn") };
}

QString workspaceTabName(WorkspaceTab tab)
{
    static char const* const names[] = { "sessions", "files", "tables", "changes", "memory", "settings" };
    return QString::fromLatin1(names[static_cast<int>(tab)]);
}

}
