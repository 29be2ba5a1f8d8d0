#pragma once

// The failures of the assistant's tools and of the registry that runs them. A tool reports
// failure with one plain sentence for the model; the failure's kind decides the label its
// text form puts in front of that sentence.

#include "app/packages/agent_harness/cancel_token.h"

#include <QString>
#include <optional>

namespace tessarin::agent_harness {

enum class ToolFailureKind {
    cancelled, // the run's token was cancelled; the message is the reason (may be absent)
    notFound, // no tool of that name
    config, // a tool that cannot be registered
    validation, // arguments that do not fit the tool's schema
    state, // a precondition of the tool does not hold
    file, // a file-system operation failed; `code` and `path` say which
    execution, // a process could not be run; `code` says how
    hashline, // a patch that does not follow the hashline language
    other, // anything else: the message alone
};

struct ToolFailure {
    ToolFailureKind kind = ToolFailureKind::other;
    QString message;
    // The error code's name for file and execution failures.
    QString code;
    // The path a file failure is about.
    QString path;
    // False for a cancellation without a reason.
    bool hasMessage = true;

    static ToolFailure make(ToolFailureKind kind, QString message, QString code = {}, QString path = {})
    {
        return ToolFailure { kind, std::move(message), std::move(code), std::move(path), true };
    }
    static ToolFailure cancelled(std::optional<QString> reason);
    static ToolFailure fromCancelled(CancelledException const& error) { return cancelled(error.reason()); }
    static ToolFailure notFound(QString message) { return make(ToolFailureKind::notFound, std::move(message)); }
    static ToolFailure config(QString message) { return make(ToolFailureKind::config, std::move(message)); }
    static ToolFailure validation(QString message) { return make(ToolFailureKind::validation, std::move(message)); }
    static ToolFailure state(QString message) { return make(ToolFailureKind::state, std::move(message)); }
    static ToolFailure file(QString code, QString path, QString message);
    static ToolFailure execution(QString code, QString message);
    static ToolFailure hashline(QString message) { return make(ToolFailureKind::hashline, std::move(message)); }
    static ToolFailure other(QString message) { return make(ToolFailureKind::other, std::move(message)); }

    // What a caller puts into a sentence, such as the error result the model sees:
    // "CancelledException[: reason]", "Bad state: …", "FileError(code, path): …",
    // "ExecutionError(code): …", "HashlineFormatException: …", else the message alone.
    QString text() const;
};

} // namespace tessarin::agent_harness
