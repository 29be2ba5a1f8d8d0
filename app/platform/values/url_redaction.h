#pragma once

// The one way an address is shown in logs, traces and error texts: credentials written
// into it never appear there.

#include <QString>
#include <QUrl>

namespace tessarin::values {

enum class UrlQuery {
    // The query and the fragment are left out: scheme, host, port and path remain.
    Dropped,
    // The query stays, one value per parameter, with the values of parameters that carry
    // credentials (key, token, signature, password and their spellings) masked.
    SecretsMasked,
};

// User name and password are always left out, whether or not the URL is valid.
QString redactUrl(QUrl const& url, UrlQuery query = UrlQuery::Dropped);

// Whether a query parameter of this name carries a credential: the name lower-cased and
// reduced to its letters and digits is one of the known credential names.
bool isSecretUrlParameter(QStringView name);

} // namespace tessarin::values
