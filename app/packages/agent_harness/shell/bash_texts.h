#pragma once

// The texts and small decisions of the bash tool: the refusal of a long bare foreground
// sleep, time-out status lines, the tail cut of a command's output with its note, and the
// hand-over text of a command moved to a background job.

#include "app/packages/agent_harness/read/line_window.h"

#include <QString>
#include <chrono>
#include <optional>

namespace tessarin::agent_harness {

inline constexpr qint64 bashTailMaxLines = 2000;
inline constexpr qint64 bashTailMaxBytes = 51200;

// The total seconds of a command that is only `sleep` with duration arguments, else none.
std::optional<double> bareForegroundSleepSeconds(QString const& command);
// The refusal of a bare foreground sleep of more than 60 seconds, else none.
std::optional<QString> foregroundSleepDenial(QString const& command, bool backgroundSupported);

// 5.0 as "5", 2.5 as "2.5".
QString formatTimeoutSeconds(double seconds);
// Seconds parsed from an execution error's "timeout: H:MM:SS" message, at least 1.
std::optional<qint64> timeoutSecondsFromMessage(QString const& message);
QString bashTimeoutStatus(std::optional<double> timeoutArgument,
    std::optional<std::chrono::milliseconds> effectiveTimeout = std::nullopt,
    std::optional<QString> const& errorMessage = std::nullopt);

QString autoBackgroundHandbackText(std::optional<std::chrono::milliseconds> timeout, std::chrono::milliseconds elapsed,
    QString const& jobId, QString const& logPath);

// The last 2000 lines or 51,200 bytes of UTF-8. `droppedLines` counts lines that came before
// the text and were not kept (the capture's cap): they count in the totals.
struct TailCut {
    Truncation truncation;
    // The last line alone was longer than the byte limit: the content is its end.
    bool partialLine = false;
};
TailCut truncateTail(QString const& text, qint64 droppedLines = 0);
// The text, or its tail and the note "[Showing lines A-B of B (50.0KB limit).]" (the limit
// words only when cut by bytes and `byteWords` is set).
QString tailWithNote(QString const& text, qint64 droppedLines = 0, bool byteWords = true);

// `text` + two line feeds + `status`, or the status alone when the text is empty.
QString appendStatus(QString const& text, QString const& status);

} // namespace tessarin::agent_harness
