#pragma once

// A completion signal that is given once; awaiting it after it was given returns at once.

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <chrono>
#include <optional>

namespace tessarin::agent_harness::mcp {

class CompletionSignal : public QObject {
    Q_OBJECT
public:
    bool given() const { return m_given; }
    void give()
    {
        if (m_given)
            return;
        m_given = true;
        emit fired();
    }

signals:
    void fired();

private:
    bool m_given = false;
};

// True when the signal was given, false when the limit ran out first. The signal object
// must outlive the wait; callers hold it by shared pointer.
inline QCoro::Task<bool> waitFor(
    std::shared_ptr<CompletionSignal> signal, std::optional<std::chrono::milliseconds> limit)
{
    if (signal->given())
        co_return true;
    if (!limit) {
        co_await qCoro(signal.get(), &CompletionSignal::fired);
        co_return true;
    }
    auto const result = co_await qCoro(signal.get(), &CompletionSignal::fired, *limit);
    co_return result.has_value() || signal->given();
}

} // namespace tessarin::agent_harness::mcp
