#pragma once

// The compaction record of a chat, kept in the chat's compaction columns: the summary that
// stands for every message before the boundary message, and what it cost.

#include "app/core/storage/tables/tables_chat.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessarin::agent::data {

struct SessionCompaction {
    QString summary;
    QString boundaryMessageId;
    QDateTime compactedAt;
    QString reason = QStringLiteral("auto");
    std::int64_t turnCount = 0;
    QString model;
    double costUsd = 0;
    double spendUsd = 0;
    std::int64_t tokensBefore = 0;
    std::int64_t tokensAfter = 0;

    bool isManual() const { return reason == u"manual"; }
    // A manual compaction of the last ten seconds (or stamped in the future).
    bool justCompleted(QDateTime const& now = QDateTime::currentDateTime()) const;

    // None without a row, or when its summary, boundary or time is missing.
    static std::optional<SessionCompaction> fromSession(std::optional<storage::ChatSession> const& row);

    friend bool operator==(SessionCompaction const&, SessionCompaction const&) = default;
};

} // namespace tessarin::agent::data
