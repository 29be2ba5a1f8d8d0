#pragma once

// The records client's failure: an answer with a status of 400 or above, or an exchange that
// never got an answer (status 0). It keeps the decoded JSON body (an empty object when the
// body is not a JSON object) and the request's address without its query, so its text never
// carries a token, a password or a verification token.

#include "app/platform/errors/errors.h"
#include "app/platform/values/json.h"

#include <QString>
#include <QUrl>

namespace tessarin::records {

class RecordsError : public errors::HttpClientError {
public:
    RecordsError(int status, values::Json response, QUrl const& url, QString fallbackMessage = {});

    // 0 when no answer arrived.
    int statusCode() const { return m_statusCode; }
    values::Json const& response() const { return m_response; }
    bool isSessionRefusal() const { return m_statusCode == 401 || m_statusCode == 403; }

private:
    int m_statusCode;
    values::Json m_response;
};

} // namespace tessarin::records
