#pragma once

// Keeps a background job's log readable and bounded. Up to the head budget the log simply
// grows; past it the log keeps its head, one marker line counting the bytes left out, and a
// window of the newest output rewritten in place, so the file never exceeds 50 MiB. While
// the log still grows, the free space of its volume is checked now and then, and logging
// stops for good when less than 1 GiB is left.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tessarin::agent_harness {

inline constexpr qint64 jobLogMaxBytes = 52428800;
inline constexpr qint64 jobLogTailWindow = 1048576;
inline constexpr qint64 jobLogHeadBudget = jobLogMaxBytes - jobLogTailWindow - 128;
inline constexpr qint64 jobLogMinFreeBytes = 1073741824;
inline constexpr qint64 jobLogFreeCheckInterval = 1048576;
inline constexpr qint64 jobLogRewriteInterval = 524288;

// One write to the log: appended at the end when `offset` is none; otherwise written at the
// offset, and the file is cut right after it.
struct JobLogWrite {
    std::optional<qint64> offset;
    QByteArray bytes;
};

// "[… log truncated: " + n + " bytes dropped …]" and a line feed.
QByteArray jobLogTruncationMarker(qint64 droppedBytes);

// The note that stands in for output that was not written for lack of disk space.
QString jobLogSuspendedNote();

class JobLogCeiling {
public:
    // Free bytes of the log's volume, or none when that cannot be told (counts as enough).
    using Probe = std::function<std::optional<qint64>()>;

    explicit JobLogCeiling(Probe probe);

    // The writes for one piece of output (valid UTF-8), to be applied in order.
    std::vector<JobLogWrite> ingest(QByteArrayView piece);
    // The final rewrite of the marker and window once the job has ended; none when the head
    // was never passed.
    std::optional<JobLogWrite> settleFlush() const;

    bool suspended() const { return m_suspended; }
    bool crossed() const { return m_crossed; }
    qint64 totalBytes() const { return m_totalBytes; }
    qint64 headBytes() const { return m_headBytes; }
    qint64 patchOffset() const { return m_patchOffset; }

private:
    bool enoughSpace();
    void trimTail();
    QByteArray regionText() const;

    Probe m_probe;
    qint64 m_totalBytes = 0;
    qint64 m_headBytes = 0;
    bool m_crossed = false;
    bool m_suspended = false;
    qint64 m_patchOffset = 0;
    qint64 m_lastFreeCheckAt = -1;
    qint64 m_bytesSincePatch = 0;
    QByteArray m_tail;
};

} // namespace tessarin::agent_harness
