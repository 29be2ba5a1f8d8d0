#pragma once
// Rules on application locations shared by the router and the documents area: document
// paths, PDF page selections and the rewriting of old locations.

#include <QList>
#include <QString>

#include <optional>

namespace tessarin::routing {

// Small rules on application locations (a path with an optional query, like a web
// address without a host), shared by the router's redirects and the documents area.

// "/docs/" followed by the id as one percent-encoded path component.
QString docsDocumentPath(QString const& documentId);
// Whether a path names one document of the documents branch ("/docs/<id>").
bool isDocsDocumentPath(QString const& path);

// Page selections of a PDF link: "3, 5-7;9" gives 3, 5, 6, 7, 9, in the text's order and
// with repeats. Ranges are expanded up to a total of kMaxSelections pages, so a link such
// as "1-2000000000" cannot stall the application.
inline constexpr qsizetype kMaxSelections = 10000;
QList<int> parseSelections(QString const& text);

// Locations of earlier versions of the application, rewritten; none when the rule does
// not apply.
std::optional<QString> redirectLegacyReadRoute(QString const& location);
std::optional<QString> redirectLegacyNotesRoute(QString const& location);
std::optional<QString> redirectRemovedLibraryRoute(QString const& location);

// Sends a user who has not finished the onboarding guide to it, and one who has away from
// it (unless replaying or resuming).
std::optional<QString> resolveOnboardingRedirect(bool completed, QString const& location);
// Where the onboarding guide goes when it ends: the next value when it is a safe location
// inside the application, else the fallback.
QString safeOnboardingNext(std::optional<QString> const& next, QString const& fallback);

// "/topic/<id>" goes to its regulations tab, "/workspaces/<id>" to its sessions; deeper
// locations pass through.
std::optional<QString> redirectToDefaultChild(QString const& routePath, QString const& location, QString const& child);

// The whole chain run before every navigation: legacy rewrites, then the onboarding rule.
std::optional<QString> appRedirect(bool onboardingCompleted, QString const& location);

}
