#include "app/features/agent/run/direct_config.h"

#include "app/features/models/byok_store.h"
#include "app/features/models/catalog_service.h"
#include "app/features/models/provider_presets.h"

#include <QLoggingCategory>

namespace tessarin::agent::run {

using namespace tessarin::models;

namespace {

    Q_LOGGING_CATEGORY(lcAgent, "agent")

    ModelOption const* optionFor(ModelCatalogStates const& states, ByokKeyEntry const& entry, QString const& model)
    {
        auto it = states.constFind(entry.id);
        if (it == states.cend())
            return nullptr;
        for (auto const& option : it->options)
            if (option.id == model)
                return &option;
        return nullptr;
    }

    std::optional<std::int64_t> positive(std::optional<qint64> value)
    {
        return value && *value > 0 ? value : std::nullopt;
    }

} // namespace

std::optional<ModelReasoningSupport> catalogReasoning(
    ModelCatalogStates const& states, ByokKeyEntry const& entry, QString const& model)
{
    auto const* option = optionFor(states, entry, model);
    return option ? option->reasoning : std::nullopt;
}

std::optional<ModelPricing> catalogPricing(
    ModelCatalogStates const& states, ByokKeyEntry const& entry, QString const& model)
{
    auto const* option = optionFor(states, entry, model);
    return option ? option->pricing() : std::nullopt;
}

std::optional<std::int64_t> catalogMaxOutputTokens(
    ModelCatalogStates const& states, ByokKeyEntry const& entry, QString const& model)
{
    auto const* option = optionFor(states, entry, model);
    return option ? option->maxOutputTokens : std::nullopt;
}

std::optional<std::int64_t> catalogContextWindow(
    ModelCatalogStates const& states, ByokKeyEntry const& entry, QString const& model)
{
    auto it = states.constFind(entry.id);
    if (it == states.cend())
        return std::nullopt;
    std::optional<qint64> side;
    if (auto window = it->contextWindows.constFind(model); window != it->contextWindows.cend())
        side = *window;
    if (auto const* option = optionFor(states, entry, model))
        return positive(option->contextWindow ? option->contextWindow : side);
    return positive(side);
}

std::optional<QStringList> catalogInputModalities(
    ModelCatalogStates const& states, ModelInputMap const& learned, ByokKeyEntry const& entry, QString const& model)
{
    if (auto it = learned.constFind(ChatModelInputs::keyFor(entry.id, model)); it != learned.cend() && !it->isEmpty())
        return *it;
    auto const* option = optionFor(states, entry, model);
    return option ? option->inputModalities : std::nullopt;
}

std::optional<ModelVariant> resolveVariant(
    ModelCatalogStates const& states, ChosenVariantMap const& chosen, ByokKeyEntry const& entry, QString const& model)
{
    auto const variants
        = ModelVariants::forModel(entry.baseUrl, model, entry.providerKey(), catalogReasoning(states, entry, model));
    if (variants.empty())
        return std::nullopt;
    auto it = chosen.constFind(ChatModelInputs::keyFor(entry.id, model));
    return ModelVariants::select(variants, it == chosen.cend() ? std::nullopt : std::optional(*it));
}

DirectConfigSources directConfigSources(state::ProviderContainer& container)
{
    auto* c = &container;
    DirectConfigSources sources;
    sources.readVault = [c]() { return c->readFuture(byokStoreProvider); };
    sources.readActiveKey = [c]() -> QCoro::Task<std::optional<QString>> {
        co_await c->readFuture(byokStoreProvider);
        co_return co_await c->notifier(byokStoreProvider).readActiveKey();
    };
    sources.selectedModel = [c](ByokKeyEntry const& entry) -> QCoro::Task<QString> {
        auto const chosen = co_await c->readFuture(chatModelProvider);
        co_return resolveSelectedModelId(entry, chosen);
    };
    sources.catalog = [c] { return c->read(modelCatalogCacheProvider); };
    sources.learnedInputs = [c] { return c->read(chatModelInputsProvider); };
    sources.chosenVariants = [c] { return c->read(chatModelVariantsProvider); };
    return sources;
}

QCoro::Task<std::optional<DirectConfig>> resolveDirectConfig(
    DirectConfigSources sources, std::optional<QString> modelId, IncludeKey includeKey)
{
    try {
        auto const vault = co_await sources.readVault();
        auto const* active = vault.enabled ? vault.activeEntry() : nullptr;
        if (!active)
            co_return std::nullopt;
        ByokKeyEntry const entry = *active;
        if (!entry.hasKey && AiProviderPresets::requiresApiKeyFor(entry.providerKey()))
            co_return std::nullopt;

        DirectConfig config;
        if (includeKey == IncludeKey::yes)
            config.key = co_await sources.readActiveKey();
        QString model = modelId.value_or(QString()).trimmed();
        if (model.isEmpty()) {
            try {
                model = co_await sources.selectedModel(entry);
            } catch (...) {
                model = entry.model;
            }
            model = model.trimmed();
            if (model.isEmpty())
                model = entry.model.trimmed();
        }
        config.baseUrl = entry.baseUrl;
        config.providerKey = entry.providerKey();
        config.model = model;
        if (!model.isEmpty()) {
            auto const states = sources.catalog();
            config.inputModalities = catalogInputModalities(states, sources.learnedInputs(), entry, model);
            config.contextWindow = catalogContextWindow(states, entry, model);
            config.maxOutputTokens = catalogMaxOutputTokens(states, entry, model);
            config.pricing = catalogPricing(states, entry, model);
            config.variant = resolveVariant(states, sources.chosenVariants(), entry, model);
            config.reasoningSupport = catalogReasoning(states, entry, model);
        }
        co_return config;
    } catch (std::exception const& error) {
        qCDebug(lcAgent) << "the model configuration could not be resolved:" << error.what();
    } catch (...) {
        qCDebug(lcAgent) << "the model configuration could not be resolved";
    }
    co_return std::nullopt;
}

QCoro::Task<std::int64_t> resolveContextWindow(DirectConfigSources sources)
{
    auto const config = co_await resolveDirectConfig(std::move(sources), std::nullopt, IncludeKey::no);
    if (config && config->contextWindow && *config->contextWindow > 0)
        co_return *config->contextWindow;
    QString const baseUrl = config ? config->baseUrl : QString();
    co_return ModelCatalogService::isAnthropicEndpoint(baseUrl) ? 200000 : 128000;
}

} // namespace tessarin::agent::run
