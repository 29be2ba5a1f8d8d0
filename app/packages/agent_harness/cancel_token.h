#pragma once

// Cancellation of the harness's long operations. A CancelTokenSource owns one token and is
// the only party that cancels it; everyone else watches the token.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {

class CancelledException : public std::exception {
public:
    explicit CancelledException(std::optional<QString> reason);
    std::optional<QString> const& reason() const { return m_reason; }
    // "CancelledException", then ": " and the reason when there is one.
    QString text() const;
    char const* what() const noexcept override { return m_what.c_str(); }

private:
    std::optional<QString> m_reason;
    std::string m_what;
};

class CancelToken {
public:
    bool isCancelled() const { return m_cancelled; }
    std::optional<QString> const& reason() const { return m_reason; }
    void throwIfCancelled() const;

    // Registers a callback that runs from the event loop once the token is cancelled
    // (at once, queued, when it already is). Callbacks run in registration order.
    void addCallback(std::function<void()> callback);
    // Completes once the token is cancelled; synchronously when it already is.
    QCoro::Task<void> onCancel();

private:
    friend class CancelTokenSource;
    void cancel(std::optional<QString> reason);

    bool m_cancelled = false;
    std::optional<QString> m_reason;
    std::vector<std::function<void()>> m_callbacks;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;

class CancelTokenSource {
public:
    CancelTokenSource();
    CancelTokenPtr const& token() const { return m_token; }
    // Only the first cancel counts; its reason stays.
    void cancel(std::optional<QString> reason = std::nullopt);

private:
    CancelTokenPtr m_token;
};

// The token bound to the current asynchronous context for moving shell commands to the
// background. Nothing in this application binds one.
CancelTokenPtr currentYieldToken();

} // namespace tessarin::agent_harness
