#pragma once

// The values a shell command is run with and answers with: the options of one command, a
// finished command's captured output, and the error of a command that could not be run,
// ran out of time or was cancelled.

#include "app/packages/agent_harness/agent/harness_errors.h"
#include "app/packages/agent_harness/cancel_token.h"

#include <QString>
#include <chrono>
#include <optional>

namespace tessarin::agent_harness {

struct ShellExecOptions {
    // The child's working folder (callers pass the environment's working folder).
    QString cwd;
    // No limit when absent.
    std::optional<std::chrono::milliseconds> timeout;
    CancelTokenPtr cancelToken;
    // Written to the child's standard input, which is then closed.
    std::optional<QString> stdin;
};

// One captured output stream. A foreground command keeps at most `maxCapturedStreamBytes`
// of each stream in memory (the newest bytes); what it dropped from the front is counted so
// that the notices built from the output still name the right line numbers.
struct CapturedOutput {
    QString text;
    qint64 droppedBytes = 0;
    qint64 droppedLines = 0;
};

inline constexpr qint64 maxCapturedStreamBytes = 8 * 1024 * 1024;

struct ShellExecResult {
    QString stdout;
    QString stderr;
    int exitCode = 0;
    qint64 stdoutDroppedBytes = 0;
    qint64 stdoutDroppedLines = 0;
    qint64 stderrDroppedBytes = 0;
    qint64 stderrDroppedLines = 0;
};

// `decodeError`: an output stream was not valid UTF-8, so the command's output cannot be
// shown as text (the command itself ran).
enum class ExecutionErrorCode { aborted, spawnError, timeout, decodeError };
QString executionErrorCodeName(ExecutionErrorCode code);

struct ExecutionError {
    ExecutionErrorCode code = ExecutionErrorCode::spawnError;
    QString message;
    // The platform's error text behind a spawnError.
    std::optional<QString> cause;
    // The tails of the captured output (see captureTail), empty when none.
    QString stdout;
    QString stderr;

    // "ExecutionError(" + code + "): " + message.
    QString text() const;
    ToolFailure toToolFailure() const;
};

// The text when it has at most 65,536 UTF-16 code units, else "…[truncated]" and its last
// 65,536 code units.
QString captureTail(QString const& text);

// A duration as H:MM:SS.ffffff (hours unpadded, six fraction digits): 0:02:00.000000.
QString formatExecDuration(std::chrono::milliseconds duration);

} // namespace tessarin::agent_harness
