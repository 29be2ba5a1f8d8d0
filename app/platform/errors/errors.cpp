#include "app/platform/errors/errors.h"

namespace tessarin::errors {

AppError::AppError(QString message)
    : m_message(std::move(message))
{
}

char const* AppError::what() const noexcept
{
    // The text is built lazily: displayText() is virtual and cannot run in the constructor.
    if (m_what.isEmpty())
        m_what = displayText().toUtf8();
    return m_what.constData();
}

QString ArgumentError::displayText() const { return QStringLiteral("Invalid argument(s): ") + message(); }

QString StateError::displayText() const { return QStringLiteral("Bad state: ") + message(); }

QString AppException::displayText() const { return QStringLiteral("Exception: ") + message(); }

QString TimeoutError::displayText() const
{
    if (message().isEmpty())
        return QStringLiteral("TimeoutException");
    return QStringLiteral("TimeoutException: ") + message();
}

HttpClientError::HttpClientError(QString message, std::optional<int> status, QByteArray body, QString url)
    : AppError(std::move(message))
    , m_status(status)
    , m_body(std::move(body))
    , m_url(std::move(url))
{
}

QString HttpClientError::displayText() const
{
    if (!message().isEmpty())
        return message();
    QString body = QString::fromUtf8(m_body).trimmed();
    if (body.size() > displayBodyLimit)
        body = body.left(displayBodyLimit) + QChar(0x2026);
    QString const head
        = m_status ? QStringLiteral("HTTP status %1").arg(*m_status) : QStringLiteral("HTTP request failed");
    return body.isEmpty() ? head : head + QStringLiteral(": ") + body;
}

QString errorText(std::exception const& error)
{
    if (auto const* app = dynamic_cast<AppError const*>(&error))
        return app->displayText();
    return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr const& error)
{
    if (!error)
        return QStringLiteral("Unknown error");
    try {
        std::rethrow_exception(error);
    } catch (std::exception const& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString withoutExceptionPrefix(QString const& text)
{
    static QString const prefix = QStringLiteral("Exception: ");
    qsizetype const at = text.indexOf(prefix);
    if (at < 0)
        return text;
    QString result = text;
    result.remove(at, prefix.size());
    return result;
}

} // namespace tessarin::errors
