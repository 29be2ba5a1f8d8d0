#include "app/features/account/friendly_auth_error.h"

#include "app/platform/errors/errors.h"
#include "app/shared/records/records_error.h"

namespace tessarin::account {

namespace {

    QString const timedOut = QStringLiteral("The request timed out. Please try again.");
    QString const unreachable
        = QStringLiteral("Cannot reach the server. Check your internet connection and try again.");

} // namespace

QString friendlyAuthErrorForStatus(int status, QString const& message)
{
    QString lowered = message.toLower();
    switch (status) {
    case 0:
        return unreachable;
    case 400:
        return lowered.contains(QStringLiteral("authenticate"))
            ? QStringLiteral("Email or password is incorrect.")
            : QStringLiteral("Please check your details and try again.");
    case 401:
    case 403:
        return QStringLiteral("Your session expired. Please sign in again.");
    case 404:
        return QStringLiteral("Account not found.");
    case 429:
        return QStringLiteral("Too many attempts. Please wait a moment and try again.");
    default:
        break;
    }
    if (status >= 500)
        return QStringLiteral("The server is having trouble. Please try again shortly.");
    return QStringLiteral("Something went wrong while signing in. Please try again.");
}

QString friendlyAuthErrorForText(QString const& text)
{
    QString lowered = text.toLower();
    if (lowered.contains(QStringLiteral("timeout")) || lowered.contains(QStringLiteral("timed out")))
        return timedOut;
    for (char const* word : { "socket", "network", "connection", "offline", "failed host lookup" }) {
        if (lowered.contains(QLatin1String(word)))
            return unreachable;
    }
    return QStringLiteral("Something went wrong. Please try again.");
}

QString friendlyAuthError(std::exception_ptr const& error)
{
    try {
        std::rethrow_exception(error);
    } catch (errors::TimeoutError const&) {
        return timedOut;
    } catch (records::RecordsError const& failure) {
        auto const& body = failure.response();
        QString message;
        if (body.is_object() && body.contains("message") && body["message"].is_string())
            message = QString::fromStdString(body["message"].get<std::string>());
        return friendlyAuthErrorForStatus(failure.statusCode(), message);
    } catch (...) {
        return friendlyAuthErrorForText(errors::errorText(error));
    }
}

} // namespace tessarin::account
