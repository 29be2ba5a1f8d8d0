#include "app/packages/agent_harness/provider_runtime.h"

#include "app/packages/agent_harness/one_shot.h"

#include <QTimer>
#include <cmath>

namespace tessarin::agent_harness {

namespace {

    std::optional<ProviderTimeoutsOverride>& overrideSlot()
    {
        static std::optional<ProviderTimeoutsOverride> slot;
        return slot;
    }

} // namespace

void setProviderTimeoutsOverride(std::optional<ProviderTimeoutsOverride> value) { overrideSlot() = value; }

std::optional<ProviderTimeoutsOverride> providerTimeoutsOverride() { return overrideSlot(); }

milliseconds scaleStallWindowForPayload(milliseconds window, qint64 payloadBytes)
{
    constexpr qint64 kUnscaled = 1'048'576;
    constexpr double kFullScaling = 15'728'640.0;
    double factor = 1.0;
    if (payloadBytes > kUnscaled)
        factor = 1.0 + std::min(1.0, double(payloadBytes - kUnscaled) / kFullScaling);
    return milliseconds(std::llround(double(window.count()) * factor));
}

QCoro::Task<bool> timerSleep(milliseconds duration, CancelTokenPtr token)
{
    OneShot<bool> outcome;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [outcome] { outcome.set(true); });
    timer.start(duration);
    if (token)
        token->addCallback([outcome] { outcome.set(false); });
    co_return co_await outcome;
}

ProviderRuntimePtr defaultProviderRuntime()
{
    auto runtime = std::make_shared<ProviderRuntime>();
    runtime->client = sharedProviderHttpClient();
    if (auto const& o = overrideSlot()) {
        if (o->connectTimeout)
            runtime->connectWindow = *o->connectTimeout;
        if (o->streamIdleTimeout)
            runtime->idleTimeout = *o->streamIdleTimeout;
    }
    return runtime;
}

ProviderRuntimePtr providerRuntimeWith(ProviderHttpClientPtr client)
{
    auto runtime = std::make_shared<ProviderRuntime>();
    runtime->client = std::move(client);
    return runtime;
}

} // namespace tessarin::agent_harness
