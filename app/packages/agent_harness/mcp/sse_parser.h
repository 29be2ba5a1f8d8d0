#pragma once

// Server-sent events of an MCP stream: UTF-8 decoded across chunks, lines ended by line
// feeds (one carriage return before it dropped), "event" and "data" fields, dispatch on an
// empty line. An event left without its closing empty line at the end yields nothing.

#include <QString>
#include <QStringDecoder>
#include <vector>

namespace tessarin::agent_harness::mcp {

struct SseEvent {
    QString data;
    QString event;

    friend bool operator==(SseEvent const&, SseEvent const&) = default;
};

class SseParser {
public:
    // One line or one event may hold at most this many characters; beyond that the stream
    // is undecodable.
    static constexpr qsizetype maxChars = 16 * 1024 * 1024;

    // The events completed by these bytes, in order.
    std::vector<SseEvent> push(QByteArrayView bytes);
    // True once the input passed maxChars; push then returns nothing more.
    bool overflowed() const { return m_overflowed; }

private:
    void takeLine(QStringView line, std::vector<SseEvent>& out);

    QStringDecoder m_decoder { QStringDecoder::Utf8 };
    QString m_input;
    qsizetype m_scanned = 0;
    QString m_event = QStringLiteral("message");
    QString m_data;
    bool m_overflowed = false;
};

} // namespace tessarin::agent_harness::mcp
