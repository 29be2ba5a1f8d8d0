#pragma once

// The signed-in user as the rest of the App sees it, read from a record of the backend's
// "users" collection. Fields the App does not use ("is_superuser", "is_b2b", ...) are left out.

#include "app/platform/values/json.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace tessarin::account {

struct AppUser {
    QString id;
    QString email;
    QString name;
    bool verified = false;
    // The stored file name of the avatar.
    std::optional<QString> avatar;

    static AppUser fromRecord(values::Json const& record);

    // The backend's public address of the avatar file; none without an avatar.
    std::optional<QUrl> resolvedAvatarUrl() const;
    QString toString() const;
};

} // namespace tessarin::account
