#include "app/features/account/require_auth.h"

#include "app/features/account/user_auth.h"
#include "app/platform/overlay/overlay.h"
#include "app/platform/router/router.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace tessarin::account {

namespace {

    // Stands in for the sign-in form until it is part of the App: it says so and offers no
    // way to pretend a sign-in happened.
    QWidget* formNotThereYet(AuthFormOptions const& options)
    {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        if (options.showHeader) {
            auto* title = new QLabel(QStringLiteral("Sign in to continue"));
            QFont font = title->font();
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 1.3);
            title->setFont(font);
            layout->addWidget(title);
            auto* reason = new QLabel(options.reason);
            reason->setWordWrap(true);
            layout->addWidget(reason);
        }
        auto* missing = new QLabel(QStringLiteral("Signing in is not available in this version yet."));
        missing->setWordWrap(true);
        layout->addWidget(missing);
        return box;
    }

    // Letters, digits and - . _ ~ stay; a space becomes +; every other UTF-8 byte is escaped.
    QString encodeQueryValue(QString const& value)
    {
        QByteArray encoded = QUrl::toPercentEncoding(value, " ");
        encoded.replace(' ', '+');
        return QString::fromLatin1(encoded);
    }

} // namespace

const state::Provider<AuthFormFactory> authFormFactoryProvider(
    QStringLiteral("authFormFactoryProvider"), [](state::Ref&) -> AuthFormFactory { return formNotThereYet; },
    state::Lifetime::KeepAlive);

std::optional<PendingAction> PendingAuthIntent::take()
{
    auto action = state();
    setState(std::nullopt);
    return action;
}

const state::NotifierProvider<PendingAuthIntent> pendingAuthIntentProvider(
    QStringLiteral("pendingAuthIntentProvider"), state::Lifetime::KeepAlive);

AuthSheet::AuthSheet(QString reason, AuthFormFactory const& makeForm, QWidget* parent)
    : QWidget(parent)
    , m_reason(std::move(reason))
{
    AuthFormOptions options;
    options.reason = m_reason;
    options.showHeader = true;
    options.autofocus = false;
    QPointer<AuthSheet> self(this);
    options.onCreateAccount = [self] {
        if (self)
            Q_EMIT self->finished(AuthSheetResult::signUp);
    };
    options.onSignedIn = [self] {
        if (self)
            Q_EMIT self->finished(AuthSheetResult::signedIn);
    };
    QWidget* form = makeForm(std::move(options));
    form->setMaximumWidth(maxFormWidth);

    auto* inner = new QWidget;
    auto* innerLayout = new QHBoxLayout(inner);
    innerLayout->setContentsMargins(20, 0, 20, 20);
    innerLayout->addWidget(form);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QString currentLocationForSignIn(QObject const* context)
{
    auto* router = context ? router::Router::of(context) : nullptr;
    if (!router)
        return QStringLiteral("/");
    QString location;
    try {
        location = router->location().toString();
    } catch (...) {
        return QStringLiteral("/");
    }
    return location.isEmpty() ? QStringLiteral("/") : location;
}

QString withNext(QString const& path, QString const& location)
{
    if (location == QStringLiteral("/"))
        return path;
    return path + QStringLiteral("?next=") + encodeQueryValue(location);
}

QString signInLocation(QObject const* context)
{
    return withNext(QStringLiteral("/login"), currentLocationForSignIn(context));
}

QCoro::Task<bool> requireAuth(
    QWidget* context, state::ProviderContainer& container, QString reason, std::optional<PendingAction> action)
{
    // Still loading counts as signed out: the sheet shows.
    auto account = container.read(userAuthProvider);
    if (auto const* user = account.valueOrNull(); user && *user) {
        if (action && *action)
            (*action)();
        co_return true;
    }
    container.notifier(pendingAuthIntentProvider).set(action);

    QPointer<QWidget> caller(context);
    auto* host = context ? overlay::OverlayHost::of(context) : nullptr;
    std::optional<AuthSheetResult> result;
    if (host) {
        auto* sheet = new AuthSheet(reason, container.read(authFormFactoryProvider));
        overlay::SheetOptions options;
        options.name = QStringLiteral("auth-sheet");
        options.maxHeightFactor = 0.9;
        QPointer<overlay::OverlayRoute> route = host->showBottomSheet(sheet, options);
        QObject::connect(sheet, &AuthSheet::finished, route, [route](AuthSheetResult chosen) {
            if (route)
                route->pop(QVariant::fromValue(int(chosen)));
        });
        QVariant closed = co_await route->closedResult();
        if (closed.isValid())
            result = AuthSheetResult(closed.toInt());
    }

    auto& intent = container.notifier(pendingAuthIntentProvider);
    if (result == AuthSheetResult::signedIn) {
        if (auto waiting = intent.take(); waiting && *waiting)
            (*waiting)();
        co_return true;
    }
    intent.set(std::nullopt);
    if (result == AuthSheetResult::signUp && caller) {
        if (auto* router = router::Router::of(caller))
            router->go(withNext(QStringLiteral("/signup"), currentLocationForSignIn(caller)));
    }
    co_return false;
}

} // namespace tessarin::account
