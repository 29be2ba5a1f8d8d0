#pragma once

// Server-sent events over the decoded text of a streaming response, reduced to the fields
// the provider clients need ("event" and "data").

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace tessarin::agent_harness {

struct ServerSentEvent {
    std::optional<QString> event;
    QString data;
    // The non-empty lines received since the previous event (the last kMaxRawLines),
    // shown only in error texts.
    QStringList rawLines;

    friend bool operator==(ServerSentEvent const&, ServerSentEvent const&) = default;
};

// One decoder per stream. Endpoints are not trusted to bound their events, so one event may
// hold at most kMaxEventChars characters; beyond that the stream fails with a FormatError.
class SseDecoder {
public:
    static constexpr qsizetype kMaxEventChars = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxRawLines = 64;

    // Appends one chunk of text and returns the events it completed, in order.
    std::vector<ServerSentEvent> feed(QStringView chunk);
    // End of input: the remaining lines and the pending event.
    std::vector<ServerSentEvent> finish();

private:
    void takeLines(std::vector<ServerSentEvent>& out);
    void interpretLine(QStringView line, std::vector<ServerSentEvent>& out);
    void dispatch(std::vector<ServerSentEvent>& out);
    void checkSize(qsizetype unfinished) const;

    QString m_buffer;
    qsizetype m_scanned = 0;
    bool m_bomChecked = false;
    bool m_skipLeadingLf = false;
    std::optional<QString> m_eventName;
    QStringList m_dataLines;
    qsizetype m_dataChars = 0;
    std::deque<QString> m_rawLines;
    qsizetype m_rawChars = 0;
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
