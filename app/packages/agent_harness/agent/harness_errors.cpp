#include "app/packages/agent_harness/agent/harness_errors.h"

namespace tessarin::agent_harness {

ToolFailure ToolFailure::cancelled(std::optional<QString> reason)
{
    ToolFailure failure = make(ToolFailureKind::cancelled, reason.value_or(QString()));
    failure.hasMessage = reason.has_value();
    return failure;
}

ToolFailure ToolFailure::file(QString code, QString path, QString message)
{
    return make(ToolFailureKind::file, std::move(message), std::move(code), std::move(path));
}

ToolFailure ToolFailure::execution(QString code, QString message)
{
    return make(ToolFailureKind::execution, std::move(message), std::move(code));
}

QString ToolFailure::text() const
{
    switch (kind) {
    case ToolFailureKind::cancelled:
        return hasMessage ? QStringLiteral("CancelledException: ") + message : QStringLiteral("CancelledException");
    case ToolFailureKind::state:
        return QStringLiteral("Bad state: ") + message;
    case ToolFailureKind::file:
        return QStringLiteral("FileError(") + code + QStringLiteral(", ") + path + QStringLiteral("): ") + message;
    case ToolFailureKind::execution:
        return QStringLiteral("ExecutionError(") + code + QStringLiteral("): ") + message;
    case ToolFailureKind::hashline:
        return QStringLiteral("HashlineFormatException: ") + message;
    case ToolFailureKind::notFound:
    case ToolFailureKind::config:
    case ToolFailureKind::validation:
    case ToolFailureKind::other:
        break;
    }
    return message;
}

} // namespace tessarin::agent_harness
