#include "app/platform/values/url_redaction.h"

#include <QUrlQuery>

namespace tessarin::values {

bool isSecretUrlParameter(QStringView name)
{
    static QStringList const secrets { "key", "apikey", "token", "accesstoken", "signature", "sig", "secret",
        "clientsecret", "auth", "oauthtoken", "password" };
    QString folded;
    for (QChar c : name.toString().toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            folded += c;
    }
    return secrets.contains(folded);
}

QString redactUrl(QUrl const& url, UrlQuery query)
{
    if (query == UrlQuery::Dropped)
        return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!url.isValid() || !url.hasQuery())
        return url.toString(QUrl::RemoveUserInfo);
    QUrlQuery masked;
    for (auto const& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded)) {
        if (masked.hasQueryItem(name))
            continue;
        QString const decodedName = QUrl::fromPercentEncoding(name.toUtf8());
        masked.addQueryItem(name, isSecretUrlParameter(decodedName) ? QStringLiteral("**redacted**") : value);
    }
    QUrl copy = url;
    copy.setQuery(masked);
    return copy.toString(QUrl::RemoveUserInfo);
}

} // namespace tessarin::values
