#include "app/features/models/chosen_models.h"

#include "app/features/models/catalog_service.h"
#include "app/packages/agent_harness/models_endpoint.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

namespace tessarin::models {

using values::Json;

namespace {

    QString pref(char const* name) { return QString::fromLatin1(name); }

    // The stored object, or none for anything that is not one.
    std::optional<Json> storedObject(std::optional<QString> const& text)
    {
        if (!text || text->isEmpty())
            return std::nullopt;
        auto decoded = values::parseJson(text->toUtf8());
        if (!decoded || !decoded->is_object())
            return std::nullopt;
        return std::move(*decoded);
    }

    QString text(std::string const& utf8) { return QString::fromStdString(utf8); }

    // Writes the whole map; a failure keeps the choice for this run only.
    QCoro::Task<> writeQuietly(std::shared_ptr<prefs::PreferencesStore> preferences, QString key, Json value)
    {
        try {
            co_await preferences->setString(key, QString::fromUtf8(values::dumpJson(value)));
        } catch (...) {
        }
    }

    Json jsonOf(QMap<QString, QString> const& map)
    {
        Json json = Json::object();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            json[it.key().toStdString()] = values::jsonString(it.value());
        return json;
    }

    bool isVendorRouted(QString const& providerKey)
    {
        static QStringList const direct { "openai", "deepseek", "groq", "together", "anthropic", "gemini", "minimax",
            "opencode", "opencode-go", "ollama", "mistral", "xai", "moonshotai", "zai", "cerebras" };
        return direct.contains(providerKey);
    }

} // namespace

QCoro::Task<ChosenModelMap> ChatModel::build()
{
    m_preferences = ref().watch(prefs::appPreferencesProvider);
    co_return readMap(m_preferences->getString(pref(ChatModelPreferenceKeys::models)));
}

ChosenModelMap ChatModel::readMap(std::optional<QString> const& stored)
{
    ChosenModelMap map;
    auto const object = storedObject(stored);
    if (!object)
        return map;
    for (auto const& [key, value] : object->items()) {
        if (!value.is_string())
            continue;
        auto const model = values::stringOf(value).trimmed();
        if (!model.isEmpty())
            map.insert(text(key), model);
    }
    return map;
}

QString ChatModel::selectedFor(ByokKeyEntry const& entry) const
{
    auto const* loaded = state().valueOrNull();
    return resolveSelectedModelId(entry, loaded ? *loaded : ChosenModelMap());
}

QCoro::Task<> ChatModel::setModel(QString entryId, QString modelId)
{
    auto const model = modelId.trimmed();
    if (model.isEmpty())
        co_return;
    // Choices of the other entries stay even when nothing has loaded yet.
    auto const* loaded = state().valueOrNull();
    auto map = loaded ? *loaded : readMap(m_preferences->getString(pref(ChatModelPreferenceKeys::models)));
    map.insert(entryId, model);
    setState(state::AsyncValue<ChosenModelMap>::data(map));
    co_await writeQuietly(m_preferences, pref(ChatModelPreferenceKeys::models), jsonOf(map));
}

QString ChatModel::stripVendorPrefix(QString const& modelId, ByokKeyEntry const& entry)
{
    auto const slash = modelId.indexOf(u'/');
    if (isVendorRouted(entry.providerKey()) && slash > 0 && slash < modelId.size() - 1)
        return modelId.mid(slash + 1);
    return modelId;
}

QString resolveSelectedModelId(ByokKeyEntry const& entry, ChosenModelMap const& map)
{
    auto const stored = map.value(entry.id).trimmed();
    if (!stored.isEmpty())
        return ChatModel::stripVendorPrefix(stored, entry);
    QString model = entry.model.trimmed();
    if (model.isEmpty())
        model = AiProviderPresets::info(AiProviderPresets::forBaseUrl(entry.baseUrl)).defaultModel.trimmed();
    if (model.isEmpty())
        return ModelCatalogService::fallbackModelsFor(entry.providerKey()).value(0);
    return ChatModel::stripVendorPrefix(model, entry);
}

ChosenVariantMap ChatModelVariants::build()
{
    m_preferences = ref().watch(prefs::appPreferencesProvider);
    return readMap(m_preferences->getString(pref(ChatModelPreferenceKeys::variants)));
}

ChosenVariantMap ChatModelVariants::readMap(std::optional<QString> const& stored)
{
    ChosenVariantMap map;
    auto const object = storedObject(stored);
    if (!object)
        return map;
    for (auto const& [key, value] : object->items()) {
        if (text(key).trimmed().isEmpty() || !value.is_string())
            continue;
        auto const variant = values::stringOf(value).trimmed().toLower();
        if (!variant.isEmpty() && variant != u"default")
            map.insert(text(key), variant);
    }
    return map;
}

QCoro::Task<> ChatModelVariants::setVariant(QString entryId, QString modelId, std::optional<QString> variantId)
{
    auto const key = ChatModelInputs::keyFor(entryId, modelId);
    if (key == u"|")
        co_return;
    auto const variant = variantId.value_or(QString()).trimmed().toLower();
    auto map = state();
    if (!variant.isEmpty() && variant != u"default") {
        if (map.value(key) == variant)
            co_return;
        map.insert(key, variant);
    } else if (map.remove(key) == 0) {
        co_return;
    }
    setState(map);
    co_await writeQuietly(m_preferences, pref(ChatModelPreferenceKeys::variants), jsonOf(map));
}

ModelInputMap ChatModelInputs::build()
{
    m_preferences = ref().watch(prefs::appPreferencesProvider);
    return readMap(m_preferences->getString(pref(ChatModelPreferenceKeys::inputs)));
}

ModelInputMap ChatModelInputs::readMap(std::optional<QString> const& stored)
{
    ModelInputMap map;
    auto const object = storedObject(stored);
    if (!object)
        return map;
    for (auto const& [key, value] : object->items()) {
        if (text(key).trimmed().isEmpty() || !value.is_array())
            continue;
        QStringList names;
        for (auto const& element : value) {
            if (!element.is_string())
                continue;
            auto const name = values::stringOf(element).trimmed().toLower();
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        if (!names.isEmpty())
            map.insert(text(key), names);
    }
    return map;
}

QString ChatModelInputs::keyFor(QString const& entryId, QString const& modelId)
{
    return entryId.trimmed() + QLatin1Char('|') + modelId.trimmed();
}

QCoro::Task<> ChatModelInputs::record(QString entryId, QString modelId, std::optional<QStringList> names)
{
    auto const key = keyFor(entryId, modelId);
    if (key == u"|")
        co_return;
    QStringList kept;
    for (auto const& name : names.value_or(QStringList()))
        if (!name.trimmed().isEmpty())
            kept << name.trimmed().toLower();
    auto map = state();
    if (!kept.isEmpty())
        map.insert(key, kept);
    else if (map.remove(key) == 0)
        co_return;
    setState(map);
    Json json = Json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        Json list = Json::array();
        for (auto const& name : it.value())
            list.push_back(values::jsonString(name));
        json[it.key().toStdString()] = list;
    }
    co_await writeQuietly(m_preferences, pref(ChatModelPreferenceKeys::inputs), json);
}

const state::AsyncNotifierProvider<ChatModel> chatModelProvider(QStringLiteral("chatModelProvider"));
const state::NotifierProvider<ChatModelVariants> chatModelVariantsProvider(
    QStringLiteral("chatModelVariantsProvider"), state::Lifetime::KeepAlive);
const state::NotifierProvider<ChatModelInputs> chatModelInputsProvider(
    QStringLiteral("chatModelInputsProvider"), state::Lifetime::KeepAlive);

QStringList resolveModelInput(QString const& modelId, std::optional<QStringList> const& learned)
{
    if (learned && !learned->isEmpty())
        return *learned;
    auto const id = modelId.trimmed().toLower();
    if (id.contains(u"gpt-6") || id.contains(u"claude-fable") || id.contains(u"deepseek-flash"))
        return { QStringLiteral("text"), QStringLiteral("image") };
    return agent_harness::inputModalitiesFor(modelId);
}

bool modelInputSeesImages(QStringList const& modalities) { return modalities.contains(u"image"); }

QString TokenCostSources::name(TokenCostSource source)
{
    switch (source) {
    case TokenCostSource::reported:
        return QStringLiteral("reported");
    case TokenCostSource::estimated:
        return QStringLiteral("estimated");
    case TokenCostSource::none:
        break;
    }
    return QStringLiteral("none");
}

TokenCostSource TokenCostSources::fromWire(Json const& value)
{
    if (value.is_string()) {
        auto const wire = values::stringOf(value);
        for (auto source : { TokenCostSource::reported, TokenCostSource::estimated, TokenCostSource::none })
            if (wire == name(source))
                return source;
    }
    return TokenCostSource::none;
}

} // namespace tessarin::models
