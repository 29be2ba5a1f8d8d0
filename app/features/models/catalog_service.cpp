#include "app/features/models/catalog_service.h"

#include "app/features/models/provider_hosts.h"
#include "app/packages/agent_harness/models_endpoint.h"
#include "app/platform/errors/errors.h"

#include <algorithm>

namespace tessarin::models {

using values::Json;

namespace {

    // A model list is a flat array of small objects; nothing legitimate nests deeply.
    constexpr values::JsonLimits modelListLimits { maxModelListBytes, 32 };

    enum class Dialect { OpenAI, Anthropic, Gemini };

    QString statusPrefix(Dialect dialect)
    {
        switch (dialect) {
        case Dialect::Anthropic:
            return QStringLiteral("Anthropic model list");
        case Dialect::Gemini:
            return QStringLiteral("Gemini model list");
        case Dialect::OpenAI:
            break;
        }
        return QStringLiteral("Model list");
    }

    QString deliveredStatusText(Dialect dialect, int status)
    {
        auto const prefix = statusPrefix(dialect);
        switch (status) {
        case 401:
            return prefix + QStringLiteral(" failed: invalid API key (401)");
        case 402:
            return prefix + QStringLiteral(" failed: out of credits (402)");
        case 403:
            return prefix + QStringLiteral(" failed: forbidden (403)");
        case 404:
            return prefix + QStringLiteral(" failed: not found (404)");
        default:
            return prefix + QStringLiteral(" failed: HTTP ") + QString::number(status);
        }
    }

    QString failureText(CatalogHttpFailure const& failure)
    {
        using Kind = CatalogHttpFailure::Kind;
        switch (failure.status().value_or(0)) {
        case 401:
            return QStringLiteral("Invalid API key (401)");
        case 402:
            return QStringLiteral("Out of credits (402). Top up your subscription.");
        case 403:
            return QStringLiteral("Forbidden (403). Check key permissions.");
        case 404:
            return QStringLiteral("Endpoint not found (404). Check the base URL.");
        default:
            break;
        }
        if (failure.kind() == Kind::Timeout)
            return QStringLiteral("Timed out. Check the connection and base URL.");
        if (failure.kind() == Kind::TooLarge)
            return QStringLiteral("Could not parse model list: ") + failure.message();
        if (failure.kind() == Kind::Connection) {
            auto const lower = failure.message().toLower();
            if (lower.contains(u"xmlhttprequest") || lower.contains(u"cors") || lower.contains(u"failed to fetch"))
                return QStringLiteral("Browser blocked the request (CORS). Use the native app or desktop build.");
            return QStringLiteral("Connection failed. Check the base URL.");
        }
        return failure.message().isEmpty() ? QStringLiteral("Request failed") : failure.message();
    }

    // The key is sent in the dialect's own header, and not at all when it is empty.
    CatalogHeaders headersFor(Dialect dialect, QString const& key, QString const& baseUrl)
    {
        CatalogHeaders headers;
        auto add = [&headers](QByteArray name, QByteArray value) { headers.append({ name, value }); };
        add("Accept", "application/json");
        QByteArray const secret = key.toUtf8();
        switch (dialect) {
        case Dialect::OpenAI:
            if (!secret.isEmpty())
                add("authorization", "Bearer " + secret);
            if (ModelCatalogService::isOpenRouterEndpoint(baseUrl)) {
                add("HTTP-Referer", hosts::productWebAddress);
                add("X-Title", "Tessarin");
            }
            break;
        case Dialect::Anthropic:
            if (!secret.isEmpty())
                add("x-api-key", secret);
            add("anthropic-version", "2023-06-01");
            add("anthropic-dangerous-direct-browser-access", "true");
            break;
        case Dialect::Gemini:
            if (!secret.isEmpty())
                add("x-goog-api-key", secret);
            break;
        }
        return headers;
    }

    QString withoutFirst(QString text, QString const& prefix)
    {
        auto const at = text.indexOf(prefix);
        if (at >= 0)
            text.remove(at, prefix.size());
        return text;
    }

    // Gemini's native list names models "models/<id>"; the rest of the app uses the bare id.
    ModelCatalogResult rewriteGemini(ModelCatalogResult parsed)
    {
        auto const prefix = QStringLiteral("models/");
        ModelCatalogResult out;
        QStringList ids;
        for (auto const& id : parsed.models)
            ids << withoutFirst(id, prefix);
        out.models = ModelCatalogService::filterChatModels(ids);
        for (auto it = parsed.contextWindows.cbegin(); it != parsed.contextWindows.cend(); ++it)
            out.contextWindows.insert(withoutFirst(it.key(), prefix), it.value());
        out.error = parsed.error;
        return out;
    }

    Json const* presentMember(Json const& object, char const* key)
    {
        auto it = object.find(key);
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }

} // namespace

std::vector<ModelOption> ModelCatalogResult::resolvedOptions() const
{
    if (!options.empty())
        return options;
    std::vector<ModelOption> out;
    for (auto const& id : models) {
        ModelOption option;
        option.id = id;
        out.push_back(option);
    }
    return out;
}

ModelCatalogResult ModelCatalogResult::failure(QString error)
{
    ModelCatalogResult result;
    result.error = std::move(error);
    return result;
}

QString authStatusName(AuthStatus status)
{
    static char const* const names[] = { "ok", "invalidKey", "outOfCredits", "notFound", "transportError" };
    return QString::fromLatin1(names[static_cast<int>(status)]);
}

QString probeOutcomeName(ByokProbeOutcome outcome)
{
    static char const* const names[]
        = { "verified", "invalidKey", "outOfCredits", "forbidden", "endpointMissing", "unreachable" };
    return QString::fromLatin1(names[static_cast<int>(outcome)]);
}

ModelCatalogService::ModelCatalogService(std::shared_ptr<CatalogHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<ModelCatalogResult> ModelCatalogService::fetchModels(
    QString apiKey, QString baseUrl, std::optional<QString> providerKey)
{
    QString base = baseUrl.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.isEmpty())
        co_return ModelCatalogResult::failure(QStringLiteral("Base URL is required"));

    Dialect dialect = Dialect::OpenAI;
    QString address = base + QStringLiteral("/models");
    if (isAnthropicEndpoint(base, providerKey)) {
        dialect = Dialect::Anthropic;
        address = base + QStringLiteral("/v1/models");
    } else if (isGeminiNativeEndpoint(base)) {
        dialect = Dialect::Gemini;
    }
    auto const client = m_client;
    CatalogHttpResponse response;
    try {
        QUrl const url(address, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            co_return ModelCatalogResult::failure(QStringLiteral("Connection failed. Check the base URL."));
        response = co_await client->get(url, headersFor(dialect, apiKey.trimmed(), base));
    } catch (CatalogHttpFailure const& failure) {
        co_return ModelCatalogResult::failure(failureText(failure));
    } catch (...) {
        co_return ModelCatalogResult::failure(errors::errorText(std::current_exception()));
    }
    if (response.status != 200)
        co_return ModelCatalogResult::failure(deliveredStatusText(dialect, response.status));
    auto parsed = parseBody(response.body);
    if (dialect == Dialect::Gemini)
        co_return rewriteGemini(std::move(parsed));
    co_return parsed;
}

ModelCatalogResult ModelCatalogService::parseBody(QByteArray const& body)
{
    ModelCatalogResult out;
    if (body.isEmpty())
        return out;
    try {
        auto decoded = values::parseJson(body, modelListLimits);
        if (!decoded)
            throw errors::AppException(decoded.error());
        Json const& root = *decoded;
        Json const* list = nullptr;
        if (root.is_object()) {
            list = presentMember(root, "data");
            if (!list)
                list = presentMember(root, "models");
        }
        auto const harness = agent_harness::modelsResponseOf(root);
        if (list && list->is_array()) {
            std::vector<ModelOption> options;
            for (auto const& element : *list) {
                if (!element.is_object())
                    continue;
                auto option = ModelOption::fromEntry(element);
                if (option.id.isEmpty() || filterChatModels({ option.id }).isEmpty())
                    continue;
                options.push_back(std::move(option));
            }
            std::stable_sort(options.begin(), options.end(), [](ModelOption const& a, ModelOption const& b) {
                if (a.isFree != b.isFree)
                    return a.isFree;
                return a.id < b.id;
            });
            for (auto const& option : options)
                out.models << option.id;
            out.options = std::move(options);
        } else {
            out.models = filterChatModels(harness.ids);
        }
        out.contextWindows = harness.contextWindows;
    } catch (...) {
        return ModelCatalogResult::failure(
            QStringLiteral("Could not parse model list: ") + errors::errorText(std::current_exception()));
    }
    return out;
}

QStringList ModelCatalogService::filterChatModels(QStringList const& ids)
{
    static char const* const excluded[] = { "embed", "whisper", "tts", "transcribe", "realtime", "dall-e", "image",
        "audio", "video", "veo", "lyria", "omni", "live", "deep-research", "computer-use", "moderation", "safeguard",
        "guard", "davinci", "babbage" };
    QStringList out;
    for (auto const& id : ids) {
        auto const lower = id.toLower();
        bool const chat = std::none_of(std::begin(excluded), std::end(excluded),
            [&lower](char const* fragment) { return lower.contains(QLatin1String(fragment)); });
        if (chat)
            out << id;
    }
    std::sort(out.begin(), out.end());
    return out;
}

AuthStatus ModelCatalogService::authStatusFor(ModelCatalogResult const& result)
{
    if (!result.error)
        return AuthStatus::ok;
    auto const text = result.error->toLower();
    if (text.contains(u"402") || text.contains(u"out of credit") || text.contains(u"insufficient"))
        return AuthStatus::outOfCredits;
    if (text.contains(u"401") || text.contains(u"invalid"))
        return AuthStatus::invalidKey;
    if (text.contains(u"404"))
        return AuthStatus::notFound;
    return AuthStatus::transportError;
}

ByokProbeResult probeResultFor(ModelCatalogResult const& result)
{
    if (!result.error) {
        if (result.models.isEmpty())
            return { ByokProbeOutcome::verified,
                QStringLiteral("Key accepted (provider did not expose a model list)") };
        return { ByokProbeOutcome::verified,
            QStringLiteral("Key accepted · %1 models available").arg(result.models.size()) };
    }
    auto const message = result.error->trimmed();
    auto const lower = message.toLower();
    auto has = [&lower](std::initializer_list<char const*> fragments) {
        return std::any_of(fragments.begin(), fragments.end(),
            [&lower](char const* fragment) { return lower.contains(QLatin1String(fragment)); });
    };
    if (has({ "401", "invalid api key", "invalid_api_key" }))
        return { ByokProbeOutcome::invalidKey, message };
    if (has({ "402", "credit", "insufficient" }))
        return { ByokProbeOutcome::outOfCredits, message };
    if (has({ "403", "forbidden" }))
        return { ByokProbeOutcome::forbidden, message };
    if (has({ "404", "not found" }))
        return { ByokProbeOutcome::endpointMissing, message };
    return { ByokProbeOutcome::unreachable, message };
}

QCoro::Task<ByokProbeResult> probeByokKey(
    QString apiKey, QString baseUrl, std::optional<QString> providerKey, std::shared_ptr<CatalogHttpClient> client)
{
    ModelCatalogService service(client ? std::move(client) : std::make_shared<QtCatalogHttpClient>());
    co_return probeResultFor(
        co_await service.fetchModels(std::move(apiKey), std::move(baseUrl), std::move(providerKey)));
}

const state::Provider<std::shared_ptr<ModelCatalogService>> modelCatalogServiceProvider(
    QStringLiteral("modelCatalogServiceProvider"),
    [](state::Ref&) { return std::make_shared<ModelCatalogService>(std::make_shared<QtCatalogHttpClient>()); },
    state::Lifetime::KeepAlive);

} // namespace tessarin::models
