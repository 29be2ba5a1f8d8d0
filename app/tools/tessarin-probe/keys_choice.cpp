// tessarin-probe keys: the model-choice commands.
//
//   keys variants --base-url U --provider P --model M [--support JSON]
//   keys title-variant --base-url U --provider P --model M [--support JSON] [--current ID]
//   keys wire --provider P --base-url U
//   keys --data-dir DIR resolve-model --entry ID [--stored MODEL]
//   keys --data-dir DIR model-input --entry ID --model M
//   keys --data-dir DIR set-model --entry ID --model M
//   keys --data-dir DIR set-variant --entry ID --model M [--variant V]
//
// --support is a reasoning description: {"supported":true,"efforts":["low"],"toggle":false,
// "budgetMin":1024,"budgetMax":null,"mandatory":false}.

#include "keys_family.h"

namespace tessarin::probe {

using values::Json;
using namespace tessarin::models;

namespace {

    Json variantJson(std::optional<ModelVariant> const& variant)
    {
        if (!variant)
            return Json(nullptr);
        return Json { { "id", values::jsonString(variant->id) }, { "label", values::jsonString(variant->label()) },
            { "reasoningEffort", optionalText(variant->reasoningEffort) },
            { "thinking", variant->thinking ? Json(*variant->thinking) : Json(nullptr) },
            { "extraBody", variant->extraBody } };
    }

    std::expected<std::optional<ModelReasoningSupport>, QString> supportFrom(std::optional<QString> const& text)
    {
        if (!text)
            return std::nullopt;
        auto const json = values::parseJson(text->toUtf8());
        if (!json || !json->is_object())
            return std::unexpected(QStringLiteral("--support is not a JSON object"));
        ModelReasoningSupport support;
        support.supported = json->value("supported", false);
        support.toggle = json->value("toggle", false);
        support.mandatory = json->value("mandatory", false);
        if (auto it = json->find("efforts"); it != json->end() && it->is_array())
            for (auto const& effort : *it)
                if (effort.is_string())
                    support.efforts << values::stringOf(effort).trimmed().toLower();
        for (auto [key, field] : { std::pair { "budgetMin", &support.budgetMin }, { "budgetMax", &support.budgetMax } })
            if (auto it = json->find(key); it != json->end() && it->is_number())
                *field = it->get<qint64>();
        return support;
    }

    struct Options {
        QStringList args;
        QHash<QString, QString> values;

        // Takes every named option; false after printing the error when one lacks its value.
        bool take(std::initializer_list<char const*> names)
        {
            for (char const* name : names) {
                auto value = takeOption(args, QString::fromLatin1(name));
                if (!value) {
                    failWith(value.error());
                    return false;
                }
                if (*value)
                    values.insert(QString::fromLatin1(name), **value);
            }
            return true;
        }
        std::optional<QString> get(char const* name) const
        {
            auto it = values.constFind(QString::fromLatin1(name));
            return it == values.cend() ? std::nullopt : std::optional(*it);
        }
        QString value(char const* name) const { return get(name).value_or(QString()); }
    };

    int variants(Options const& options, bool forTitle)
    {
        auto const support = supportFrom(options.get("--support"));
        if (!support)
            return failWith(support.error());
        auto const list = ModelVariants::forModel(
            options.value("--base-url"), options.value("--model"), options.value("--provider"), *support);
        if (forTitle) {
            auto const current = ModelVariants::select(list, options.get("--current"));
            return printJson(variantJson(ModelVariants::minimalForTitle(list, current, *support)));
        }
        Json out = Json::array();
        for (auto const& variant : list)
            out.push_back(variantJson(variant));
        return printJson(out);
    }

    Json storedMap(prefs::PreferencesStore const& preferences, char const* key)
    {
        auto const text = preferences.getString(QString::fromLatin1(key));
        auto json = text ? values::parseJson(text->toUtf8()) : std::unexpected(QString());
        return Json { { key, json ? *json : Json(nullptr) } };
    }

    int withEntry(QString const& dataDir, Options const& options, QString const& command)
    {
        DataFolder folder(dataDir);
        auto const vault = folder.vault();
        auto const* entry = vault.entryById(options.value("--entry"));
        auto& container = folder.container();
        if (command == u"resolve-model") {
            if (!entry)
                return failWith(QStringLiteral("no key \"%1\"").arg(options.value("--entry")));
            ChosenModelMap map;
            if (auto stored = options.get("--stored"))
                map.insert(entry->id, *stored);
            return printJson(Json { { "model", values::jsonString(resolveSelectedModelId(*entry, map)) } });
        }
        if (command == u"model-input") {
            auto const learned
                = container.read(chatModelInputsProvider)
                      .value(ChatModelInputs::keyFor(options.value("--entry"), options.value("--model")));
            auto const inputs = resolveModelInput(options.value("--model"), learned);
            Json list = Json::array();
            for (auto const& name : inputs)
                list.push_back(values::jsonString(name));
            return printJson(Json { { "inputs", list }, { "seesImages", modelInputSeesImages(inputs) } });
        }
        if (command == u"set-model") {
            async::waitForTask(
                container.notifier(chatModelProvider).setModel(options.value("--entry"), options.value("--model")));
            return printJson(storedMap(*folder.preferences(), ChatModelPreferenceKeys::models));
        }
        async::waitForTask(
            container.notifier(chatModelVariantsProvider)
                .setVariant(options.value("--entry"), options.value("--model"), options.get("--variant")));
        return printJson(storedMap(*folder.preferences(), ChatModelPreferenceKeys::variants));
    }

} // namespace

std::optional<int> runModelChoice(QString const& command, QStringList args, std::optional<QString> const& dataDir)
{
    static QStringList const commands { "variants", "title-variant", "wire", "resolve-model", "model-input",
        "set-model", "set-variant" };
    if (!commands.contains(command))
        return std::nullopt;
    Options options { std::move(args), {} };
    if (!options.take(
            { "--base-url", "--provider", "--model", "--support", "--current", "--entry", "--stored", "--variant" }))
        return exitFailed;
    if (!options.args.isEmpty())
        return usageOf("keys");
    if (command == u"variants" || command == u"title-variant")
        return variants(options, command == u"title-variant");
    if (command == u"wire")
        return printJson(Json { { "wire",
            values::jsonString(modelVariantWireName(
                ModelVariants::wireFor(options.value("--provider"), options.value("--base-url")))) } });
    if (!dataDir || !options.get("--entry"))
        return usageOf("keys");
    if (!QDir().mkpath(*dataDir))
        return failWith(QStringLiteral("cannot create %1").arg(*dataDir));
    return withEntry(*dataDir, options, command);
}

} // namespace tessarin::probe
