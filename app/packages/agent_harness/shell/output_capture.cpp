#include "app/packages/agent_harness/shell/output_capture.h"

#include <QStringDecoder>

namespace tessarin::agent_harness {

namespace {

    bool isContinuation(char byte) { return (uchar(byte) & 0xC0) == 0x80; }

    // The bytes start and end on character boundaries, so a decoder without carried state
    // sees whole sequences only; an incomplete one at the end is an error.
    bool validUtf8(QByteArrayView bytes)
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] QString const text = decoder.decode(bytes);
        return !decoder.hasError();
    }

} // namespace

void OutputCapture::append(QByteArrayView bytes)
{
    if (m_failed)
        return;
    m_bytes.append(bytes);
    // Trimming only once the buffer holds twice the budget keeps the copying linear.
    if (m_bytes.size() > 2 * m_budget)
        dropFront(m_budget);
}

void OutputCapture::dropFront(qint64 keep)
{
    qint64 cut = m_bytes.size() - keep;
    if (cut <= 0)
        return;
    while (cut < m_bytes.size() && isContinuation(m_bytes[cut]))
        ++cut;
    QByteArrayView const dropped(m_bytes.constData(), cut);
    if (!validUtf8(dropped)) {
        m_failed = true;
        m_bytes.clear();
        return;
    }
    m_droppedLines += dropped.count('\n');
    m_droppedBytes += cut;
    m_bytes.remove(0, cut);
}

bool OutputCapture::finish(CapturedOutput& out)
{
    if (!m_failed)
        dropFront(m_budget);
    if (m_failed)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out.text = decoder.decode(m_bytes);
    if (decoder.hasError()) {
        m_failed = true;
        return false;
    }
    out.droppedBytes = m_droppedBytes;
    out.droppedLines = m_droppedLines;
    return true;
}

} // namespace tessarin::agent_harness
