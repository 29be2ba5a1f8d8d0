#pragma once

// The records-backend connection of the run, as state: the client (`pocketBaseProvider`),
// the signed-in user's record (`authModelProvider`) and whether a valid session is held
// (`isAuthenticatedProvider`, which turns false by itself 5 seconds after the token expires).

#include "app/platform/state/state.h"
#include "app/platform/values/json.h"
#include "app/shared/records/records_client.h"
#include "app/shared/records/session_storage.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace tessarin::records {

// Where the session is kept between runs. The start-up sequence overrides it with the
// secret store, moving what earlier builds left in the preferences file:
//   movingFromPreferences(sessionStorageIn(secretStore), preferences)
// Without that, nothing is restored and a write fails, so the session lasts only for the run.
extern const state::Provider<std::shared_ptr<SessionStorage>> recordsSessionStorageProvider;

// The time limits of the client; tests shorten them.
extern const state::Provider<ClientTimeouts> recordsTimeoutsProvider;

// Created on first use and kept for the run: the stored session is restored and, when it
// holds a token, refreshed before the client is yielded.
extern const state::AsyncProvider<std::shared_ptr<RecordsClient>> pocketBaseProvider;
extern const state::Provider<std::optional<values::Json>> authModelProvider;
extern const state::Provider<bool> isAuthenticatedProvider;

enum class StartRefresh { None, Ok, Refused, Failed };

// The refresh made while the client is created: none without a token; a refusal with 401 or
// 403 ends the session; any other failure keeps it.
QCoro::Task<StartRefresh> refreshAtStart(RecordsClient& client);
// How the refresh went when pocketBaseProvider made `client`; None for a client it did not make.
StartRefresh startRefreshOf(RecordsClient const& client);

// The token of the live session, read without waiting; empty when signed out or before the
// client exists. Code that needs the token without the client (the REST client) reads it here.
QString readPersistedPbToken();

} // namespace tessarin::records
