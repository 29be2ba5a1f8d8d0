#include "app/shared/ui_state/local_history.h"

#include "app/platform/errors/errors.h"
#include "app/platform/errors/try.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"
#include "app/shared/models/date_text.h"

#include <QLoggingCategory>

namespace tessarin::ui_state {

namespace {

    Q_LOGGING_CATEGORY(lcLocalStorage, "tessarin.local_storage_service")

    // Stored items are small; anything larger is not one this application wrote.
    constexpr values::JsonLimits kItemLimits { 1024 * 1024, 16 };

    std::expected<QString, QString> textAt(values::Json const& object, char const* key)
    {
        auto const it = object.find(key);
        if (it == object.end())
            return std::unexpected(QStringLiteral("missing key \"%1\"").arg(QLatin1String(key)));
        if (!it->is_string())
            return std::unexpected(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
        return values::stringOf(*it);
    }

    std::expected<values::DateTime, QString> timestampAt(values::Json const& object)
    {
        QString const text = TRY(textAt(object, "timestamp"));
        auto date = models::readDateTimeStrict(text);
        if (!date)
            return std::unexpected(date.error().message());
        return *date;
    }

    std::expected<values::Json, QString> objectOf(QString const& text)
    {
        auto value = values::parseJson(text.toUtf8(), kItemLimits);
        if (!value)
            return std::unexpected(value.error());
        if (!value->is_object())
            return std::unexpected(QStringLiteral("an item is not a JSON object"));
        return std::move(*value);
    }

    template <typename Item> QList<Item> readItems(QStringList const& texts)
    {
        QList<Item> items;
        for (QString const& text : texts) {
            auto object = objectOf(text);
            auto item = object ? Item::fromJson(*object) : std::unexpected(object.error());
            if (item)
                items.push_back(std::move(*item));
            else
                qCDebug(lcLocalStorage).noquote() << "Failed to load data from local storage: " + item.error();
        }
        return items;
    }

    QString compact(values::Json const& object) { return QString::fromUtf8(values::dumpJson(object)); }

} // namespace

values::Json ClickedRegulationItem::toJson() const
{
    values::Json object = values::Json::object();
    object["id"] = values::jsonString(id);
    object["title"] = values::jsonString(title);
    object["description"] = values::jsonString(description);
    object["uri"] = values::jsonString(uri);
    object["timestamp"] = values::jsonString(models::writeDateTime(timestamp));
    return object;
}

std::expected<ClickedRegulationItem, QString> ClickedRegulationItem::fromJson(values::Json const& value)
{
    ClickedRegulationItem item;
    item.id = TRY(textAt(value, "id"));
    item.title = TRY(textAt(value, "title"));
    item.description = TRY(textAt(value, "description"));
    item.uri = TRY(textAt(value, "uri"));
    item.timestamp = TRY(timestampAt(value));
    return item;
}

values::Json SearchHistoryItem::toJson() const
{
    values::Json object = values::Json::object();
    object["query"] = values::jsonString(query);
    object["searchType"] = values::jsonString(searchType);
    object["timestamp"] = values::jsonString(models::writeDateTime(timestamp));
    return object;
}

std::expected<SearchHistoryItem, QString> SearchHistoryItem::fromJson(values::Json const& value)
{
    SearchHistoryItem item;
    item.query = TRY(textAt(value, "query"));
    item.searchType = TRY(textAt(value, "searchType"));
    item.timestamp = TRY(timestampAt(value));
    return item;
}

LocalStorageData readLocalStorageData(QStringList const& searchHistory, QStringList const& clickedRegulations)
{
    return LocalStorageData { readItems<SearchHistoryItem>(searchHistory),
        readItems<ClickedRegulationItem>(clickedRegulations) };
}

QList<ClickedRegulationItem> withClickedRegulation(QList<ClickedRegulationItem> clicked, QString const& id,
    QString const& title, QString const& uri, values::DateTime const& now)
{
    clicked.removeIf([&id](ClickedRegulationItem const& item) { return item.id == id; });
    clicked.prepend(ClickedRegulationItem { id, title, QString(), uri, now });
    if (clicked.size() > kClickedRegulationsLimit)
        clicked.resize(kClickedRegulationsLimit);
    return clicked;
}

LocalStorageService::LocalStorageService() = default;

QCoro::Task<LocalStorageData> LocalStorageService::build() { co_return co_await loadData(); }

QCoro::Task<LocalStorageData> LocalStorageService::loadData()
{
    auto const store = ref().read(prefs::appPreferencesProvider);
    QString const search = QString::fromLatin1(kSearchHistoryKey);
    QString const clicked = QString::fromLatin1(kClickedRegulationsKey);
    co_return readLocalStorageData(
        store->getStringList(search).value_or(QStringList()), store->getStringList(clicked).value_or(QStringList()));
}

QCoro::Task<> LocalStorageService::addClickedRegulation(QString id, QString title, QString uri)
{
    std::weak_ptr<bool> const alive = m_alive;
    if (!mounted())
        co_return;
    std::shared_ptr<prefs::PreferencesStore> store;
    QStringList texts;
    try {
        store = ref().read(prefs::appPreferencesProvider);
        LocalStorageData data;
        if (auto const* current = state().valueOrNull()) {
            data = *current;
        } else {
            data = co_await loadData();
            if (alive.expired() || !mounted())
                co_return;
        }
        data.clickedRegulations
            = withClickedRegulation(std::move(data.clickedRegulations), id, title, uri, values::DateTime::now());
        for (ClickedRegulationItem const& item : data.clickedRegulations)
            texts.push_back(compact(item.toJson()));
        setState(state::AsyncValue<LocalStorageData>::data(std::move(data)));
    } catch (std::exception const& error) {
        qCDebug(lcLocalStorage).noquote() << "Failed to add clicked regulation: " + errors::errorText(error);
        co_return;
    }
    try {
        co_await store->setStringList(QString::fromLatin1(kClickedRegulationsKey), texts);
    } catch (std::exception const& error) {
        qCDebug(lcLocalStorage).noquote() << "Failed to save clicked regulations: " + errors::errorText(error);
    }
}

const state::AsyncNotifierProvider<LocalStorageService> localStorageServiceProvider(
    QStringLiteral("localStorageServiceProvider"), state::Lifetime::KeepAlive);

} // namespace tessarin::ui_state
