#pragma once

// Sign-in through an OAuth2 provider, relayed by the records backend over realtime: the
// client listens on the "@oauth2" topic, opens the provider's page in the browser with the
// realtime connection's id as the state, and the backend's redirect page sends the code back
// over the stream. The code is then exchanged for a session, which is saved like a sign-in
// by password.

#include "app/shared/records/realtime.h"
#include "app/shared/records/records_client.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <functional>

namespace tessarin::records {

struct OAuth2Options {
    QString provider; // "google", "github", ...
    // Opens the provider's page, normally in the user's browser.
    std::function<void(QUrl const&)> openUrl;
    // The fields of an account made by this sign-in, for a first-time user; null for none.
    values::Json createData;
    // How long the user has to finish on the provider's page.
    std::chrono::milliseconds timeLimit { std::chrono::minutes(3) };
};

QCoro::Task<AuthResult> authWithOAuth2(RecordsClient& client, Realtime& realtime, OAuth2Options options);

} // namespace tessarin::records
