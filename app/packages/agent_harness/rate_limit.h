#pragma once

// Rate-limit details of a 429 answer and the user-facing texts made from them.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessarin::agent_harness {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct RateLimitInfo {
    std::optional<QString> errorType;
    std::optional<QString> planType;
    std::optional<QDateTime> resetsAt; // UTC
    std::optional<std::int64_t> resetsInSeconds;
    std::optional<QString> eligiblePromo;
    std::optional<std::chrono::milliseconds> retryAfter;
    QString rawBody;

    nlohmann::ordered_json toJson() const;
};

// Only status 429 gives a record.
std::optional<RateLimitInfo> parseRateLimitInfo(
    QString const& body, HeaderList const& headers, int statusCode, QDateTime now = QDateTime::currentDateTimeUtc());
std::optional<std::chrono::milliseconds> parseRetryAfter(
    std::optional<QString> const& value, QDateTime now = QDateTime::currentDateTimeUtc());
QString formatRateLimitMessage(RateLimitInfo const& info, QDateTime now = QDateTime::currentDateTimeUtc());
QString formatHumanCountdown(std::chrono::milliseconds duration);
QString formatResetStamp(QDateTime const& when);

} // namespace tessarin::agent_harness
