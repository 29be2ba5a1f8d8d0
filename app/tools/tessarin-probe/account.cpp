// The account families of tessarin-probe, with the common options of app_environment.h
// before the command:
//
//   auth signup EMAIL PASSWORD [--name N] | signin EMAIL PASSWORD | oauth [--launcher CMD]
//        | verify TOKEN | request-verification EMAIL | reset EMAIL | rename NAME | delete
//        | signout | whoami
//     each prints the signed-in user as JSON (null when nobody is), or "error: " and the
//     failure's text with a line "friendly: " and the sentence a user sees (status 1);
//     CMD opens the provider's page instead of the desktop's opener, with the address last
//   auth friendly-error (--status N --message M | --text T)
//   notifications run [SCRIPT|-]
//     one notifier for the whole script; a line per action: load, next, refresh,
//     mark-read ID, mark-all, delete ID, wait MS; after each "items=N page=P/T unread=C"
//     and a line "error: ..." when the action or the list failed

#include "app_environment.h"
#include "family.h"
#include "records_session.h"

#include "app/features/account/friendly_auth_error.h"
#include "app/features/account/notifications_list.h"
#include "app/features/account/user_auth.h"
#include "app/platform/errors/errors.h"
#include "app/shared/records/records_error.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QProcess>
#include <QTimer>

namespace tessarin::probe {

namespace {

    using account::AppUser;

    // Opens the provider's page with a command of the developer's choosing.
    class CommandLauncher : public account::UrlLauncher {
    public:
        explicit CommandLauncher(QString command)
            : m_command(std::move(command))
        {
        }
        bool openUrl(QUrl const& url) override
        {
            QStringList parts = QProcess::splitCommand(m_command);
            if (parts.isEmpty())
                return false;
            QString program = parts.takeFirst();
            parts.append(url.toString(QUrl::FullyEncoded));
            return QProcess::startDetached(program, parts);
        }

    private:
        QString m_command;
    };

    values::Json userJson(std::optional<AppUser> const& user)
    {
        if (!user)
            return values::Json();
        values::Json line = values::Json::object();
        line["id"] = user->id.toStdString();
        line["email"] = user->email.toStdString();
        line["name"] = user->name.toStdString();
        line["verified"] = user->verified;
        line["avatar"] = user->avatar ? values::Json(user->avatar->toStdString()) : values::Json();
        return line;
    }

    int failedWith(std::exception_ptr const& error)
    {
        printLine(QStringLiteral("error: ") + errors::errorText(error));
        printLine(QStringLiteral("friendly: ") + account::friendlyAuthError(error));
        return exitFailed;
    }

    int friendlyError(QStringList args)
    {
        auto status = takeOption(args, QStringLiteral("--status"));
        auto message = takeOption(args, QStringLiteral("--message"));
        auto text = takeOption(args, QStringLiteral("--text"));
        if (!status || !message || !text || !args.isEmpty())
            return usageOf("auth");
        if (*text && !*status && !*message) {
            printLine(account::friendlyAuthErrorForText(**text));
            return 0;
        }
        bool number = false;
        int code = status->value_or(QString()).toInt(&number);
        if (!number || *text)
            return usageOf("auth");
        printLine(account::friendlyAuthErrorForStatus(code, message->value_or(QString())));
        return 0;
    }

    QCoro::Task<int> authCommand(QStringList args, std::shared_ptr<account::UrlLauncher> launcher)
    {
        QString const command = args.value(0);
        auto name = takeOption(args, QStringLiteral("--name"));
        if (!name)
            co_return usageOf("auth");
        auto arity = [&](qsizetype n) { return args.size() == n + 1; };
        bool const known = (command == u"signup" && arity(2)) || (command == u"signin" && arity(2))
            || (command == u"oauth" && arity(0)) || (command == u"verify" && arity(1))
            || (command == u"request-verification" && arity(1)) || (command == u"reset" && arity(1))
            || (command == u"rename" && arity(1)) || (command == u"delete" && arity(0))
            || (command == u"signout" && arity(0)) || (command == u"whoami" && arity(0));
        if (!known || (*name && command != u"signup"))
            co_return usageOf("auth");

        std::vector<state::Override> overrides;
        if (launcher)
            overrides.push_back(state::overrideWithValue(account::urlLauncherProvider, launcher));
        RecordsSession session(std::move(overrides));
        auto client = co_await session.client();
        auto& container = session.container();
        auto& auth = container.notifier(account::userAuthProvider);
        std::exception_ptr failure;
        try {
            if (command == u"signup")
                co_await auth.signUpWithEmailPassword(args[1], name->value_or(QString()), args[2]);
            else if (command == u"signin")
                co_await auth.signInWithEmailPassword(args[1], args[2]);
            else if (command == u"oauth")
                co_await auth.signInWithGoogle();
            else if (command == u"verify")
                co_await auth.verifyEmail(args[1]);
            else if (command == u"request-verification")
                co_await container.read(account::authRepositoryProvider)->requestEmailVerification(args[1]);
            else if (command == u"reset")
                co_await auth.sendPasswordResetEmail(args[1]);
            else if (command == u"rename")
                co_await container.read(account::authRepositoryProvider)->updateName(args[1]);
            else if (command == u"delete")
                co_await container.read(account::authRepositoryProvider)->deleteAccount();
            else if (command == u"signout")
                co_await auth.logOut();
        } catch (...) {
            failure = std::current_exception();
        }
        co_await client->authStore().flush();
        if (failure)
            co_return failedWith(failure);
        auto user = container.read(account::authRepositoryProvider)->currentUser();
        printLine(QString::fromUtf8(values::dumpJson(userJson(user))));
        co_return 0;
    }

    QString describe(state::AsyncValue<account::NotificationsResponse> const& list, int unread)
    {
        auto const* value = list.valueOrNull();
        QString line = QStringLiteral("items=%1 page=%2/%3 unread=%4")
                           .arg(value ? value->items.size() : 0)
                           .arg(value ? value->pagination.currentPage : 0)
                           .arg(value ? value->pagination.totalPages : 0)
                           .arg(unread);
        if (list.hasError())
            line += QStringLiteral("\nerror: ") + list.errorText();
        return line;
    }

    QCoro::Task<int> notificationsCommand(QStringList args)
    {
        if (args.value(0) != u"run" || args.size() > 2)
            co_return usageOf("notifications");
        auto script = readInput(args.value(1));
        if (!script)
            co_return exitFailed;
        RecordsSession session;
        co_await session.client();
        auto& container = session.container();
        auto list = container.listen(account::notificationsListProvider, [](auto const*, auto const&) {});
        auto count = container.listen(account::unreadNotificationsCountProvider, [](auto const*, auto const&) {});
        int failures = 0;
        for (QString const& raw : QString::fromUtf8(*script).split(QLatin1Char('\n'))) {
            QStringList words = raw.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.isEmpty() || words[0].startsWith(QLatin1Char('#')))
                continue;
            QString const action = words[0];
            auto& notifier = container.notifier(account::notificationsListProvider);
            std::exception_ptr failure;
            try {
                if (action == u"load") {
                    co_await container.readFuture(account::notificationsListProvider);
                } else if (action == u"next" && words.size() == 1) {
                    co_await notifier.loadNextPage();
                } else if (action == u"refresh" && words.size() == 1) {
                    co_await notifier.refresh();
                } else if (action == u"mark-read" && words.size() == 2) {
                    co_await notifier.markAsRead(words[1]);
                } else if (action == u"mark-all" && words.size() == 1) {
                    co_await notifier.markAllAsRead();
                } else if (action == u"delete" && words.size() == 2) {
                    co_await notifier.deleteNotification(words[1]);
                } else if (action == u"wait" && words.size() == 2 && words[1].toInt() >= 0) {
                    QTimer timer;
                    timer.setSingleShot(true);
                    timer.start(std::min(words[1].toInt(), 60'000));
                    co_await timer;
                } else {
                    printLine(QStringLiteral("error: unknown action: ") + raw.trimmed());
                    ++failures;
                    continue;
                }
            } catch (...) {
                failure = std::current_exception();
            }
            int unread = 0;
            try {
                unread = co_await container.readFuture(account::unreadNotificationsCountProvider);
            } catch (...) {
            }
            auto state = container.read(account::notificationsListProvider);
            printLine(describe(state, unread));
            if (failure) {
                // A failed load is the list's own error, printed above already.
                if (errors::errorText(failure) != state.errorText())
                    printLine(QStringLiteral("error: ") + errors::errorText(failure));
                ++failures;
            }
        }
        co_return failures ? exitFailed : 0;
    }

    // Runs a probe command to its end; an App failure prints its display text.
    int finish(QCoro::Task<int> task)
    {
        auto wrapped = [](QCoro::Task<int> inner) -> QCoro::Task<int> {
            try {
                co_return co_await std::move(inner);
            } catch (...) {
                co_return failWith(errors::errorText(std::current_exception()));
            }
        };
        return QCoro::waitFor(wrapped(std::move(task)));
    }

} // namespace

int runAuth(QStringList const& given)
{
    QStringList args = given;
    auto environment = AppEnvironment::take(args);
    if (!environment)
        return exitUsage;
    if (args.value(0) == u"friendly-error")
        return friendlyError(args.mid(1));
    auto command = takeOption(args, QStringLiteral("--launcher"));
    if (!command)
        return usageOf("auth");
    std::shared_ptr<account::UrlLauncher> launcher;
    if (*command)
        launcher = std::make_shared<CommandLauncher>(**command);
    environment->start();
    return finish(authCommand(std::move(args), std::move(launcher)));
}

int runNotifications(QStringList const& given)
{
    QStringList args = given;
    auto environment = AppEnvironment::take(args);
    if (!environment)
        return exitUsage;
    environment->start();
    return finish(notificationsCommand(std::move(args)));
}

} // namespace tessarin::probe
