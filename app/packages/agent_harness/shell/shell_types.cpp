#include "app/packages/agent_harness/shell/shell_types.h"

namespace tessarin::agent_harness {

QString executionErrorCodeName(ExecutionErrorCode code)
{
    switch (code) {
    case ExecutionErrorCode::aborted:
        return QStringLiteral("aborted");
    case ExecutionErrorCode::spawnError:
        return QStringLiteral("spawnError");
    case ExecutionErrorCode::timeout:
        return QStringLiteral("timeout");
    case ExecutionErrorCode::decodeError:
        return QStringLiteral("decodeError");
    }
    return QStringLiteral("spawnError");
}

QString ExecutionError::text() const
{
    return QStringLiteral("ExecutionError(") + executionErrorCodeName(code) + QStringLiteral("): ") + message;
}

ToolFailure ExecutionError::toToolFailure() const
{
    return ToolFailure::execution(executionErrorCodeName(code), message);
}

QString captureTail(QString const& text)
{
    constexpr qsizetype keep = 65536;
    if (text.size() <= keep)
        return text;
    return QStringLiteral("…[truncated]") + text.right(keep);
}

QString formatExecDuration(std::chrono::milliseconds duration)
{
    qint64 const micros = duration.count() * 1000;
    qint64 const totalSeconds = micros / 1000000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(totalSeconds / 3600)
        .arg(totalSeconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(totalSeconds % 60, 2, 10, QChar(u'0'))
        .arg(micros % 1000000, 6, 10, QChar(u'0'));
}

} // namespace tessarin::agent_harness
