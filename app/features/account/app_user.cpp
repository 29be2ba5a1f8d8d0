#include "app/features/account/app_user.h"

#include "app/platform/config/outside_addresses.h"

namespace tessarin::account {

namespace {

    QString textField(values::Json const& record, char const* key)
    {
        if (!record.is_object() || !record.contains(key) || !record[key].is_string())
            return {};
        return QString::fromStdString(record[key].get<std::string>());
    }

} // namespace

AppUser AppUser::fromRecord(values::Json const& record)
{
    AppUser user;
    user.id = textField(record, "id");
    user.email = textField(record, "email");
    user.name = textField(record, "name");
    user.verified = record.is_object() && record.contains("verified") && record["verified"].is_boolean()
        && record["verified"].get<bool>();
    if (record.is_object() && record.contains("avatar") && record["avatar"].is_string())
        user.avatar = QString::fromStdString(record["avatar"].get<std::string>());
    return user;
}

std::optional<QUrl> AppUser::resolvedAvatarUrl() const
{
    if (!avatar || avatar->isEmpty())
        return std::nullopt;
    QString base = config::outsideAddresses().recordsBackendUrl.toString(QUrl::StripTrailingSlash);
    // The id and file name come from the backend; encoding them keeps them one path segment each.
    return QUrl(base + QStringLiteral("/api/files/users/") + QString::fromUtf8(QUrl::toPercentEncoding(id))
        + QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(*avatar)));
}

QString AppUser::toString() const
{
    return QStringLiteral("AppUser(id: %1, email: %2, name: %3, verified: %4)")
        .arg(id, email, name, verified ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace tessarin::account
