#pragma once

// The record of one tool call of an assistant answer: what the chat shows as a tool log line
// or, while it waits, as an approval card, and what the chat store keeps with the answer.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessarin::agent::model {

enum class AgentToolStatus { streaming, running, needsApproval, completed, error, denied };

QString agentToolStatusName(AgentToolStatus status);
std::optional<AgentToolStatus> agentToolStatusNamed(QString const& name);

// The values copyWith may replace; absent members keep the activity's own.
struct AgentToolActivityChanges {
    std::optional<QString> argsFull;
    std::optional<std::optional<bool>> ok;
    std::optional<QString> resultPreview;
    std::optional<QString> resultFull;
    std::optional<QString> error;
    std::optional<QDateTime> completedAt;
    std::optional<QString> tierLabel;
    std::optional<bool> critical;
};

struct AgentToolActivity {
    QString tool;
    QString callId;
    QString args;
    QString argsFull;
    std::optional<bool> ok;
    AgentToolStatus status = AgentToolStatus::running;
    QString resultPreview;
    QString resultFull;
    QString error;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> completedAt;
    QString tierLabel;
    bool critical = false;

    static inline QString const defaultApprovalReason = QStringLiteral("Approval expired when the run ended");
    static inline QString const defaultInterruptedReason = QStringLiteral("Run ended before the tool finished");

    // The stored status, except that a running call with an outcome reads as its outcome.
    AgentToolStatus effectiveStatus() const;
    bool isApproval() const { return effectiveStatus() == AgentToolStatus::needsApproval; }
    bool isRunning() const;
    bool isError() const { return effectiveStatus() == AgentToolStatus::error; }
    bool isDenied() const { return effectiveStatus() == AgentToolStatus::denied; }
    // The tools that change the user's documents or files.
    bool isWrite() const;
    std::optional<std::int64_t> durationMs() const;
    // "" without a duration; "· 999ms", "· 1.5s", "· 1m 1s".
    QString durationLabel() const;

    AgentToolActivity copyWith(AgentToolStatus newStatus, AgentToolActivityChanges const& changes = {}) const;
    // What a call left unfinished when its run ended becomes: a waiting approval is denied,
    // a running call failed; both get `now` as their end unless they have one. Finished
    // calls come back unchanged.
    AgentToolActivity settleForRunEnd(QDateTime const& now = QDateTime::currentDateTime(),
        QString const& approvalReason = defaultApprovalReason,
        QString const& interruptedReason = defaultInterruptedReason) const;

    friend bool operator==(AgentToolActivity const&, AgentToolActivity const&) = default;
};

} // namespace tessarin::agent::model
