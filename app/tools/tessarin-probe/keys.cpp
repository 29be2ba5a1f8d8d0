// tessarin-probe keys: the key vault of a data folder, the provider vocabulary and the model
// catalog, through the same services the application uses. Output is JSON. Secrets are read
// from standard input (--key-stdin), never from arguments, and never printed.
//
//   keys [--data-dir DIR] keys list
//   keys [--data-dir DIR] keys add --base-url U [--label L] [--provider P] [--auth KIND]
//        [--capabilities chat,image] [--key-stdin]
//   keys [--data-dir DIR] keys update ID [--base-url U] [--label L] [--provider P] [--auth KIND]
//        [--capabilities LIST] [--key-stdin | --clear-key]
//   keys [--data-dir DIR] keys remove|activate ID
//   keys [--data-dir DIR] keys enable on|off
//   keys provider-key URL | validate-url URL | validate-key PROVIDER KIND (value on stdin)
//   keys catalog fetch|probe --base-url U [--provider P] [--key-stdin]
//   keys [--data-dir DIR] catalog refresh [--force] [--repeat N]
// The model-choice commands are in keys_choice.cpp, the model dialog in keys_dialog.cpp.

#include "keys_family.h"

#include "app/platform/errors/errors.h"

#include <QCoreApplication>

namespace tessarin::probe {

using values::Json;
using namespace tessarin::models;

namespace {

    Json entryJson(ByokKeyEntry const& entry)
    {
        Json json = entry.toJson();
        json["hasKey"] = entry.hasKey;
        json["isUsable"] = entry.isUsable();
        return json;
    }

    Json vaultJson(ByokVaultConfig const& vault)
    {
        Json entries = Json::array();
        for (auto const& entry : vault.entries)
            entries.push_back(entryJson(entry));
        return Json { { "entries", entries }, { "activeId", optionalText(vault.activeId) },
            { "enabled", vault.enabled }, { "isDirectActive", vault.isDirectActive() } };
    }

    Json optionJson(ModelOption const& option)
    {
        Json json { { "id", values::jsonString(option.id) }, { "isFree", option.isFree },
            { "priceLabel", optionalText(option.priceLabel()) } };
        if (option.contextWindow)
            json["contextWindow"] = *option.contextWindow;
        if (option.maxOutputTokens)
            json["maxOutputTokens"] = *option.maxOutputTokens;
        if (option.reasoning) {
            Json efforts = Json::array();
            for (auto const& effort : option.reasoning->efforts)
                efforts.push_back(values::jsonString(effort));
            json["reasoning"] = Json { { "supported", option.reasoning->supported }, { "efforts", efforts },
                { "toggle", option.reasoning->toggle }, { "mandatory", option.reasoning->mandatory } };
        }
        if (option.inputModalities) {
            Json modalities = Json::array();
            for (auto const& modality : *option.inputModalities)
                modalities.push_back(values::jsonString(modality));
            json["inputModalities"] = modalities;
        }
        return json;
    }

    Json resultJson(ModelCatalogResult const& result)
    {
        Json models = Json::array();
        for (auto const& id : result.models)
            models.push_back(values::jsonString(id));
        Json windows = Json::object();
        for (auto it = result.contextWindows.cbegin(); it != result.contextWindows.cend(); ++it)
            windows[it.key().toStdString()] = it.value();
        Json options = Json::array();
        for (auto const& option : result.options)
            options.push_back(optionJson(option));
        return Json { { "models", models }, { "contextWindows", windows }, { "error", optionalText(result.error) },
            { "options", options },
            { "authStatus", values::jsonString(authStatusName(ModelCatalogService::authStatusFor(result))) } };
    }

    // The secret given on standard input, trimmed; none after printing the error.
    std::optional<QString> readSecretInput()
    {
        auto const bytes = readInput(QString());
        if (!bytes)
            return std::nullopt;
        return QString::fromUtf8(*bytes).trimmed();
    }

    std::optional<ByokAuthMethod> authMethodNamed(QString const& name)
    {
        for (auto method : { ByokAuthMethod::apiKey, ByokAuthMethod::subscriptionKey, ByokAuthMethod::oauthToken })
            if (ByokAuthMethods::name(method) == name)
                return method;
        return std::nullopt;
    }

    std::expected<std::optional<ByokCapabilities>, QString> capabilitiesFrom(std::optional<QString> const& list)
    {
        if (!list)
            return std::nullopt;
        ByokCapabilities capabilities;
        for (auto const& name : list->split(u',', Qt::SkipEmptyParts)) {
            auto capability = ByokCapabilities::fromJson(name);
            if (!capability)
                return std::unexpected(QStringLiteral("unknown capability \"%1\"").arg(name));
            capabilities.insert(*capability);
        }
        return capabilities;
    }

    int failWithError(std::exception_ptr const& error) { return failWith(errors::errorText(error)); }

    int runVault(DataFolder& folder, QStringList args)
    {
        auto const command = args.isEmpty() ? QStringLiteral("list") : args.takeFirst();
        auto const baseUrl = takeOption(args, QStringLiteral("--base-url"));
        auto const label = takeOption(args, QStringLiteral("--label"));
        auto const provider = takeOption(args, QStringLiteral("--provider"));
        auto const auth = takeOption(args, QStringLiteral("--auth"));
        auto const capabilityList = takeOption(args, QStringLiteral("--capabilities"));
        for (auto const* option : { &baseUrl, &label, &provider, &auth, &capabilityList })
            if (!*option)
                return failWith(option->error());
        bool const keyStdin = takeFlag(args, QStringLiteral("--key-stdin"));
        bool const clearKey = takeFlag(args, QStringLiteral("--clear-key"));
        auto const capabilities = capabilitiesFrom(*capabilityList);
        if (!capabilities)
            return failWith(capabilities.error());
        std::optional<ByokAuthMethod> method;
        if (*auth) {
            method = authMethodNamed(**auth);
            if (!method)
                return failWith(QStringLiteral("unknown credential kind \"%1\"").arg(**auth));
        }

        try {
            if (command == u"list" && args.isEmpty())
                return printJson(vaultJson(folder.vault()));
            if (command == u"add" && args.isEmpty() && !clearKey) {
                QString secret;
                if (keyStdin) {
                    auto read = readSecretInput();
                    if (!read)
                        return exitFailed;
                    secret = *read;
                }
                auto const entry = async::waitForTask(folder.store().addEntry(secret,
                    method.value_or(ByokAuthMethod::apiKey), baseUrl->value_or(QString()), label->value_or(QString()),
                    provider->value_or(QString()), *capabilities));
                return printJson(Json { { "entry", entryJson(entry) }, { "vault", vaultJson(folder.vault()) } });
            }
            if (command == u"update" && args.size() == 1 && !(keyStdin && clearKey)) {
                auto const vault = folder.vault();
                auto const* entry = vault.entryById(args.first());
                if (!entry)
                    return failWith(QStringLiteral("no key \"%1\"").arg(args.first()));
                std::optional<QString> secret;
                if (keyStdin) {
                    secret = readSecretInput();
                    if (!secret)
                        return exitFailed;
                } else if (clearKey) {
                    secret = QString();
                }
                async::waitForTask(folder.store().updateEntry(entry->id, secret, method.value_or(entry->authMethod),
                    baseUrl->value_or(QString()), label->value_or(QString()), provider->value_or(QString()),
                    *capabilities));
                return printJson(vaultJson(folder.vault()));
            }
            if ((command == u"remove" || command == u"activate") && args.size() == 1) {
                auto& store = folder.store();
                async::waitForTask(
                    command == u"remove" ? store.removeEntry(args.first()) : store.setActive(args.first()));
                return printJson(vaultJson(folder.vault()));
            }
            if (command == u"enable" && args.size() == 1 && (args.first() == u"on" || args.first() == u"off")) {
                async::waitForTask(folder.store().setEnabled(args.first() == u"on"));
                return printJson(vaultJson(folder.vault()));
            }
        } catch (...) {
            return failWithError(std::current_exception());
        }
        return usageOf("keys");
    }

    Json stateJson(QString const& id, ModelCatalogEntryState const& state)
    {
        return Json { { "entry", values::jsonString(id) }, { "loading", state.loading }, { "live", state.live },
            { "fresh", state.isFresh(async::systemClock().now()) }, { "models", state.options.size() },
            { "error", optionalText(state.error) } };
    }

    int runRefresh(DataFolder& folder, QStringList args)
    {
        bool const force = takeFlag(args, QStringLiteral("--force"));
        auto const repeat = takeOption(args, QStringLiteral("--repeat"));
        if (!repeat)
            return failWith(repeat.error());
        bool ok = true;
        int const rounds = *repeat ? (*repeat)->toInt(&ok) : 1;
        if (!ok || rounds < 1 || rounds > 100 || !args.isEmpty())
            return usageOf("keys");
        auto const entries = folder.vault().entries;
        for (int round = 1; round <= rounds; ++round) {
            async::waitForTask(folder.cache().refresh(entries, force ? RefreshMode::Force : RefreshMode::IfStale));
            auto const states = folder.states();
            for (auto const& entry : entries) {
                Json line = stateJson(entry.id, states.value(entry.id));
                line["round"] = round;
                printJson(line);
            }
        }
        return 0;
    }

    int runCatalog(QStringList args)
    {
        auto const command = args.isEmpty() ? QString() : args.takeFirst();
        auto const baseUrl = takeOption(args, QStringLiteral("--base-url"));
        auto const provider = takeOption(args, QStringLiteral("--provider"));
        if (!baseUrl || !provider)
            return failWith(!baseUrl ? baseUrl.error() : provider.error());
        bool const keyStdin = takeFlag(args, QStringLiteral("--key-stdin"));
        if (!*baseUrl || !args.isEmpty() || (command != u"fetch" && command != u"probe"))
            return usageOf("keys");
        QString secret;
        if (keyStdin) {
            auto read = readSecretInput();
            if (!read)
                return exitFailed;
            secret = *read;
        }
        if (command == u"probe") {
            auto const result = async::waitForTask(probeByokKey(secret, **baseUrl, *provider));
            return printJson(Json { { "outcome", values::jsonString(probeOutcomeName(result.outcome)) },
                { "message", values::jsonString(result.message) } });
        }
        ModelCatalogService service(std::make_shared<QtCatalogHttpClient>());
        return printJson(resultJson(async::waitForTask(service.fetchModels(secret, **baseUrl, *provider))));
    }

    int runVocabulary(QString const& command, QStringList const& args)
    {
        if (command == u"provider-key" && args.size() == 1) {
            auto const url = args.first();
            auto const key = ModelCatalogService::providerKeyForBaseUrl(url);
            return printJson(Json { { "providerKey", values::jsonString(key) },
                { "preset", values::jsonString(AiProviderPresets::info(AiProviderPresets::forBaseUrl(url)).label) },
                { "anthropic", ModelCatalogService::isAnthropicEndpoint(url) },
                { "geminiNative", ModelCatalogService::isGeminiNativeEndpoint(url) },
                { "openCodeGo", ModelCatalogService::isOpenCodeGoEndpoint(url) },
                { "keyless", ModelCatalogService::isKeylessEndpoint(url) },
                { "requiresApiKey", AiProviderPresets::requiresApiKeyFor(key) } });
        }
        if (command == u"validate-url" && args.size() == 1)
            return printJson(Json { { "error", optionalText(ProviderBrand::validateBaseUrl(args.first())) } });
        if (command == u"validate-key" && args.size() == 2) {
            auto const method = authMethodNamed(args.at(1));
            if (!method)
                return failWith(QStringLiteral("unknown credential kind \"%1\"").arg(args.at(1)));
            auto const bytes = readInput(QString());
            if (!bytes)
                return exitFailed;
            auto const error = ProviderBrand::validateCredential(args.first(), *method, QString::fromUtf8(*bytes));
            return printJson(Json { { "error", optionalText(error) },
                { "label", values::jsonString(ProviderBrand::keyLabelFor(args.first(), *method)) },
                { "hint", values::jsonString(ProviderBrand::credentialHintFor(args.first(), *method)) } });
        }
        return usageOf("keys");
    }

} // namespace

int runKeys(QStringList const& argsIn)
{
    // The dialog needs a widget application of its own.
    if (argsIn.value(0) == u"dialog")
        return runKeysDialog(argsIn.mid(1));

    static int argc = 1;
    static char name[] = "tessarin-probe";
    static char* argv[] = { name, nullptr };
    QCoreApplication app(argc, argv);

    QStringList args = argsIn;
    auto const dataDir = takeOption(args, QStringLiteral("--data-dir"));
    if (!dataDir)
        return failWith(dataDir.error());
    auto const command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == u"catalog" && args.value(0) != u"refresh")
        return runCatalog(args);
    if (command == u"keys" || command == u"catalog") {
        if (!*dataDir)
            return usageOf("keys");
        if (!QDir().mkpath(**dataDir))
            return failWith(QStringLiteral("cannot create %1").arg(**dataDir));
        DataFolder folder(**dataDir);
        if (command == u"keys")
            return runVault(folder, args);
        return runRefresh(folder, args.mid(1));
    }
    if (auto const choice = runModelChoice(command, args, *dataDir))
        return *choice;
    return runVocabulary(command, args);
}

} // namespace tessarin::probe
