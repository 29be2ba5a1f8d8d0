#pragma once

// One output stream of a foreground command, held in memory up to a byte budget (the newest
// bytes win) and checked to be UTF-8 as it arrives.

#include "app/packages/agent_harness/shell/shell_types.h"

#include <QByteArray>

namespace tessarin::agent_harness {

class OutputCapture {
public:
    explicit OutputCapture(qint64 budget = maxCapturedStreamBytes)
        : m_budget(budget)
    {
    }

    void append(QByteArrayView bytes);
    // Checks the rest and decodes what is kept. False (with nothing decoded) when any byte
    // of the stream was not valid UTF-8.
    bool finish(CapturedOutput& out);
    bool failed() const { return m_failed; }

private:
    // Drops bytes from the front so at most `keep` remain, starting on a character.
    void dropFront(qint64 keep);

    qint64 m_budget;
    QByteArray m_bytes;
    qint64 m_droppedBytes = 0;
    qint64 m_droppedLines = 0;
    bool m_failed = false;
};

} // namespace tessarin::agent_harness
