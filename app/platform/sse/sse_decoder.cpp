#include "app/platform/sse/sse_decoder.h"

namespace tessarin::sse {

std::vector<ServerSentEvent> SseDecoder::feed(QStringView chunk)
{
    std::vector<ServerSentEvent> out;
    if (chunk.isEmpty())
        return out;
    if (m_skipLeadingLf) {
        // The previous chunk ended in CR; an LF here belongs to the same line break.
        m_skipLeadingLf = false;
        if (chunk.front() == QLatin1Char('\n'))
            chunk = chunk.mid(1);
    }
    m_buffer.append(chunk);
    if (!m_bomChecked && !m_buffer.isEmpty()) {
        m_bomChecked = true;
        if (m_buffer.front() == QChar(0xFEFF))
            m_buffer.remove(0, 1);
    }
    takeLines(out);
    checkSize(m_buffer.size());
    return out;
}

void SseDecoder::takeLines(std::vector<ServerSentEvent>& out)
{
    qsizetype start = 0;
    qsizetype const n = m_buffer.size();
    for (qsizetype i = m_scanned; i < n; ++i) {
        QChar const c = m_buffer.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        interpretLine(QStringView(m_buffer).mid(start, i - start), out);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && m_buffer.at(i + 1) == QLatin1Char('\n'))
                ++i;
            else if (i + 1 == n)
                m_skipLeadingLf = true;
        }
        start = i + 1;
    }
    m_buffer.remove(0, start);
    m_scanned = m_buffer.size();
}

void SseDecoder::interpretLine(QStringView line, std::vector<ServerSentEvent>& out)
{
    if (line.isEmpty()) {
        dispatch(out);
        return;
    }
    m_rawLines.emplace_back(line.toString());
    m_rawChars += line.size();
    if (qsizetype(m_rawLines.size()) > kMaxRawLines) {
        m_rawChars -= m_rawLines.front().size();
        m_rawLines.pop_front();
    }
    checkSize(0);
    if (line.front() == QLatin1Char(':'))
        return;
    auto const colon = line.indexOf(QLatin1Char(':'));
    QStringView const name = colon < 0 ? line : line.left(colon);
    QStringView value = colon < 0 ? QStringView() : line.mid(colon + 1);
    if (value.startsWith(QLatin1Char(' ')))
        value = value.mid(1);
    if (name == QLatin1String("event")) {
        m_eventName = value.toString();
    } else if (name == QLatin1String("data")) {
        m_dataLines.append(value.toString());
        m_dataChars += value.size() + 1;
        checkSize(0);
    }
}

void SseDecoder::dispatch(std::vector<ServerSentEvent>& out)
{
    if (!m_eventName && m_dataLines.isEmpty())
        return; // the raw lines stay and join the next event's
    ServerSentEvent event;
    event.event = std::exchange(m_eventName, std::nullopt);
    event.data = m_dataLines.join(QLatin1Char('\n'));
    event.rawLines = QStringList(m_rawLines.begin(), m_rawLines.end());
    m_dataLines.clear();
    m_dataChars = 0;
    m_rawLines.clear();
    m_rawChars = 0;
    out.push_back(std::move(event));
}

// `unfinished` is the length of the line still being received; while complete lines are
// taken from the buffer it is not known yet and counts as 0.
void SseDecoder::checkSize(qsizetype unfinished) const
{
    // The kept raw lines belong to the event too: long comment or "id" lines must not
    // pile up beyond the limit that data lines have.
    if (std::max(m_dataChars, m_rawChars) + unfinished > kMaxEventChars)
        throw EventTooLargeError(QStringLiteral("A server-sent event exceeds the limit of 16 MiB."));
}

std::vector<ServerSentEvent> SseDecoder::finish()
{
    std::vector<ServerSentEvent> out;
    takeLines(out);
    if (!m_buffer.isEmpty()) {
        QString const rest = std::exchange(m_buffer, {});
        interpretLine(rest, out);
    }
    m_scanned = 0;
    dispatch(out);
    return out;
}

} // namespace tessarin::sse
