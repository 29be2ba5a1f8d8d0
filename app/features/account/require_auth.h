#pragma once

// The sign-in gate. Saving anything to the user's account goes through requireAuth: with a
// user signed in the action runs at once; otherwise a sign-in sheet opens over the current
// screen, the action waits, and it runs once right after a successful sign-in.

#include "app/platform/state/state.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace tessarin::account {

enum class AuthSheetResult { signedIn, signUp };

// What the sheet asks of the sign-in form it shows.
struct AuthFormOptions {
    QString reason;
    bool showHeader = true;
    bool autofocus = false;
    std::function<void()> onCreateAccount;
    // For either sign-in method, once the account state holds the new user.
    std::function<void()> onSignedIn;
};
using AuthFormFactory = std::function<QWidget*(AuthFormOptions options)>;

// The form the sheet shows. Until the sign-in form is part of the App, the default says so.
extern const state::Provider<AuthFormFactory> authFormFactoryProvider;

using PendingAction = std::function<void()>;

// The action waiting for a sign-in; a later requireAuth replaces an earlier waiting action.
class PendingAuthIntent : public state::Notifier<std::optional<PendingAction>> {
public:
    std::optional<PendingAction> build() override { return std::nullopt; }
    void set(std::optional<PendingAction> action) { setState(std::move(action)); }
    // The waiting action (or none), cleared.
    std::optional<PendingAction> take();
};
extern const state::NotifierProvider<PendingAuthIntent> pendingAuthIntentProvider;

// The sheet's content: the sign-in form with its header and the reason, at most 420 pixels wide.
class AuthSheet : public QWidget {
    Q_OBJECT
public:
    AuthSheet(QString reason, AuthFormFactory const& makeForm, QWidget* parent = nullptr);

    QString const& reason() const { return m_reason; }
    static constexpr int maxFormWidth = 420;

Q_SIGNALS:
    void finished(tessarin::account::AuthSheetResult result);

private:
    QString m_reason;
};

// The router's current location (path and query), or "/" when it is empty or no router is
// reachable from `context`.
QString currentLocationForSignIn(QObject const* context);
// "/login", with the current location as "next" unless that is "/".
QString signInLocation(QObject const* context);
// `path`, with `location` as its "next" query parameter unless it is "/".
QString withNext(QString const& path, QString const& location);

// True when a user is signed in at the end (the action has then run).
QCoro::Task<bool> requireAuth(QWidget* context, state::ProviderContainer& container, QString reason,
    std::optional<PendingAction> action = std::nullopt);

} // namespace tessarin::account
