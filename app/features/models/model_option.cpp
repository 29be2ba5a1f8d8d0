#include "app/features/models/model_option.h"

#include <cmath>

namespace tessarin::models {

using values::Json;

namespace {

    // A member that is absent or null counts as absent.
    Json const* member(Json const* object, char const* key)
    {
        if (!object || !object->is_object())
            return nullptr;
        auto it = object->find(key);
        return it == object->end() || it->is_null() ? nullptr : &*it;
    }

    Json const* path(Json const& root, std::initializer_list<char const*> keys)
    {
        Json const* at = &root;
        for (char const* key : keys) {
            at = member(at, key);
            if (!at)
                return nullptr;
        }
        return at;
    }

    QString textOf(Json const& value) { return values::stringOf(value); }

    std::optional<double> price(Json const* value)
    {
        if (!value)
            return std::nullopt;
        if (value->is_number()) {
            double const number = value->get<double>();
            return std::isfinite(number) ? std::optional(number) : std::nullopt;
        }
        if (value->is_string()) {
            bool ok = false;
            double const number = textOf(*value).trimmed().toDouble(&ok);
            return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<double> priceLike(Json const* value)
    {
        if (value && value->is_object())
            return price(member(value, "price"));
        return price(value);
    }

    template <typename... Sources> std::optional<double> firstOf(Sources... sources)
    {
        std::optional<double> out;
        ((out = out ? out : sources), ...);
        return out;
    }

    std::optional<qint64> wholeNumber(Json const* value)
    {
        if (!value)
            return std::nullopt;
        if (value->is_number()) {
            double const number = value->get<double>();
            if (!std::isfinite(number) || std::fabs(number) > 9e15)
                return std::nullopt;
            return std::llround(number);
        }
        if (value->is_string()) {
            bool ok = false;
            qint64 const number = textOf(*value).trimmed().toLongLong(&ok);
            return ok ? std::optional(number) : std::nullopt;
        }
        return std::nullopt;
    }

    Json const* firstPresent(Json const& entry, std::initializer_list<std::initializer_list<char const*>> paths)
    {
        for (auto const& keys : paths)
            if (auto const* value = path(entry, keys))
                return value;
        return nullptr;
    }

    // Text elements only, trimmed and lower-cased, empties skipped, each once.
    QStringList lowerTexts(Json const* array, bool imageMimeTypes)
    {
        QStringList out;
        if (!array || !array->is_array())
            return out;
        for (auto const& element : *array) {
            if (!element.is_string())
                continue;
            QString text = textOf(element).trimmed().toLower();
            if (text.isEmpty())
                continue;
            if (imageMimeTypes && text.startsWith(u"image/"))
                text = QStringLiteral("image");
            if (!out.contains(text))
                out << text;
        }
        return out;
    }

    bool isTrue(Json const* value) { return value && value->is_boolean() && value->get<bool>(); }

    std::optional<ModelReasoningSupport> reasoningOf(Json const& entry)
    {
        if (auto const* reasoning = member(&entry, "reasoning"); reasoning && reasoning->is_object()) {
            ModelReasoningSupport out;
            out.supported = true;
            out.efforts = lowerTexts(member(reasoning, "supported_efforts"), false);
            out.mandatory = isTrue(member(reasoning, "mandatory"));
            out.toggle = !out.mandatory && out.efforts.isEmpty();
            return out;
        }
        if (auto const* reasoning = path(entry, { "capabilities", "reasoning" }); reasoning && reasoning->is_object()) {
            ModelReasoningSupport out;
            out.supported = isTrue(member(reasoning, "supported"));
            out.efforts = lowerTexts(member(reasoning, "effort"), false);
            out.toggle = isTrue(member(reasoning, "toggle"));
            out.mandatory = isTrue(member(reasoning, "mandatory"));
            if (auto const* budget = member(reasoning, "budget"); budget && budget->is_object()) {
                auto numberAt = [budget](char const* key) -> std::optional<qint64> {
                    auto const* value = member(budget, key);
                    return value && value->is_number() ? wholeNumber(value) : std::nullopt;
                };
                out.budgetMin = numberAt("min");
                out.budgetMax = numberAt("max");
            }
            return out;
        }
        if (auto const* parameters = member(&entry, "supported_parameters"); parameters && parameters->is_array()) {
            QStringList const names = lowerTexts(parameters, false);
            bool const effort = names.contains(u"reasoning_effort");
            bool const flag = names.contains(u"reasoning") || names.contains(u"include_reasoning");
            if (effort || flag) {
                ModelReasoningSupport out;
                out.supported = true;
                if (effort)
                    out.efforts = { QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high") };
                out.toggle = flag && !effort;
                return out;
            }
        }
        return std::nullopt;
    }

    std::optional<QStringList> modalitiesOf(Json const& entry)
    {
        for (auto keys : { std::initializer_list<char const*> { "architecture", "input_modalities" },
                 std::initializer_list<char const*> { "input_modalities" },
                 std::initializer_list<char const*> { "modalities", "input" } }) {
            auto list = lowerTexts(path(entry, keys), true);
            if (!list.isEmpty())
                return list;
        }
        if (auto const* capabilities = member(&entry, "capabilities"); capabilities && capabilities->is_object()) {
            auto const* image = member(capabilities, "image_input");
            if (auto const* supported = member(image, "supported"); supported && supported->is_boolean()) {
                if (supported->get<bool>())
                    return QStringList { QStringLiteral("text"), QStringLiteral("image") };
                return QStringList { QStringLiteral("text") };
            }
            auto list = lowerTexts(member(capabilities, "input"), true);
            if (!list.isEmpty())
                return list;
        }
        return std::nullopt;
    }

} // namespace

QString trimPrice(double price)
{
    if (price == 0)
        return QStringLiteral("0");
    QString text = QString::number(price, 'f', 4);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

std::optional<ModelPricing> ModelOption::pricing() const
{
    if (!promptPrice && !completionPrice)
        return std::nullopt;
    return ModelPricing { promptPrice.value_or(0), completionPrice.value_or(0), cacheReadPrice, cacheWritePrice };
}

std::optional<QString> ModelOption::priceLabel() const
{
    if (isFree)
        return QStringLiteral("Free");
    if (!promptPrice && !completionPrice)
        return std::nullopt;
    auto side = [](std::optional<double> const& price) {
        return price ? QStringLiteral("$") + trimPrice(*price) : QStringLiteral("n/a");
    };
    return side(promptPrice) + QStringLiteral(" / ") + side(completionPrice) + QStringLiteral(" per M");
}

bool ModelOption::isFreeId(QString const& id)
{
    auto const text = id.trimmed().toLower();
    return text.endsWith(u":free") || text.endsWith(u"-free");
}

ModelOption ModelOption::plain(QString const& id)
{
    ModelOption option;
    option.id = id;
    option.isFree = isFreeId(id);
    return option;
}

ModelOption ModelOption::fromEntry(Json const& entry)
{
    ModelOption out;
    if (auto const* id = firstPresent(entry, { { "id" }, { "alias" }, { "name" } }); id && id->is_string())
        out.id = textOf(*id);

    out.promptPrice = firstOf(price(path(entry, { "pricing", "prompt" })),
        price(path(entry, { "cost", "text", "input", "price" })), price(path(entry, { "cost", "input" })));
    out.completionPrice = firstOf(price(path(entry, { "pricing", "completion" })),
        price(path(entry, { "cost", "text", "output", "price" })), price(path(entry, { "cost", "output" })));
    auto const* cacheRead = path(entry, { "pricing", "input_cache_read" });
    auto const* cacheWrite = path(entry, { "pricing", "input_cache_write" });
    out.cacheReadPrice = firstOf(priceLike(cacheRead ? cacheRead : path(entry, { "pricing", "cache_read" })),
        priceLike(path(entry, { "cost", "text", "input", "cache", "read" })),
        priceLike(path(entry, { "cost", "cache_read" })));
    out.cacheWritePrice = firstOf(priceLike(cacheWrite ? cacheWrite : path(entry, { "pricing", "cache_write" })),
        priceLike(path(entry, { "cost", "text", "input", "cache", "write" })),
        priceLike(path(entry, { "cost", "cache_write" })));

    out.contextWindow = wholeNumber(firstPresent(
        entry, { { "context_length" }, { "context_window" }, { "max_context_length" }, { "limit", "context" } }));
    auto const maxOutput = wholeNumber(firstPresent(entry,
        { { "max_output_tokens" }, { "max_tokens" }, { "limit", "output" },
            { "top_provider", "max_completion_tokens" } }));
    if (maxOutput && *maxOutput >= 1)
        out.maxOutputTokens = maxOutput;

    out.isFree = isFreeId(out.id)
        || (out.promptPrice && out.completionPrice && *out.promptPrice == 0 && *out.completionPrice == 0);
    out.reasoning = reasoningOf(entry);
    out.inputModalities = modalitiesOf(entry);
    return out;
}

} // namespace tessarin::models
