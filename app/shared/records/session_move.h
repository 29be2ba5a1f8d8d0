#pragma once

// Earlier builds kept the records session in the preferences file. On the first read, a
// session found there is moved into the secret store and removed from the file; the file
// entry goes only once the secret store holds the session, so nothing is lost on failure.

#include "app/shared/records/session_storage.h"

#include <memory>

namespace tessarin::prefs {
class PreferencesStore;
}

namespace tessarin::records {

std::shared_ptr<SessionStorage> movingFromPreferences(
    std::shared_ptr<SessionStorage> secrets, std::shared_ptr<prefs::PreferencesStore> preferences);

} // namespace tessarin::records
