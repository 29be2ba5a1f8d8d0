#pragma once

// Helpers both wire clients share: header merging, the payload hook, image downgrading,
// URL redaction and the watchdog windows.

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/conversation.h"

#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {

using std::chrono::milliseconds;

// Ordered header map; a value of none removes the header when merged.
using ProviderHeaders = std::vector<std::pair<QString, QString>>;
using ExtraHeaders = std::vector<std::pair<QString, std::optional<QString>>>;

ProviderHeaders mergeProviderHeaders(ProviderHeaders base, std::optional<ExtraHeaders> const& extra);

using PayloadHook = std::function<QCoro::Task<std::optional<Json>>(Json const& payload, Model const& model)>;
QCoro::Task<Json> applyPayloadHook(Json payload, Model model, PayloadHook hook);

inline constexpr char const* kImageOmittedText = "(image omitted: model does not support images)";
inline constexpr char const* kToolImageOmittedText = "(tool image omitted: model does not support images)";

// The given list itself comes back when nothing had to be replaced.
std::vector<Message> const& downgradeUnsupportedImages(std::vector<Message> const& messages, Model const& model,
    std::vector<Message>& storage);
std::vector<Message> downgradeAllImages(std::vector<Message> const& messages);
bool messagesContainImages(std::vector<Message> const& messages);

// scheme://host[:port]/path: user information, query and fragment dropped.
QString redactProviderUrl(QUrl const& url);

// Optional overrides of the watchdog windows, installed once at start-up (connect: 30 s).
struct ProviderTimeoutsOverride {
    std::optional<milliseconds> connectTimeout;
    std::optional<milliseconds> streamIdleTimeout;
};
void setProviderTimeoutsOverride(std::optional<ProviderTimeoutsOverride> value);
std::optional<ProviderTimeoutsOverride> providerTimeoutsOverride();

inline constexpr milliseconds kDefaultConnectWindow { 180'000 };
inline constexpr milliseconds kStreamIdleTimeout { 300'000 };
inline constexpr milliseconds kProviderConnectRetryBackoff { 1000 };
inline constexpr int kConnectAttempts = 3;
inline constexpr int kMaxRedirects = 5;

milliseconds providerConnectTimeoutForUrl(QUrl const& url);
milliseconds providerStreamIdleTimeoutForUrl(QUrl const& url);
milliseconds scaleStallWindowForPayload(milliseconds window, qint64 payloadBytes);

// Back-off waits: true after the full duration, false as soon as the token is cancelled.
using ProviderSleeper = std::function<QCoro::Task<bool>(milliseconds, CancelTokenPtr)>;
void setProviderSleeper(ProviderSleeper sleeper); // an empty function restores the timer sleeper
ProviderSleeper const& providerSleeper();

} // namespace tessarin::agent_harness
