#pragma once
// What each routed screen is given, parsed from its route's path and query.

#include "app/platform/router/route.h"

#include <QList>
#include <QString>

#include <optional>

namespace tessarin::shell {

// What each routed screen is given, parsed from its route's path and query values. A
// missing query value is the empty text unless the field is optional.

enum class OnboardingMode { firstRun, replay, resume };
// "replay" and "resume" (trimmed, any letter case) give those modes; anything else firstRun.
OnboardingMode onboardingModeFromQuery(std::optional<QString> const& value);
QString onboardingModeName(OnboardingMode mode);

struct OnboardingArguments {
    OnboardingMode mode = OnboardingMode::firstRun;
    std::optional<QString> next;
    std::optional<QString> source;
};
OnboardingArguments onboardingArguments(router::RouteState const& state);

enum class CollectionTab { regulations, notes, assistant };
QString collectionTabName(CollectionTab tab);

enum class DocumentKind { regulation, generic };
QString documentKindName(DocumentKind kind);

struct DocsTabsArguments {
    QString documentId;
    DocumentKind kind = DocumentKind::regulation;
    std::optional<QString> regulationId;
    int page = 1;
    int tabIndex = 0;
    QList<int> selections;
    std::optional<QString> focusUid;
    std::optional<QString> f;
    std::optional<QString> content;
    friend bool operator==(DocsTabsArguments const&, DocsTabsArguments const&) = default;
};
DocsTabsArguments docsTabsArguments(router::RouteState const& state);

// A whole number from a query value: the fallback when missing or not a number.
int wholeNumberOr(std::optional<QString> const& value, int fallback);

struct AgentPageArguments {
    QString regulationId;
    QString prompt;
    QString pn;
    bool send = false;
    QString fileHistory;
    QString fhn;
    friend bool operator==(AgentPageArguments const&, AgentPageArguments const&) = default;
};
AgentPageArguments agentPageArguments(router::RouteState const& state);

enum class WorkspaceTab { sessions, files, tables, changes, memory, settings };
QString workspaceTabName(WorkspaceTab tab);

// The draft of a new workspace chat, handed over with the navigation to its session.
struct WorkspaceDraft {
    QString text;
};

}
