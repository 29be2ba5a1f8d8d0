#pragma once

// One record of the backend's "notifications" collection and a page of them.

#include "app/platform/values/date_time.h"
#include "app/platform/values/json.h"
#include "app/shared/models/regulation_models.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessarin::account {

struct UserNotification {
    QString id;
    QString user;
    QString title;
    QString body;
    std::optional<QString> type;
    bool isRead = false;
    // A JSON object, such as {"route": "/regulations/..."}.
    std::optional<values::Json> data;
    std::optional<values::DateTime> readAt;
    values::DateTime createdAt;
    values::DateTime updatedAt;

    // Fails with an AppException when a field holds a value of the wrong kind. Dates are kept
    // as the backend writes them (UTC with its marker); an empty or unreadable "created" or
    // "updated" is the current time.
    static UserNotification fromRecord(values::Json const& record);

    UserNotification copyWith(std::optional<bool> isRead) const;
};

struct NotificationsResponse {
    // Newest first.
    std::vector<UserNotification> items;
    models::Pagination pagination;

    NotificationsResponse copyWith(
        std::optional<std::vector<UserNotification>> items, std::optional<models::Pagination> pagination = {}) const;
};

} // namespace tessarin::account
