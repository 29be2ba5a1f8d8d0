#include "app/shared/records/records_error.h"

#include "app/platform/values/url_redaction.h"

#include <optional>

namespace tessarin::records {

namespace {

    QString messageOf(int status, values::Json const& response, QString const& fallback)
    {
        if (auto it = response.find("message"); it != response.end() && it->is_string()) {
            QString text = values::stringOf(*it);
            if (!text.isEmpty())
                return text;
        }
        if (!fallback.isEmpty())
            return fallback;
        if (status == 0)
            return QStringLiteral("The records backend could not be reached.");
        return QStringLiteral("The records backend answered with status %1.").arg(status);
    }

} // namespace

RecordsError::RecordsError(int status, values::Json response, QUrl const& url, QString fallbackMessage)
    : errors::HttpClientError(messageOf(status, response, fallbackMessage),
        status == 0 ? std::nullopt : std::optional<int>(status), {}, values::redactUrl(url))
    , m_statusCode(status)
    , m_response(response.is_object() ? std::move(response) : values::Json::object())
{
}

} // namespace tessarin::records
