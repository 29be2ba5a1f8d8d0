#include "app/platform/values/logging.h"

namespace tessarin::values {

Q_LOGGING_CATEGORY(lcApp, "tessarin")
Q_LOGGING_CATEGORY(lcOpenWith, "open_with")
Q_LOGGING_CATEGORY(lcSecrets, "tessarin.secrets")

} // namespace tessarin::values
