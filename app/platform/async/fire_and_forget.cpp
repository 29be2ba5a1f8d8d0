#include "app/platform/async/fire_and_forget.h"

#include "app/platform/errors/errors.h"

namespace tessarin::async {

void logFailure(LogCategory category, QString const& what, std::exception_ptr const& error)
{
    qCWarning(category).noquote() << what + QStringLiteral(": ") + errors::errorText(error);
}

} // namespace tessarin::async
