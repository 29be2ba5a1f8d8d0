#include "app/packages/agent_harness/shell/job_log_ceiling.h"

namespace tessarin::agent_harness {

QByteArray jobLogTruncationMarker(qint64 droppedBytes)
{
    return "[… log truncated: " + QByteArray::number(droppedBytes) + " bytes dropped …]\n";
}

QString jobLogSuspendedNote()
{
    return QStringLiteral("[output not captured: less than 1 GiB free on the log volume]");
}

JobLogCeiling::JobLogCeiling(Probe probe)
    : m_probe(std::move(probe))
{
}

bool JobLogCeiling::enoughSpace()
{
    if (m_lastFreeCheckAt != -1 && m_totalBytes - m_lastFreeCheckAt < jobLogFreeCheckInterval)
        return true;
    m_lastFreeCheckAt = m_totalBytes;
    std::optional<qint64> const free = m_probe ? m_probe() : std::nullopt;
    return !free || *free >= jobLogMinFreeBytes;
}

std::vector<JobLogWrite> JobLogCeiling::ingest(QByteArrayView piece)
{
    if (m_suspended)
        return {};
    if (!m_crossed && !enoughSpace()) {
        m_suspended = true;
        return {};
    }
    qint64 const n = piece.size();
    m_totalBytes += n;
    if (!m_crossed) {
        if (m_headBytes + n <= jobLogHeadBudget) {
            m_headBytes += n;
            return { JobLogWrite { std::nullopt, piece.toByteArray() } };
        }
        // The piece that passes the budget goes to the window whole; the head keeps only
        // complete pieces.
        m_crossed = true;
        m_patchOffset = m_headBytes;
        m_tail.append(piece);
        trimTail();
        m_bytesSincePatch = 0;
        return { JobLogWrite { std::nullopt, regionText() } };
    }
    m_tail.append(piece);
    m_bytesSincePatch += n;
    trimTail();
    if (m_bytesSincePatch < jobLogRewriteInterval)
        return {};
    m_bytesSincePatch = 0;
    return { JobLogWrite { m_patchOffset, regionText() } };
}

std::optional<JobLogWrite> JobLogCeiling::settleFlush() const
{
    if (!m_crossed)
        return std::nullopt;
    return JobLogWrite { m_patchOffset, regionText() };
}

void JobLogCeiling::trimTail()
{
    if (m_tail.size() <= jobLogTailWindow)
        return;
    qsizetype cut = m_tail.size() - jobLogTailWindow;
    while (cut < m_tail.size() && (uchar(m_tail[cut]) & 0xC0) == 0x80)
        ++cut;
    m_tail.remove(0, cut);
}

QByteArray JobLogCeiling::regionText() const
{
    return jobLogTruncationMarker(m_totalBytes - m_headBytes - m_tail.size()) + m_tail;
}

} // namespace tessarin::agent_harness
