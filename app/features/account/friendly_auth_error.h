#pragma once

// The one mapping from a sign-in or backend failure to the short sentence a user sees.

#include <QString>
#include <exception>

namespace tessarin::account {

QString friendlyAuthError(std::exception_ptr const& error);

// The sentence for a backend answer of `status` whose body's "message" is `message`.
QString friendlyAuthErrorForStatus(int status, QString const& message);
// The sentence for any other failure, from its text.
QString friendlyAuthErrorForText(QString const& text);

} // namespace tessarin::account
