#include "app/packages/agent_harness/mcp/sse_parser.h"

namespace tessarin::agent_harness::mcp {

std::vector<SseEvent> SseParser::push(QByteArrayView bytes)
{
    std::vector<SseEvent> out;
    if (m_overflowed)
        return out;
    m_input += m_decoder.decode(bytes);
    qsizetype start = 0;
    qsizetype from = m_scanned;
    for (;;) {
        qsizetype const lf = m_input.indexOf(u'\n', from);
        if (lf < 0)
            break;
        QStringView line = QStringView(m_input).sliced(start, lf - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        takeLine(line, out);
        start = from = lf + 1;
        if (m_overflowed)
            return {};
    }
    m_input.remove(0, start);
    // A long line arriving in small chunks is scanned once, not once per chunk.
    m_scanned = m_input.size();
    if (m_input.size() > maxChars || m_data.size() > maxChars) {
        m_overflowed = true;
        return {};
    }
    return out;
}

void SseParser::takeLine(QStringView line, std::vector<SseEvent>& out)
{
    if (line.isEmpty()) {
        if (!m_data.isEmpty()) {
            m_data.chop(1);
            out.push_back(SseEvent { std::move(m_data), m_event });
        }
        m_data.clear();
        m_event = QStringLiteral("message");
        return;
    }
    if (line.startsWith(u':'))
        return;
    qsizetype const colon = line.indexOf(u':');
    QStringView const field = colon < 0 ? line : line.first(colon);
    QStringView value = colon < 0 ? QStringView() : line.sliced(colon + 1);
    if (value.startsWith(u' '))
        value = value.sliced(1);
    if (field == u"event")
        m_event = value.toString();
    else if (field == u"data") {
        m_data += value;
        m_data += u'\n';
        if (m_data.size() > maxChars)
            m_overflowed = true;
    }
}

} // namespace tessarin::agent_harness::mcp
