#include "app/core/shell/standins/standin_views.h"

#include "app/core/shell/app_destinations.h"
#include "app/core/shell/shell_providers.h"
#include "app/core/shell/transient_messages.h"
#include "app/core/shell/window_frame.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarin::shell::standins {

namespace {
    Q_LOGGING_CATEGORY(lcStandins, "tessarin.standins")

    QWidget* captionBar(QString const& title, int leadingInset)
    {
        auto* bar = new CaptionDragArea;
        bar->setObjectName(QStringLiteral("captionBar"));
        bar->setFixedHeight(kCaptionBarHeight);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(leadingInset, 0, 12, 0);
        auto* label = new QLabel(title);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label);
        row->addStretch();
        return bar;
    }

    QWidget* sideBar(router::NavigationShell& shell)
    {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("LeftSideBar"));
        bar->setFixedWidth(200);
        auto* column = new QVBoxLayout(bar);
        for (AppDestination const& destination : appDestinations()) {
            auto* button = new QPushButton(destination.labelEn);
            button->setFlat(true);
            button->setToolTip(destination.descriptionEn);
            int const branch = destination.branchIndex;
            QObject::connect(button, &QPushButton::clicked, bar, [&shell, branch] { shell.goBranch(branch); });
            column->addWidget(button);
        }
        column->addStretch();
        return bar;
    }

    QString fileNameOf(open_with::DocsDroppedFile const& file)
    {
        QString name = file.fileName.value_or(QString()).trimmed();
        QString const path = file.path.value_or(QString()).trimmed();
        if (name.isEmpty())
            name = path.isEmpty() ? QStringLiteral("dropped-file") : QFileInfo(path).fileName();
        return name;
    }
}

PlaceholderPage::PlaceholderPage(ScreenRequest const& request, Describe describe, Caption caption, QWidget* parent)
    : QWidget(parent)
    , m_describe(std::move(describe))
    , m_title(new QLabel)
    , m_notice(new QLabel(QString::fromLatin1(kNotAvailableText)))
    , m_arguments(new QLabel)
{
    auto* column = new QVBoxLayout(this);
    if (caption == Caption::Yes) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(captionBar(QString(), kCaptionLeadingInset));
    }
    column->addStretch();
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("placeholderTitle"));
    m_arguments->setAlignment(Qt::AlignCenter);
    m_arguments->setWordWrap(true);
    m_arguments->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setObjectName(QStringLiteral("placeholderNotice"));
    column->addWidget(m_title);
    column->addWidget(m_notice);
    column->addWidget(m_arguments);
    column->addStretch();
    show(request);
}

void PlaceholderPage::setRouteState(router::RouteState const& state)
{
    if (m_describe)
        show(m_describe(state));
}

void PlaceholderPage::show(ScreenRequest const& request)
{
    m_screen = request.screen;
    setObjectName(request.screen);
    m_title->setText(request.screen);
    m_arguments->setText(request.argumentsText());
}

QCoro::Task<QList<open_with::OpenResult>> UnavailableDocumentOpener::openDroppedFiles(
    QList<open_with::DocsDroppedFile> files, open_with::DocsTabPolicy policy)
{
    using open_with::OpenResult;
    m_calls.append({ files, policy });
    QList<OpenResult> results;
    for (auto const& file : files) {
        QString const path = file.path.value_or(QString()).trimmed();
        qCInfo(lcStandins).noquote() << "Cannot open document" << (path.isEmpty() ? fileNameOf(file) : path)
                                     << "in this build";
        OpenResult result;
        result.kind = OpenResult::Kind::OpenFailed;
        result.message = QString::fromLatin1(kOpeningDocumentsNotAvailableText);
        results.append(result);
    }
    co_return results;
}

std::shared_ptr<ShellEnvironment> makeStandinEnvironment()
{
    auto env = std::make_shared<ShellEnvironment>();
    env->documents = std::make_shared<UnavailableDocumentOpener>();
    auto messages = std::make_shared<WindowMessageBar>();
    env->messages = messages;
    env->screens = std::make_shared<ScreenRegistry>(
        [](ScreenRequest const& request, Describe const& describe) { return new PlaceholderPage(request, describe); });
    for (char const* outside :
        { "OnboardingPage", "LoginPage", "SignupPage", "VerifyEmailPage", "LogoutConfirmationPage" }) {
        env->screens->set(QString::fromLatin1(outside), [](ScreenRequest const& request, Describe const& describe) {
            return new PlaceholderPage(request, describe, PlaceholderPage::Caption::Yes);
        });
    }
    // The top bar will hold the global search that quick open focuses; until it does, a
    // quick-open request says that the search is not there.
    auto topBar = [messages] {
        QWidget* bar = captionBar(QStringLiteral("Tessarin"), kCaptionLeadingInset);
        auto* consumer = new state::Consumer(bar);
        consumer->listen(quickOpenRequestProvider, [bar, messages](int const*, int const&) {
            messages->show(bar, MessageKind::information, QString::fromLatin1(kQuickOpenNotAvailableText));
        });
        return bar;
    };
    env->smallCaption = topBar;
    env->topNavigation = topBar;
    env->leftSideBar = [](router::NavigationShell& shell) { return sideBar(shell); };
    env->bodyWebLayout = [] {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("BodyWebLayout"));
        card->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(1, 1, 1, 1);
        return card;
    };
    env->detailPanel = [] {
        auto* panel = new QLabel(QString::fromLatin1(kPanelStartNotAvailableText));
        panel->setObjectName(QStringLiteral("DetailPanel"));
        panel->setAlignment(Qt::AlignCenter);
        panel->setWordWrap(true);
        panel->setFixedWidth(320);
        return panel;
    };
    // The explorer and the detail panel's start tab come with their areas; until then the
    // shortcuts that reach them say so instead of doing nothing.
    env->toggleExplorer = [messages](QWidget* context) {
        messages->show(context, MessageKind::information, QString::fromLatin1(kExplorerNotAvailableText));
    };
    env->openPanelStart = [messages](QWidget* context) {
        messages->show(context, MessageKind::information, QString::fromLatin1(kPanelStartNotAvailableText));
    };
    return env;
}

}

namespace tessarin::shell {

const state::Provider<std::shared_ptr<ShellEnvironment>> shellEnvironmentProvider(
    QStringLiteral("shellEnvironmentProvider"), [](state::Ref&) { return standins::makeStandinEnvironment(); },
    state::Lifetime::KeepAlive);

}
