#pragma once

// Server-sent events of the provider clients (the App's decoder) and the strict UTF-8
// decoding of their response bodies.

#include "app/platform/sse/sse_decoder.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessarin::agent_harness {

using ServerSentEvent = sse::ServerSentEvent;

// The App's event decoder, failing with the harness's FormatError like every other format
// fault of a provider's answer.
class SseDecoder {
public:
    static constexpr qsizetype kMaxEventChars = sse::SseDecoder::kMaxEventChars;
    static constexpr qsizetype kMaxRawLines = sse::SseDecoder::kMaxRawLines;

    std::vector<ServerSentEvent> feed(QStringView chunk);
    std::vector<ServerSentEvent> finish();

private:
    sse::SseDecoder m_decoder;
};

// Strict UTF-8 for response bodies: multi-byte sequences split across chunks are joined,
// and malformed input fails with a FormatError.
class StrictUtf8Decoder {
public:
    StrictUtf8Decoder();
    QString decode(QByteArrayView bytes);
    // Fails when the input ended inside a multi-byte sequence.
    void finish();

private:
    QStringDecoder m_decoder;
};

} // namespace tessarin::agent_harness
