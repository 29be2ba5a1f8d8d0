#include "app/core/shell/app_routes.h"

#include "app/core/routing/location_rules.h"
#include "app/core/shell/scaffold.h"
#include "app/platform/router/location.h"

#include <QLabel>

namespace tessarin::shell {

using router::Location;
using router::PageBuilder;
using router::Redirect;
using router::Route;
using router::RouteState;

namespace {

    QWidget* centredTextPage(QString const& text)
    {
        auto* label = new QLabel(text);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("centredText"));
        return label;
    }

    QString orNone(std::optional<QString> const& value) { return value ? *value : QStringLiteral("none"); }

    class Builder {
    public:
        explicit Builder(std::shared_ptr<ShellEnvironment> environment, AppRoutes& out)
            : m_environment(std::move(environment))
            , m_out(out)
        {
        }

        // A page builder for a screen, remembering the screen's type under its pattern.
        PageBuilder screen(QString const& pattern, Describe describe)
        {
            RouteState empty;
            m_out.screenByPattern.insert(pattern, describe(empty).screen);
            auto screens = m_environment->screens;
            return [screens, describe](RouteState const& state) { return screens->build(describe, state); };
        }

        PageBuilder plain(QString const& pattern, QString const& type)
        {
            return screen(pattern, [type](RouteState const&) { return ScreenRequest { type, {}, {} }; });
        }

    private:
        std::shared_ptr<ShellEnvironment> m_environment;
        AppRoutes& m_out;
    };

    Describe nextOnly(QString type)
    {
        return [type](RouteState const& s) {
            auto next = s.queryParameter(QStringLiteral("next"));
            return ScreenRequest { type, { { QStringLiteral("next"), orNone(next) } }, next };
        };
    }

    Describe withPathValue(QString type, QString key)
    {
        return [type, key](RouteState const& s) {
            QString value = s.pathParameter(key);
            return ScreenRequest { type, { { key, value } }, value };
        };
    }

    // "/topic/42" (one trailing "/" ignored) goes to "/topic/42/<child>"; deeper locations pass.
    Redirect toDefaultChild(QString prefix, QString parameter, QString child)
    {
        return [=](RouteState const& s) {
            QString const own = prefix + Location::encodeSegment(s.pathParameter(parameter));
            return routing::redirectToDefaultChild(own, s.location.toString(), child);
        };
    }

    Describe topicDetail(CollectionTab tab)
    {
        return [tab](RouteState const& s) {
            QString const topicId = s.pathParameter(QStringLiteral("topicId"));
            QList<std::pair<QString, QString>> args { { QStringLiteral("topicId"), topicId },
                { QStringLiteral("tab"), collectionTabName(tab) } };
            QString const session = s.pathParameter(QStringLiteral("sessionId"));
            if (!session.isEmpty())
                args.append({ QStringLiteral("sessionId"), session });
            return ScreenRequest { QStringLiteral("TopicDetailPage"), args, topicId };
        };
    }

    // The placeholder views of the workspace tabs that are not built yet: icon, title, text.
    struct ComingSoon {
        QString icon;
        QString title;
        QString text;
    };

    Describe workspacePage(
        WorkspaceTab tab, QString content, bool header, int maxWidth, std::optional<ComingSoon> soon = {})
    {
        return [=](RouteState const& s) {
            WorkspacePageArguments args;
            args.workspaceId = s.pathParameter(QStringLiteral("workspaceId"));
            args.tab = tab;
            args.contentScreen = content;
            args.showHeader = header;
            args.maxContentWidth = maxWidth;
            QList<std::pair<QString, QString>> text { { QStringLiteral("workspaceId"), args.workspaceId },
                { QStringLiteral("tab"), workspaceTabName(tab) }, { QStringLiteral("content"), content },
                { QStringLiteral("header"), header ? QStringLiteral("yes") : QStringLiteral("no") },
                { QStringLiteral("maxWidth"), QString::number(maxWidth) } };
            if (soon) {
                text.append({ QStringLiteral("icon"), soon->icon });
                text.append({ QStringLiteral("title"), soon->title });
                text.append({ QStringLiteral("text"), soon->text });
            }
            if (QString session = s.pathParameter(QStringLiteral("sessionId")); !session.isEmpty()) {
                args.sessionId = session;
                text.append({ QStringLiteral("sessionId"), session });
                if (auto const* draft = std::any_cast<WorkspaceDraft>(&s.extra))
                    args.draft = *draft;
                text.append({ QStringLiteral("draft"), args.draft ? QStringLiteral("yes") : QStringLiteral("none") });
            }
            if (QString table = s.pathParameter(QStringLiteral("tableId")); !table.isEmpty()) {
                args.tableId = table;
                text.append({ QStringLiteral("tableId"), table });
            }
            return ScreenRequest { QStringLiteral("WorkspacePage"), text, args };
        };
    }

}

AppRoutes appRoutes(std::shared_ptr<ShellEnvironment> const& environment)
{
    AppRoutes out;
    Builder b(environment, out);
    auto s = [](char const* text) { return QString::fromUtf8(text); };

    std::vector<router::RouteNode>& routes = out.routes;

    routes.push_back(Route { s("/onboarding"), s("onboarding"), b.screen(s("/onboarding"), [](RouteState const& st) {
                                OnboardingArguments const args = onboardingArguments(st);
                                return ScreenRequest { QStringLiteral("OnboardingPage"),
                                    { { QStringLiteral("mode"), onboardingModeName(args.mode) },
                                        { QStringLiteral("next"), orNone(args.next) },
                                        { QStringLiteral("source"), orNone(args.source) } },
                                    args };
                            }) });
    routes.push_back(Route { s("/login"), s("login"), b.screen(s("/login"), nextOnly(s("LoginPage"))) });
    routes.push_back(Route { s("/signup"), s("signup"), b.screen(s("/signup"), nextOnly(s("SignupPage"))) });
    routes.push_back(Route {
        s("/verify-email"), {}, b.screen(s("/verify-email"), [](RouteState const& st) {
            QString const token = st.queryParameter(QStringLiteral("token")).value_or(QString());
            return ScreenRequest { QStringLiteral("VerifyEmailPage"), { { QStringLiteral("token"), token } }, token };
        }) });
    routes.push_back(
        Route { s("/logout-confirmation"), {}, b.plain(s("/logout-confirmation"), s("LogoutConfirmationPage")) });

    // Branch 0: home.
    Route topic { s("topic/:topicId"), s("topic-detail"), {},
        toDefaultChild(s("/topic/"), s("topicId"), s("regulations")), {},
        {
            Route { s("regulations"), s("collection-regulations"),
                b.screen(s("/topic/:topicId/regulations"), topicDetail(CollectionTab::regulations)) },
            Route { s("notes"), s("collection-notes"),
                b.screen(s("/topic/:topicId/notes"), topicDetail(CollectionTab::notes)) },
            Route { s("assistant"), s("collection-assistant"),
                b.screen(s("/topic/:topicId/assistant"), topicDetail(CollectionTab::assistant)), {}, {},
                { Route { s(":sessionId"), s("collection-assistant-session"),
                    b.screen(s("/topic/:topicId/assistant/:sessionId"), topicDetail(CollectionTab::assistant)) } } },
        } };
    Route home { s("/"), {}, b.plain(s("/"), s("HomePage")), {}, {},
        {
            Route { s("search-results"), s("search-results"),
                b.screen(s("/search-results"),
                    [](RouteState const& st) {
                        auto q = st.queryParameter(QStringLiteral("q"));
                        return ScreenRequest { QStringLiteral("SearchPage"), { { QStringLiteral("q"), orNone(q) } },
                            q };
                    }) },
            topic,
        } };
    std::vector<Route> homeBranch {
        home,
        Route { s("/entities"), s("entities"), b.plain(s("/entities"), s("EntitiesListPage")) },
        Route { s("/entity/:id"), s("entity-detail"),
            b.screen(s("/entity/:id"), withPathValue(s("EntityDetailPage"), s("id"))) },
        Route { s("/entity-by-name"), s("entity-by-name"),
            b.screen(s("/entity-by-name"),
                [](RouteState const& st) {
                    QString const name = st.queryParameter(QStringLiteral("name")).value_or(QString());
                    return ScreenRequest { QStringLiteral("EntityDetailByNamePage"),
                        { { QStringLiteral("name"), name } }, name };
                }) },
        Route { s("/notifications"), s("notifications"), b.plain(s("/notifications"), s("NotificationsPage")) },
        Route { s("/regulations/:slug"), s("regulation-by-slug"),
            b.screen(s("/regulations/:slug"), withPathValue(s("RegulationBySlugPage"), s("slug"))) },
    };

    // Branch 1: documents. The children are matched in the order regulation, notes, id, so
    // "/docs/notes" never reaches the document route.
    PageBuilder const regulationPdf = b.screen(s("/docs/regulation/:slug"), [](RouteState const& st) {
        QString const slug = st.pathParameter(QStringLiteral("slug"));
        int const page = wholeNumberOr(st.queryParameter(QStringLiteral("p")), 1);
        return ScreenRequest { QStringLiteral("DocsRegulationPdfPage"),
            { { QStringLiteral("slug"), slug }, { QStringLiteral("page"), QString::number(page) } }, page };
    });
    PageBuilder const tabsPage = b.screen(s("/docs/:id"), [](RouteState const& st) {
        DocsTabsArguments const a = docsTabsArguments(st);
        QStringList selections;
        for (int p : a.selections)
            selections << QString::number(p);
        return ScreenRequest { QStringLiteral("DocsTabsPage"),
            { { QStringLiteral("documentId"), a.documentId }, { QStringLiteral("kind"), documentKindName(a.kind) },
                { QStringLiteral("regulationId"), orNone(a.regulationId) },
                { QStringLiteral("page"), QString::number(a.page) },
                { QStringLiteral("tab"), QString::number(a.tabIndex) },
                { QStringLiteral("selections"), selections.join(QLatin1Char(',')) },
                { QStringLiteral("focusUid"), orNone(a.focusUid) }, { QStringLiteral("f"), orNone(a.f) },
                { QStringLiteral("content"), orNone(a.content) } },
            a };
    });
    std::vector<Route> docsBranch {
        Route { s("/docs"), s("docs"), b.plain(s("/docs"), s("DocsMainPage")), {}, {},
            {
                Route { s("regulation/:slug"), s("docs-regulation"),
                    [regulationPdf](RouteState const& st) {
                        if (st.pathParameter(QStringLiteral("slug")).isEmpty())
                            return centredTextPage(QString::fromLatin1(kInvalidRegulationSlugText));
                        return regulationPdf(st);
                    },
                    {},
                    [](RouteState const& st) {
                        return QStringLiteral("read-regulation-slug-") + st.pathParameter(QStringLiteral("slug"));
                    } },
                Route { s("notes"), s("docs-notes"), b.plain(s("/docs/notes"), s("DocsNotesLandingPage")) },
                Route { s(":id"), s("docs-document"),
                    [tabsPage](RouteState const& st) {
                        if (st.pathParameter(QStringLiteral("id")).isEmpty())
                            return centredTextPage(QString::fromLatin1(kInvalidDocumentText));
                        return tabsPage(st);
                    },
                    {}, [](RouteState const&) { return QStringLiteral("global-docs"); } },
            } },
    };

    // Branch 2: agent.
    std::vector<Route> agentBranch {
        Route { s("/agent"), s("agent"),
            b.screen(s("/agent"),
                [](RouteState const& st) {
                    AgentPageArguments const a = agentPageArguments(st);
                    return ScreenRequest { QStringLiteral("AgentPage"),
                        { { QStringLiteral("regulationId"), a.regulationId }, { QStringLiteral("prompt"), a.prompt },
                            { QStringLiteral("pn"), a.pn },
                            { QStringLiteral("send"), a.send ? QStringLiteral("true") : QStringLiteral("false") },
                            { QStringLiteral("fileHistory"), a.fileHistory }, { QStringLiteral("fhn"), a.fhn } },
                        a };
                }),
            {}, {},
            {
                Route { s("playbooks"), s("agent-playbooks"), b.plain(s("/agent/playbooks"), s("PlaybooksPage")), {},
                    {},
                    {
                        Route { s("new"), s("agent-playbook-new"),
                            b.screen(s("/agent/playbooks/new"),
                                [](RouteState const&) {
                                    return ScreenRequest { QStringLiteral("PlaybookEditorPage"),
                                        { { QStringLiteral("playbookId"), QStringLiteral("none") } },
                                        std::optional<QString>() };
                                }) },
                        Route { s(":playbookId/edit"), s("agent-playbook-edit"),
                            b.screen(s("/agent/playbooks/:playbookId/edit"),
                                [](RouteState const& st) {
                                    QString const id = st.pathParameter(QStringLiteral("playbookId"));
                                    return ScreenRequest { QStringLiteral("PlaybookEditorPage"),
                                        { { QStringLiteral("playbookId"), id } }, std::optional<QString>(id) };
                                }) },
                    } },
            } },
    };

    // Branch 3: workspaces.
    QString const w = s("/workspaces/:workspaceId/");
    std::vector<Route> workspaceBranch {
        Route { s("/workspaces"), s("workspaces"), b.plain(s("/workspaces"), s("WorkspaceListPage")), {}, {},
            {
                Route { s(":workspaceId"), {}, {}, toDefaultChild(s("/workspaces/"), s("workspaceId"), s("sessions")),
                    {},
                    {
                        Route { s("sessions"), s("workspace-sessions"),
                            b.screen(w + s("sessions"),
                                workspacePage(WorkspaceTab::sessions, s("WorkspaceSessionsTab"), true, 1120)),
                            {}, {},
                            { Route { s(":sessionId"), s("workspace-session"),
                                b.screen(w + s("sessions/:sessionId"),
                                    workspacePage(
                                        WorkspaceTab::sessions, s("WorkspaceSessionView"), false, 1120)) } } },
                        Route { s("files"), s("workspace-files"),
                            b.screen(w + s("files"),
                                workspacePage(WorkspaceTab::files, s("WorkspaceFilesTab"), true, 1120)) },
                        Route { s("tables"), s("workspace-tables"),
                            b.screen(w + s("tables"),
                                workspacePage(WorkspaceTab::tables, s("WorkspaceTablesTab"), true, 1120)),
                            {}, {},
                            { Route { s(":tableId"), s("workspace-table"),
                                b.screen(w + s("tables/:tableId"),
                                    workspacePage(
                                        WorkspaceTab::tables, s("WorkspaceTableDetailPage"), false, 1600)) } } },
                        Route { s("changes"), s("workspace-changes"),
                            b.screen(w + s("changes"),
                                workspacePage(WorkspaceTab::changes, s("WorkspaceComingSoon"), true, 1120,
                                    ComingSoon { s("difference"), s("Every edit, reviewable"),
                                        s("Changes groups agent edits by chat turn with a diff and a revert action. It "
                                          "lands with the trust layer.") })) },
                        Route { s("memory"), s("workspace-memory"),
                            b.screen(w + s("memory"),
                                workspacePage(WorkspaceTab::memory, s("WorkspaceComingSoon"), true, 1120,
                                    ComingSoon { s("psychology"), s("Workspace memory"),
                                        s("MEMORY.md, confirmed facts, and pinned files will be injected into every "
                                          "chat in this workspace. "
                                          "Nothing is learned without your approval.") })) },
                        Route { s("settings"), s("workspace-settings"),
                            b.screen(w + s("settings"),
                                workspacePage(WorkspaceTab::settings, s("WorkspaceSettingsTab"), true, 1120)) },
                    } },
            } },
    };

    // Branch 4: settings.
    std::vector<Route> settingsBranch {
        Route { s("/settings"), s("settings"), b.plain(s("/settings"), s("SettingPage")), {}, {},
            {
                Route { s("byok"), s("byok"), b.plain(s("/settings/byok"), s("ByokSettingsPage")) },
                Route { s("history"), s("file-history"), b.plain(s("/settings/history"), s("FileHistoryPage")) },
                Route { s("skills"), s("skills"), b.plain(s("/settings/skills"), s("SkillsSettingsPage")) },
                Route { s("sources"), s("sources"), b.plain(s("/settings/sources"), s("SourcesSettingsPage")) },
                Route { s("tools"), s("tools"), b.plain(s("/settings/tools"), s("ToolsSettingsPage")) },
                Route { s("writing-assistant"), s("writing-assistant"),
                    b.plain(s("/settings/writing-assistant"), s("WritingAssistantSettingsPage")) },
            } },
    };

    router::ShellRoute shell;
    shell.builder = [environment](router::NavigationShell& navigation) -> QWidget* {
        auto* scaffold = new ScaffoldAdaptiveUI(navigation, environment);
        scaffold->setObjectName(QStringLiteral("ScaffoldWithNavBar"));
        return scaffold;
    };
    shell.branches = { { homeBranch }, { docsBranch }, { agentBranch }, { workspaceBranch }, { settingsBranch } };
    routes.push_back(std::move(shell));
    return out;
}

}
