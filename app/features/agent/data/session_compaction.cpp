#include "app/features/agent/data/session_compaction.h"

namespace tessarin::agent::data {

bool SessionCompaction::justCompleted(QDateTime const& now) const
{
    return isManual() && compactedAt.msecsTo(now) < 10'000;
}

std::optional<SessionCompaction> SessionCompaction::fromSession(std::optional<storage::ChatSession> const& row)
{
    if (!row)
        return std::nullopt;
    QString const summary = row->compactionSummary.value_or(QString()).trimmed();
    QString const boundary = row->compactionBoundaryMessageId.value_or(QString()).trimmed();
    if (summary.isEmpty() || boundary.isEmpty() || !row->compactionAt)
        return std::nullopt;
    SessionCompaction out;
    out.summary = summary;
    out.boundaryMessageId = boundary;
    out.compactedAt = *row->compactionAt;
    QString const reason = row->compactionReason.value_or(QString()).trimmed();
    out.reason = reason.isEmpty() ? QStringLiteral("auto") : reason;
    out.turnCount = row->compactionTurnCount.value_or(0);
    out.model = row->compactionModel.value_or(QString());
    out.costUsd = row->compactionCostUsd.value_or(0);
    out.spendUsd = row->compactionSpendUsd.value_or(0);
    out.tokensBefore = row->compactionTokensBefore.value_or(0);
    out.tokensAfter = row->compactionTokensAfter.value_or(0);
    return out;
}

} // namespace tessarin::agent::data
