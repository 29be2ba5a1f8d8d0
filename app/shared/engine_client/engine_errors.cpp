#include "app/shared/engine_client/engine_errors.h"

namespace tessarin::engine_client {

ViewerException::ViewerException(QString message)
    : m_message(std::move(message))
    , m_what(toString().toUtf8())
{
}

EngineBridgeError::EngineBridgeError(Kind kind, QString const& message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
{
}

EngineErrorText::EngineErrorText(QString text)
    : std::runtime_error(text.toStdString())
    , m_text(std::move(text))
{
}

EngineFaultError::EngineFaultError(QString const& text)
    : std::runtime_error(text.toStdString())
{
}

EngineStreamClosedError::EngineStreamClosedError()
    : std::runtime_error("the engine closed the reply stream")
{
}

}
