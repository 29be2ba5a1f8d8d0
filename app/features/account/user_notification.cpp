#include "app/features/account/user_notification.h"

#include "app/platform/errors/errors.h"

namespace tessarin::account {

namespace {

    bool holdsValue(values::Json const& record, char const* key)
    {
        return record.contains(key) && !record[key].is_null();
    }

    [[noreturn]] void wrongKind(char const* key)
    {
        throw errors::AppException(
            QStringLiteral("The notification's \"%1\" holds a value of the wrong kind").arg(QString::fromLatin1(key)));
    }

    std::optional<QString> optionalText(values::Json const& record, char const* key)
    {
        if (!holdsValue(record, key))
            return std::nullopt;
        if (!record[key].is_string())
            wrongKind(key);
        return QString::fromStdString(record[key].get<std::string>());
    }

    values::DateTime dateOrNow(values::Json const& record, char const* key)
    {
        QString text = holdsValue(record, key) ? values::stringOf(record[key]) : QString();
        if (auto parsed = values::DateTime::tryParse(text))
            return *parsed;
        return values::DateTime::now();
    }

} // namespace

UserNotification UserNotification::fromRecord(values::Json const& record)
{
    if (!record.is_object())
        throw errors::AppException(QStringLiteral("A notification record is not an object"));
    UserNotification n;
    n.id = holdsValue(record, "id") && record["id"].is_string()
        ? QString::fromStdString(record["id"].get<std::string>())
        : QString();
    n.user = optionalText(record, "user").value_or(QString());
    n.title = optionalText(record, "title").value_or(QString());
    n.body = optionalText(record, "body").value_or(QString());
    n.type = optionalText(record, "type");
    if (holdsValue(record, "is_read")) {
        if (!record["is_read"].is_boolean())
            wrongKind("is_read");
        n.isRead = record["is_read"].get<bool>();
    }
    if (holdsValue(record, "data")) {
        if (!record["data"].is_object())
            wrongKind("data");
        n.data = record["data"];
    }
    if (holdsValue(record, "read_at"))
        n.readAt = values::DateTime::tryParse(values::stringOf(record["read_at"]));
    n.createdAt = dateOrNow(record, "created");
    n.updatedAt = dateOrNow(record, "updated");
    return n;
}

UserNotification UserNotification::copyWith(std::optional<bool> isRead) const
{
    UserNotification copy = *this;
    if (isRead)
        copy.isRead = *isRead;
    return copy;
}

NotificationsResponse NotificationsResponse::copyWith(
    std::optional<std::vector<UserNotification>> newItems, std::optional<models::Pagination> newPagination) const
{
    NotificationsResponse copy;
    copy.items = newItems ? std::move(*newItems) : items;
    copy.pagination = newPagination ? *newPagination : pagination;
    return copy;
}

} // namespace tessarin::account
