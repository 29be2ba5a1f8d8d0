#pragma once
#include "app/core/open_with/document_opener.h"
#include "app/core/shell/shell_environment.h"
#include "app/platform/router/router_view.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

// Placeholders for the pages and services of areas that are still to come. They show or
// record what they were given, so the shell's routing and wiring can be seen working.
namespace tessarin::shell::standins {

// A page that shows its screen's name and arguments, and follows its route in place.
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
    QLabel* m_arguments;
};

// Opens dropped files the way the documents area will: by the file kind's extension,
// focusing a document already opened. It records every call.
class RecordingDocumentOpener : public open_with::DocumentOpener {
public:
    struct Call {
        QList<open_with::DocsDroppedFile> files;
        open_with::DocsTabPolicy policy;
    };
    QCoro::Task<QList<open_with::OpenResult>> openDroppedFiles(
        QList<open_with::DocsDroppedFile> files, open_with::DocsTabPolicy policy) override;
    QList<Call> const& calls() const { return m_calls; }

    static bool isSupportedName(QString const& name);

private:
    QList<Call> m_calls;
    std::map<QString, open_with::DocsTab> m_openTabs;
};

// The environment of this build: placeholder screens and shell views, the recording
// document opener, and the window message bar.
std::shared_ptr<ShellEnvironment> makeStandinEnvironment();

}
