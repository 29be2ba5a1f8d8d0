#include "app/features/agent/model/token_usage.h"

#include "app/platform/values/json.h"

#include <QHash>
#include <QLocale>

#include <cmath>

namespace tessarin::agent::model {

using Json = nlohmann::ordered_json;

namespace {

    // Stored usage is a small object; anything larger is not one of ours.
    constexpr values::JsonLimits storedUsageLimits { 64 * 1024, 8 };
    // Counts beyond this cannot be told apart as doubles; they are clamped rather than wrapped.
    constexpr double largestCount = 9007199254740992.0;

    std::optional<double> positiveNumber(Json const& object, char const* key)
    {
        auto it = object.find(key);
        if (it == object.end() || !it->is_number())
            return std::nullopt;
        double value = it->get<double>();
        if (!std::isfinite(value) || value <= 0)
            return std::nullopt;
        return value;
    }

    std::optional<std::int64_t> positiveCount(Json const& object, char const* key)
    {
        auto value = positiveNumber(object, key);
        if (!value)
            return std::nullopt;
        return std::int64_t(std::llround(std::min(*value, largestCount)));
    }

    std::optional<TokenCostSource> sourceOf(Json const& object, char const* key)
    {
        auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return std::nullopt;
        return models::TokenCostSources::fromWire(*it);
    }

    // Fixed-point text with its trailing zeros and then a trailing point removed.
    QString trimmedFixed(double value, int decimals)
    {
        QString text = QString::number(value, 'f', decimals);
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text;
    }

    QString withoutPointZero(QString text)
    {
        if (text.endsWith(QStringLiteral(".0")))
            text.chop(2);
        return text;
    }

} // namespace

AgentTokenUsage AgentTokenUsage::fromHarness(agent_harness::Usage const& usage,
    std::optional<std::int64_t> contextWindow, std::int64_t maxOutputTokens, QString const& modelId,
    std::optional<models::ModelPricing> const& pricing)
{
    double const reported = usage.cost.total;
    double estimate = 0;
    if (pricing) {
        double const cacheReadPrice = pricing->cacheRead.value_or(pricing->prompt);
        double const cacheWritePrice = pricing->cacheWrite.value_or(pricing->prompt);
        bool const priced = pricing->prompt > 0 || pricing->completion > 0 || pricing->cacheRead.value_or(0) > 0
            || pricing->cacheWrite.value_or(0) > 0;
        if (priced)
            estimate = (double(usage.input) * pricing->prompt + double(usage.output) * pricing->completion
                           + double(usage.cacheRead) * cacheReadPrice + double(usage.cacheWrite) * cacheWritePrice)
                / 1'000'000.0;
    }
    AgentTokenUsage out;
    out.input = usage.input;
    out.output = usage.output;
    out.cacheRead = usage.cacheRead;
    out.cacheWrite = usage.cacheWrite;
    out.cacheWrite1h = usage.cacheWrite1h.value_or(0);
    out.reasoning = usage.reasoning.value_or(0);
    out.costUsd = reported > 0 ? reported : estimate;
    out.costSource = reported > 0 ? TokenCostSource::reported
        : estimate > 0            ? TokenCostSource::estimated
                                  : TokenCostSource::none;
    out.contextWindow = contextWindow;
    out.maxOutputTokens = maxOutputTokens;
    out.model = modelId;
    return out;
}

Json AgentTokenUsage::toJson() const
{
    Json json = Json::object();
    json["input"] = input;
    json["output"] = output;
    json["cacheRead"] = cacheRead;
    json["cacheWrite"] = cacheWrite;
    if (cacheWrite1h > 0)
        json["cacheWrite1h"] = cacheWrite1h;
    json["reasoning"] = reasoning;
    json["costUsd"] = costUsd;
    json["turnCostUsd"] = turnCostUsd;
    json["costSource"] = models::TokenCostSources::name(costSource).toStdString();
    json["turnCostSource"] = models::TokenCostSources::name(turnCostSource).toStdString();
    if (contextWindow)
        json["contextWindow"] = *contextWindow;
    if (maxOutputTokens)
        json["maxOutputTokens"] = *maxOutputTokens;
    if (model)
        json["model"] = model->toStdString();
    return json;
}

QString AgentTokenUsage::encode() const { return QString::fromUtf8(values::dumpJson(toJson())); }

std::optional<AgentTokenUsage> AgentTokenUsage::tryParse(std::optional<QString> const& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    auto parsed = values::parseJson(text->toUtf8(), storedUsageLimits);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    Json const& json = *parsed;
    AgentTokenUsage out;
    out.input = positiveCount(json, "input").value_or(0);
    out.output = positiveCount(json, "output").value_or(0);
    out.cacheRead = positiveCount(json, "cacheRead").value_or(0);
    out.cacheWrite = positiveCount(json, "cacheWrite").value_or(0);
    out.cacheWrite1h = positiveCount(json, "cacheWrite1h").value_or(0);
    out.reasoning = positiveCount(json, "reasoning").value_or(0);
    out.contextWindow = positiveCount(json, "contextWindow");
    out.maxOutputTokens = positiveCount(json, "maxOutputTokens");
    out.costUsd = positiveNumber(json, "costUsd").value_or(0);
    out.turnCostUsd = positiveNumber(json, "turnCostUsd").value_or(0);
    // Older records did not say where a cost came from: a cost then was the provider's.
    out.costSource
        = sourceOf(json, "costSource").value_or(out.costUsd > 0 ? TokenCostSource::reported : TokenCostSource::none);
    out.turnCostSource
        = sourceOf(json, "turnCostSource")
              .value_or(out.turnCostUsd > 0 || out.costUsd > 0 ? TokenCostSource::reported : TokenCostSource::none);
    if (out.turnCostUsd <= 0)
        out.turnCostUsd = out.costUsd;
    if (auto it = json.find("model"); it != json.end() && it->is_string() && !it->get<std::string>().empty())
        out.model = values::stringOf(*it);
    if (out.input + out.output + out.cacheRead + out.cacheWrite <= 0)
        return std::nullopt;
    return out;
}

AgentTokenUsage AgentTokenUsage::copyWith(TokenCostSource turnSource, double turnCost) const
{
    AgentTokenUsage copy = *this;
    copy.turnCostSource = turnSource;
    copy.turnCostUsd = turnCost;
    return copy;
}

std::optional<std::int64_t> AgentTokenUsage::percentUsed() const
{
    if (!contextWindow || *contextWindow <= 0)
        return std::nullopt;
    double const used = double(input + output + cacheRead + cacheWrite);
    return std::int64_t(std::llround(used / double(*contextWindow) * 100.0));
}

std::int64_t AgentTokenUsage::newTokens() const { return std::max<std::int64_t>(0, input + output + cacheWrite); }

size_t qHash(AgentTokenUsage const& u, size_t seed)
{
    return qHashMulti(seed, u.input, u.output, u.cacheRead, u.cacheWrite, u.cacheWrite1h, u.reasoning, u.costUsd,
        u.turnCostUsd, int(u.costSource), int(u.turnCostSource), u.contextWindow.value_or(-1),
        u.maxOutputTokens.value_or(-1), u.model.value_or(QString()));
}

QString formatAgentTokensCompact(std::int64_t n)
{
    if (n < 1'000)
        return QString::number(n);
    if (n < 100'000)
        return withoutPointZero(QString::number(double(n) / 1'000.0, 'f', 1)) + u'k';
    if (n < 1'000'000)
        return QString::number(std::llround(double(n) / 1'000.0)) + u'k';
    double const millions = double(n) / 1'000'000.0;
    return withoutPointZero(QString::number(millions, 'f', millions < 10 ? 1 : 0)) + u'M';
}

QString formatAgentTokens(std::int64_t n)
{
    // Made once: the locale is fixed for the life of the process.
    static QLocale const locale;
    return locale.toString(qlonglong(n));
}

QString formatAgentCost(double usd)
{
    if (!(usd > 0))
        return QString();
    if (usd < 0.0001)
        return QStringLiteral("<$0.0001");
    if (usd >= 1)
        return u'$' + QString::number(usd, 'f', 2);
    return u'$' + trimmedFixed(usd, 4);
}

} // namespace tessarin::agent::model
