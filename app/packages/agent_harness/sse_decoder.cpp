#include "app/packages/agent_harness/sse_decoder.h"

#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness {

std::vector<ServerSentEvent> SseDecoder::feed(QStringView chunk)
{
    try {
        return m_decoder.feed(chunk);
    } catch (sse::EventTooLargeError const& error) {
        throw FormatError(error.message());
    }
}

std::vector<ServerSentEvent> SseDecoder::finish()
{
    try {
        return m_decoder.finish();
    } catch (sse::EventTooLargeError const& error) {
        throw FormatError(error.message());
    }
}

StrictUtf8Decoder::StrictUtf8Decoder()
    // The byte-order mark is left in the text: the event decoder removes it itself.
    : m_decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
{
}

QString StrictUtf8Decoder::decode(QByteArrayView bytes)
{
    QString text = m_decoder.decode(bytes);
    if (m_decoder.hasError())
        throw FormatError(QStringLiteral("The response body is not valid UTF-8."));
    return text;
}

void StrictUtf8Decoder::finish()
{
    // A sequence cut off at the end leaves the decoder waiting for more bytes; decoding an
    // empty view does not flush it, so feed an ASCII byte and look for the error it causes.
    QString const tail = m_decoder.decode(QByteArrayView("\n", 1));
    if (m_decoder.hasError() || !tail.endsWith(QLatin1Char('\n')) || tail.size() != 1)
        throw FormatError(QStringLiteral("The response body is not valid UTF-8."));
}

} // namespace tessarin::agent_harness
