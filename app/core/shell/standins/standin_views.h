#pragma once
// Stand-ins for the pages and services of areas this build does not have yet.

#include "app/core/open_with/document_opener.h"
#include "app/core/shell/shell_environment.h"
#include "app/platform/router/router_view.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <memory>

// Placeholders for the pages and services of areas that are still to come. Each one says
// plainly that its feature is not in this build; none of them pretends to have done its
// work. Pages still show the screen's name and arguments, so the shell's routing can be
// seen working.
namespace tessarin::shell::standins {

// The sentence with which a stand-in says that its feature is missing.
inline constexpr char kNotAvailableText[] = "This page is not available in this build yet.";
inline constexpr char kOpeningDocumentsNotAvailableText[] = "Opening documents is not available in this build.";
inline constexpr char kExplorerNotAvailableText[] = "The file explorer is not available in this build.";
inline constexpr char kPanelStartNotAvailableText[] = "The detail panel is not available in this build.";
inline constexpr char kQuickOpenNotAvailableText[] = "Search is not available in this build.";

// A page that says it is not available yet, names its screen and arguments, and follows
// its route in place.
class PlaceholderPage : public QWidget, public router::RoutedPage {
    Q_OBJECT
public:
    // Pages outside the shell have no top bar; with `caption` they get the caption bar's
    // drag area so the frameless window can still be moved.
    enum class Caption { No, Yes };
    PlaceholderPage(
        ScreenRequest const& request, Describe describe, Caption caption = Caption::No, QWidget* parent = nullptr);
    void setRouteState(router::RouteState const& state) override;
    QString screen() const { return m_screen; }
    QString argumentsText() const { return m_arguments->text(); }

private:
    void show(ScreenRequest const& request);
    Describe m_describe;
    QString m_screen;
    QLabel* m_title;
    QLabel* m_notice;
    QLabel* m_arguments;
};

// The document opener of a build without the documents area: every file fails with the
// same plain reason, so the open-with gate shows its failure message and goes nowhere. It
// records every call.
class UnavailableDocumentOpener : public open_with::DocumentOpener {
public:
    struct Call {
        QList<open_with::DocsDroppedFile> files;
        open_with::DocsTabPolicy policy;
    };
    QCoro::Task<QList<open_with::OpenResult>> openDroppedFiles(
        QList<open_with::DocsDroppedFile> files, open_with::DocsTabPolicy policy) override;
    QList<Call> const& calls() const { return m_calls; }

private:
    QList<Call> m_calls;
};

// The environment of this build: placeholder screens and shell views, the unavailable
// document opener, and the window message bar.
std::shared_ptr<ShellEnvironment> makeStandinEnvironment();

}
