#include "app/packages/agent_harness/provider_errors.h"

#include "app/packages/agent_harness/cancel_token.h"
#include "app/platform/values/url_redaction.h"

namespace tessarin::agent_harness {

namespace {

    // Error bodies can be whole HTML pages; the user sees the beginning only.
    constexpr qsizetype kBodyExcerptChars = 2000;
    constexpr qsizetype kJsonAnswerExcerptChars = 500;

    bool namesSsoGateway(QString const& text)
    {
        QString const lower = text.toLower();
        return lower.contains(QLatin1String("codemie")) || lower.contains(QLatin1String("code-assistant-api"));
    }

    QString cut(QString const& text, qsizetype limit)
    {
        if (text.size() <= limit)
            return text;
        return text.left(limit) + QStringLiteral("…");
    }

    // A redirect target may carry credentials (user information, a token in the query); the
    // user sees it without them.
    QString shownLocation(std::optional<QString> const& location)
    {
        if (!location || location->isEmpty())
            return {};
        QUrl const url(*location);
        if (!url.isValid())
            return *location;
        return values::redactUrl(url, values::UrlQuery::SecretsMasked);
    }

    QString formatHttpError(ProviderHttpError const& e)
    {
        QString const status = QString::number(e.statusCode);
        QString const urlText = e.url.toString();
        if (e.isHtmlAnswer) {
            if (namesSsoGateway(urlText))
                return QStringLiteral("CodeMie session expired — the endpoint answered the API call with the SSO login "
                                      "page instead of the "
                                      "event stream (the dead session cookie was silently redirected). Re-authorize to "
                                      "refresh the session "
                                      "(CLI: /provider codemie sso). [[auth-expired:codemie]]");
            return QStringLiteral(
                "The endpoint answered with an HTML page instead of a data stream — usually an expired "
                "SSO login (the request was silently redirected to a login portal) or a wrong URL.");
        }
        if (e.isJsonAnswer)
            return QStringLiteral("The endpoint answered 200 with a JSON body instead of an event stream — the gateway "
                                  "rejected the request without a proper status code: ")
                + cut(e.body.trimmed(), kJsonAnswerExcerptChars);
        if (e.statusCode >= 300 && e.statusCode <= 399) {
            QString const location = shownLocation(e.location);
            QString const arrow = location.isEmpty() ? QString() : QStringLiteral(" → ") + location;
            if (namesSsoGateway(urlText) || namesSsoGateway(location))
                return status
                    + QStringLiteral(
                        ": CodeMie session expired — the endpoint redirected the request to the SSO login portal")
                    + arrow
                    + QStringLiteral(
                        ". Re-authorize to refresh the token (CLI: /provider codemie sso). [[auth-expired:codemie]]");
            return status + QStringLiteral(": the endpoint answered with an HTTP redirect") + arrow
                + QStringLiteral(" instead of JSON — usually an expired SSO login or a moved URL.");
        }
        if (e.rateLimit)
            return status + QStringLiteral(": ") + formatRateLimitMessage(*e.rateLimit);
        QString const body = e.body.trimmed();
        if (!body.isEmpty())
            return status + QStringLiteral(": ") + cut(body, kBodyExcerptChars);
        return QStringLiteral("Request failed with status ") + status;
    }

} // namespace

ProviderFailure::ProviderFailure(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toStdString())
{
}

ProviderHttpError::ProviderHttpError(
    int statusCode, QString body, QUrl url, std::optional<QString> location, std::optional<RateLimitInfo> rateLimit)
    : ProviderFailure(QStringLiteral("HTTP %1").arg(statusCode))
    , statusCode(statusCode)
    , body(std::move(body))
    , rateLimit(std::move(rateLimit))
    , url(std::move(url))
    , location(std::move(location))
{
}

NetworkClientError::NetworkClientError(QString message, QUrl url)
    : ProviderFailure(std::move(message))
    , url(std::move(url))
{
}

ArgumentError::ArgumentError(QString name, QString message)
    : ProviderFailure(QStringLiteral("Invalid argument (%1): %2").arg(name, message))
{
}

AbortedError::AbortedError()
    : ProviderFailure(QStringLiteral("AbortedError"))
{
}

QString formatProviderError(std::exception_ptr const& error)
{
    try {
        std::rethrow_exception(error);
    } catch (ProviderHttpError const& e) {
        return formatHttpError(e);
    } catch (TimeoutError const& e) {
        return QStringLiteral("TimeoutException: ") + e.message();
    } catch (ProviderFailure const& e) {
        return e.message();
    } catch (CancelledException const& e) {
        return e.text();
    } catch (std::exception const& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace tessarin::agent_harness
