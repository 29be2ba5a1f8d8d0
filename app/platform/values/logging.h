#pragma once

// Logging categories named as the application's loggers. An area that logs under a name of
// its own declares its category beside its code; the shared names live here.

#include <QLoggingCategory>

namespace tessarin::values {

Q_DECLARE_LOGGING_CATEGORY(lcApp) // "tessarin": the application logger of start-up
Q_DECLARE_LOGGING_CATEGORY(lcOpenWith) // "open_with"
Q_DECLARE_LOGGING_CATEGORY(lcSecrets) // "tessarin.secrets"

} // namespace tessarin::values
