// The regulation search families of tessarin-probe:
//
//   search [common options] [--query Q] [--mode fullText|hybrid|semantic]
//          [--sort relevance|newest|oldest|mostViewed] [--offset N] [--filters FILE.json]
//                                 one search; prints found, the hit ids and the facet counts
//   search [common options] --script FILE
//                                 one search per JSON line ({"query", "mode", "sort", "offset",
//                                 "filters"}), {"advance": SECONDS} lines move the cache's clock;
//                                 each search prints its line with "cached" added
//   hits FILE                     the records of a saved answer's hits, one JSON line each;
//                                 skipped hits are logged on standard error
//   filter [--valid yes|no] [--changed yes|no] [--national yes|no] [--featured yes|no]
//          [--reg-type V]... [--entity V]... [--theme V]... [--year-from Y] [--year-to Y]
//   highlight TEXT QUERY          the text with the query's words marked
//   short-title HIT.json          the short title a row shows for a raw hit
//
// Filter files hold {"validity", "changed", "national", "featured": "any|yes|no",
// "regTypes", "entities", "themes": [texts], "yearFrom", "yearTo": numbers}.

#include "app_environment.h"
#include "family.h"
#include "records_session.h"

#include "app/features/searches/highlight.h"
#include "app/features/searches/search_client.h"
#include "app/features/searches/typesense_hits.h"
#include "app/platform/config/outside_addresses.h"
#include "app/platform/errors/errors.h"
#include "app/shared/api/api_client.h"
#include "app/shared/records/records_providers.h"

#include <QCoro/QCoroTask>

namespace tessarin::probe {

namespace {

    using searches::AppSearchMode;
    using searches::RegulationSort;
    using searches::SearchFilters;
    using searches::TriStateBool;
    using values::Json;

    constexpr qsizetype maxProbeJson = 8 * 1024 * 1024;

    template <typename E>
    std::optional<E> named(QString const& text, std::initializer_list<std::pair<char const*, E>> names)
    {
        for (auto const& [name, value] : names)
            if (text == QLatin1String(name))
                return value;
        return std::nullopt;
    }

    std::optional<AppSearchMode> modeNamed(QString const& text)
    {
        return named<AppSearchMode>(text,
            { { "fullText", AppSearchMode::fullText }, { "hybrid", AppSearchMode::hybrid },
                { "semantic", AppSearchMode::semantic } });
    }

    std::optional<RegulationSort> sortNamed(QString const& text)
    {
        return named<RegulationSort>(text,
            { { "relevance", RegulationSort::relevance }, { "newest", RegulationSort::newest },
                { "oldest", RegulationSort::oldest }, { "mostViewed", RegulationSort::mostViewed } });
    }

    std::optional<TriStateBool> flagNamed(QString const& text)
    {
        return named<TriStateBool>(
            text, { { "any", TriStateBool::any }, { "yes", TriStateBool::yes }, { "no", TriStateBool::no } });
    }

    std::optional<Json> readJson(QString const& path)
    {
        auto bytes = readInput(path);
        if (!bytes)
            return std::nullopt;
        auto parsed = values::parseJson(*bytes, { .maxBytes = maxProbeJson, .maxDepth = 64 });
        if (!parsed) {
            failWith(QStringLiteral("%1 is not JSON: %2").arg(path, parsed.error()));
            return std::nullopt;
        }
        return std::move(*parsed);
    }

    std::expected<SearchFilters, QString> filtersFromJson(Json const& json)
    {
        if (!json.is_object())
            return std::unexpected(QStringLiteral("the filters are not a map"));
        SearchFilters filters;
        for (auto [key, flag] :
            { std::pair { "validity", &filters.validity }, std::pair { "changed", &filters.changed },
                std::pair { "national", &filters.national }, std::pair { "featured", &filters.featured } }) {
            if (!json.contains(key))
                continue;
            auto value = flagNamed(values::stringOf(json[key]));
            if (!value)
                return std::unexpected(QStringLiteral("%1 takes any, yes or no").arg(QLatin1String(key)));
            *flag = *value;
        }
        for (auto [key, list] : { std::pair { "regTypes", &filters.regTypes },
                 std::pair { "entities", &filters.entities }, std::pair { "themes", &filters.themes } }) {
            if (!json.contains(key))
                continue;
            if (!json[key].is_array())
                return std::unexpected(QStringLiteral("%1 is not a list").arg(QLatin1String(key)));
            for (auto const& item : json[key])
                list->append(values::stringOf(item));
        }
        for (auto [key, year] :
            { std::pair { "yearFrom", &filters.yearFrom }, std::pair { "yearTo", &filters.yearTo } })
            if (json.contains(key) && json[key].is_number_integer())
                *year = json[key].get<int>();
        return filters;
    }

    std::expected<searches::SearchRegulationsKey, QString> keyFromJson(Json const& json)
    {
        searches::SearchRegulationsKey key;
        key.query = values::stringOf(json.value("query", Json("")));
        if (json.contains("mode")) {
            auto mode = modeNamed(values::stringOf(json["mode"]));
            if (!mode)
                return std::unexpected(QStringLiteral("mode takes fullText, hybrid or semantic"));
            key.mode = *mode;
        }
        if (json.contains("sort")) {
            auto sort = sortNamed(values::stringOf(json["sort"]));
            if (!sort)
                return std::unexpected(QStringLiteral("sort takes relevance, newest, oldest or mostViewed"));
            key.sort = *sort;
        }
        if (json.contains("offset") && json["offset"].is_number_integer())
            key.offset = json["offset"].get<int>();
        if (json.contains("filters")) {
            auto filters = filtersFromJson(json["filters"]);
            if (!filters)
                return std::unexpected(filters.error());
            key.filters = *filters;
        }
        return key;
    }

    Json resultJson(searches::SearchResult const& result)
    {
        Json out = Json::object();
        out["found"] = result.found;
        out["limit"] = result.limit;
        out["offset"] = result.offset;
        Json ids = Json::array();
        for (auto const& hit : result.hits)
            ids.push_back(values::jsonString(hit.id));
        out["ids"] = std::move(ids);
        Json facets = Json::object();
        for (auto const& [field, entries] : result.facetCounts.fields()) {
            Json list = Json::array();
            for (auto const& entry : entries)
                list.push_back({ { "value", values::jsonString(entry.value) }, { "count", entry.count } });
            facets[field.toStdString()] = std::move(list);
        }
        out["facets"] = std::move(facets);
        return out;
    }

    std::unique_ptr<api::ApiClient> restClient()
    {
        api::ApiClientOptions options;
        options.baseUrl = config::outsideAddresses().restApiUrl;
        options.limits = { std::chrono::seconds(10), std::chrono::seconds(30) };
        options.token = [] { return records::readPersistedPbToken(); };
        return std::make_unique<api::ApiClient>(std::move(options));
    }

    QCoro::Task<int> runSearches(std::vector<Json> lines)
    {
        // The token comes from the records session, restored first as at the App's start.
        RecordsSession session;
        co_await session.client();
        auto client = restClient();
        auto clock = std::make_shared<std::chrono::microseconds>(0);
        searches::PostCache cache([clock] { return *clock; });
        for (auto const& line : lines) {
            if (line.contains("advance")) {
                *clock += std::chrono::seconds(line["advance"].get<qint64>());
                continue;
            }
            auto key = keyFromJson(line);
            if (!key)
                co_return failWith(key.error());
            bool const cached = cache.lookup(searches::postCacheKey(*key)).has_value();
            Json out = resultJson(co_await searches::searchRegulations(*client, cache, *key));
            if (lines.size() > 1 || line.contains("script"))
                out["cached"] = cached;
            printLine(QString::fromUtf8(values::dumpJson(out)));
        }
        co_return 0;
    }

    int searchCommand(QStringList args)
    {
        auto script = takeOption(args, QStringLiteral("--script"));
        if (!script)
            return failWith(script.error()), exitUsage;
        std::vector<Json> lines;
        if (*script) {
            auto bytes = readInput(**script);
            if (!bytes)
                return exitFailed;
            for (auto const& raw : bytes->split('\n')) {
                if (raw.trimmed().isEmpty())
                    continue;
                auto parsed = values::parseJson(raw, { .maxBytes = maxProbeJson, .maxDepth = 64 });
                if (!parsed || !parsed->is_object()
                    || (parsed->contains("advance") && !(*parsed)["advance"].is_number_integer()))
                    return failWith(
                        QStringLiteral("a script line is not a search or an advance: %1").arg(QString::fromUtf8(raw)));
                lines.push_back(std::move(*parsed));
            }
            // Script runs always say whether each answer came from the cache.
            if (lines.size() == 1)
                lines.front()["script"] = true;
        } else {
            Json line = Json::object();
            for (char const* name : { "query", "mode", "sort", "offset", "filters" }) {
                auto value = takeOption(args, QStringLiteral("--") + QLatin1String(name));
                if (!value)
                    return failWith(value.error()), exitUsage;
                if (!*value)
                    continue;
                if (QLatin1String(name) == u"offset") {
                    bool ok = false;
                    int offset = (*value)->toInt(&ok);
                    if (!ok || offset < 0)
                        return usageOf("search");
                    line["offset"] = offset;
                } else if (QLatin1String(name) == u"filters") {
                    auto filters = readJson(**value);
                    if (!filters)
                        return exitFailed;
                    line["filters"] = std::move(*filters);
                } else {
                    line[name] = values::jsonString(**value);
                }
            }
            if (!args.isEmpty())
                return usageOf("search");
            lines.push_back(std::move(line));
        }
        auto wrapped = [](std::vector<Json> inner) -> QCoro::Task<int> {
            try {
                co_return co_await runSearches(std::move(inner));
            } catch (errors::HttpClientError const& error) {
                co_return failWith(QStringLiteral("HTTP %1: %2")
                                       .arg(error.status() ? QString::number(*error.status()) : QStringLiteral("-"),
                                           error.displayText()));
            } catch (errors::AppError const& error) {
                co_return failWith(error.displayText());
            }
        };
        return QCoro::waitFor(wrapped(std::move(lines)));
    }

} // namespace

int runSearch(QStringList const& args)
{
    QStringList rest = args;
    auto environment = AppEnvironment::take(rest);
    if (!environment)
        return exitUsage;
    environment->start();
    return searchCommand(std::move(rest));
}

int runHits(QStringList const& args)
{
    if (args.size() != 1)
        return usageOf("hits");
    auto answer = readJson(args[0]);
    if (!answer)
        return exitFailed;
    Json const hits = answer->is_object() ? answer->value("hits", Json::array()) : *answer;
    for (auto const& record : searches::parseTypesenseHits(hits))
        printLine(QString::fromUtf8(values::dumpJson(record.toJson())));
    return 0;
}

int runFilter(QStringList const& args)
{
    QStringList rest = args;
    SearchFilters filters;
    std::pair<char const*, TriStateBool*> const flags[] = { { "--valid", &filters.validity },
        { "--changed", &filters.changed }, { "--national", &filters.national }, { "--featured", &filters.featured } };
    std::pair<char const*, QStringList*> const lists[]
        = { { "--reg-type", &filters.regTypes }, { "--entity", &filters.entities }, { "--theme", &filters.themes } };
    std::pair<char const*, std::optional<int>*> const years[]
        = { { "--year-from", &filters.yearFrom }, { "--year-to", &filters.yearTo } };
    while (!rest.isEmpty()) {
        QString const name = rest.takeFirst();
        if (rest.isEmpty())
            return usageOf("filter");
        QString const value = rest.takeFirst();
        bool known = false;
        for (auto [option, flag] : flags)
            if (name == QLatin1String(option)) {
                auto parsed = flagNamed(value);
                if (!parsed || *parsed == TriStateBool::any)
                    return usageOf("filter");
                *flag = *parsed;
                known = true;
            }
        for (auto [option, list] : lists)
            if (name == QLatin1String(option)) {
                list->append(value);
                known = true;
            }
        for (auto [option, year] : years)
            if (name == QLatin1String(option)) {
                bool ok = false;
                *year = value.toInt(&ok);
                if (!ok)
                    return usageOf("filter");
                known = true;
            }
        if (!known)
            return usageOf("filter");
    }
    printLine(filters.toFilterBy());
    return 0;
}

int runHighlight(QStringList const& args)
{
    if (args.size() != 2)
        return usageOf("highlight");
    printLine(searches::highlightMatches(args[0], args[1]));
    return 0;
}

int runShortTitle(QStringList const& args)
{
    if (args.size() != 1)
        return usageOf("short-title");
    auto hit = readJson(args[0]);
    if (!hit)
        return exitFailed;
    if (!hit->is_object())
        return failWith(QStringLiteral("the hit is not a map"));
    auto adapted = searches::adaptTypesenseHit(*hit);
    if (!adapted)
        return failWith(adapted.error());
    auto record = searches::SearchRegulations::fromJson(*adapted);
    if (!record)
        return failWith(record.error());
    QString const titleOnly = record->titleOnly.trimmed();
    printLine(titleOnly.isEmpty() ? searches::titleOnlyFallback(*record) : titleOnly);
    return 0;
}

} // namespace tessarin::probe
