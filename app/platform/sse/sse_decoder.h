#pragma once

// Server-sent events over the decoded text of a streaming response, reduced to the fields
// the App's streaming clients read ("event" and "data"): the model providers' answers and
// the records backend's realtime stream share this one decoder.

#include "app/platform/errors/errors.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace tessarin::sse {

struct ServerSentEvent {
    std::optional<QString> event;
    QString data;
    // The non-empty lines received since the previous event (the last kMaxRawLines),
    // shown only in error texts.
    QStringList rawLines;

    friend bool operator==(ServerSentEvent const&, ServerSentEvent const&) = default;
};

// An event beyond the decoder's size limit; the stream cannot go on.
class EventTooLargeError : public errors::AppError {
public:
    using AppError::AppError;
    QString displayText() const override { return message(); }
};

// One decoder per stream. Endpoints are not trusted to bound their events, so one event may
// hold at most kMaxEventChars characters; beyond that the stream fails with an
// EventTooLargeError.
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

} // namespace tessarin::sse
