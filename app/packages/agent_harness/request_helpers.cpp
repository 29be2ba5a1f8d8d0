#include "app/packages/agent_harness/request_helpers.h"

#include "app/packages/agent_harness/one_shot.h"

#include <QTimer>
#include <cmath>

namespace tessarin::agent_harness {

ProviderHeaders mergeProviderHeaders(ProviderHeaders base, std::optional<ExtraHeaders> const& extra)
{
    if (!extra)
        return base;
    for (auto const& [name, value] : *extra) {
        auto it = std::find_if(base.begin(), base.end(), [&](auto const& h) { return h.first == name; });
        if (!value) {
            if (it != base.end())
                base.erase(it);
        } else if (it != base.end()) {
            it->second = *value;
        } else {
            base.emplace_back(name, *value);
        }
    }
    return base;
}

QCoro::Task<Json> applyPayloadHook(Json payload, Model model, PayloadHook hook)
{
    if (!hook)
        co_return payload;
    std::optional<Json> replaced = co_await hook(payload, model);
    if (replaced)
        co_return std::move(*replaced);
    co_return payload;
}

namespace {

bool isImage(ContentBlock const& b) { return std::holds_alternative<ImageContent>(b); }

bool isPlaceholder(ContentBlock const& b, QLatin1String placeholder)
{
    auto const* t = std::get_if<TextContent>(&b);
    return t && t->text.view() == placeholder;
}

// Replaces runs of images by one placeholder; returns whether anything changed.
bool replaceImages(ContentList const& in, QLatin1String placeholder, ContentList& out)
{
    bool changed = false;
    out.clear();
    out.reserve(in.size());
    for (auto const& block : in) {
        if (!isImage(block)) {
            out.push_back(block);
            continue;
        }
        changed = true;
        if (!out.empty() && isPlaceholder(out.back(), placeholder))
            continue;
        out.push_back(TextContent { QString(placeholder) });
    }
    return changed;
}

std::optional<std::vector<Message>> replaceAll(std::vector<Message> const& messages)
{
    std::vector<Message> out;
    out.reserve(messages.size());
    bool changed = false;
    for (auto const& m : messages) {
        if (auto const* u = std::get_if<UserMessage>(&m); u && std::holds_alternative<ContentList>(u->content)) {
            UserMessage copy = *u;
            ContentList blocks;
            if (replaceImages(std::get<ContentList>(u->content), QLatin1String(kImageOmittedText), blocks)) {
                copy.content = std::move(blocks);
                changed = true;
            }
            out.emplace_back(std::move(copy));
        } else if (auto const* r = std::get_if<ToolResultMessage>(&m)) {
            ToolResultMessage copy = *r;
            if (replaceImages(r->content, QLatin1String(kToolImageOmittedText), copy.content))
                changed = true;
            else
                copy.content = r->content;
            out.emplace_back(std::move(copy));
        } else {
            out.push_back(m);
        }
    }
    if (!changed)
        return std::nullopt;
    return out;
}

} // namespace

std::vector<Message> const& downgradeUnsupportedImages(std::vector<Message> const& messages, Model const& model,
    std::vector<Message>& storage)
{
    if (model.takesImages())
        return messages;
    auto replaced = replaceAll(messages);
    if (!replaced)
        return messages;
    storage = std::move(*replaced);
    return storage;
}

std::vector<Message> downgradeAllImages(std::vector<Message> const& messages)
{
    auto replaced = replaceAll(messages);
    return replaced ? std::move(*replaced) : messages;
}

bool messagesContainImages(std::vector<Message> const& messages)
{
    auto anyImage = [](ContentList const& blocks) { return std::any_of(blocks.begin(), blocks.end(), isImage); };
    for (auto const& m : messages) {
        if (auto const* u = std::get_if<UserMessage>(&m)) {
            if (auto const* blocks = std::get_if<ContentList>(&u->content); blocks && anyImage(*blocks))
                return true;
        } else if (auto const* r = std::get_if<ToolResultMessage>(&m)) {
            if (anyImage(r->content))
                return true;
        }
    }
    return false;
}

QString redactProviderUrl(QUrl const& url)
{
    QString out = url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    if (url.port() != -1)
        out += QLatin1Char(':') + QString::number(url.port());
    out += url.path(QUrl::FullyEncoded);
    return out;
}

namespace {
std::optional<ProviderTimeoutsOverride>& overrideSlot()
{
    static std::optional<ProviderTimeoutsOverride> slot;
    return slot;
}

QCoro::Task<bool> timerSleeper(milliseconds duration, CancelTokenPtr token)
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

ProviderSleeper& sleeperSlot()
{
    static ProviderSleeper sleeper = timerSleeper;
    return sleeper;
}
} // namespace

void setProviderTimeoutsOverride(std::optional<ProviderTimeoutsOverride> value)
{
    overrideSlot() = value;
}

std::optional<ProviderTimeoutsOverride> providerTimeoutsOverride()
{
    return overrideSlot();
}

milliseconds providerConnectTimeoutForUrl(QUrl const&)
{
    if (auto const& o = overrideSlot(); o && o->connectTimeout)
        return *o->connectTimeout;
    return kDefaultConnectWindow;
}

milliseconds providerStreamIdleTimeoutForUrl(QUrl const&)
{
    if (auto const& o = overrideSlot(); o && o->streamIdleTimeout)
        return *o->streamIdleTimeout;
    return kStreamIdleTimeout;
}

milliseconds scaleStallWindowForPayload(milliseconds window, qint64 payloadBytes)
{
    constexpr qint64 kUnscaled = 1'048'576;
    constexpr double kFullScaling = 15'728'640.0;
    double factor = 1.0;
    if (payloadBytes > kUnscaled)
        factor = 1.0 + std::min(1.0, double(payloadBytes - kUnscaled) / kFullScaling);
    return milliseconds(std::llround(double(window.count()) * factor));
}

void setProviderSleeper(ProviderSleeper sleeper)
{
    sleeperSlot() = sleeper ? std::move(sleeper) : ProviderSleeper(timerSleeper);
}

ProviderSleeper const& providerSleeper()
{
    return sleeperSlot();
}

} // namespace tessarin::agent_harness
