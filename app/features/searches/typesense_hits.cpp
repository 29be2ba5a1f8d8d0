#include "app/features/searches/typesense_hits.h"

#include "app/features/searches/highlight.h"
#include "app/shared/regulation_links/regulation_pdf_url.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tessarin::searches {

Q_LOGGING_CATEGORY(lcParseHits, "parseTypesenseHits")

namespace {

    using values::Json;

    Json const& member(Json const& map, char const* key)
    {
        static Json const null;
        if (!map.is_object())
            return null;
        auto it = map.find(key);
        return it == map.end() ? null : *it;
    }

    // The first source unless it is absent (null); an empty first value is kept.
    Json const& either(Json const& first, Json const& second) { return first.is_null() ? second : first; }

    Json asDouble(Json const& value) { return value.is_number() ? Json(value.get<double>()) : Json(nullptr); }

    int truncatedInt(Json const& value, char const* what)
    {
        if (!value.is_number())
            throw std::runtime_error(std::string(what) + " is not a number");
        double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > 2147483647.0)
            throw std::runtime_error(std::string(what) + " is out of range");
        return int(std::trunc(number));
    }

    struct Highlights {
        QString title;
        QString abbr;
    };

    // Which of the marked highlights belongs to the abbreviation and which to the title.
    Highlights walkHighlights(Json const& highlights, QString const& abbr)
    {
        std::optional<QString> title;
        std::optional<QString> abbreviation;
        if (!highlights.is_array())
            return {};
        QString abbrLower = abbr.toLower();
        for (auto const& item : highlights) {
            if (title && abbreviation)
                break;
            if (!item.is_string())
                continue;
            QString raw = values::stringOf(item);
            if (!raw.contains(QStringLiteral("<mark>")))
                continue;
            QString plain = stripMarkTags(raw).trimmed().toLower();
            if (plain.isEmpty())
                continue;
            bool isAbbr = !abbrLower.isEmpty()
                && (plain == abbrLower
                    || (plain.size() <= abbrLower.size() + 2
                        && (plain.contains(abbrLower) || abbrLower.contains(plain))));
            if (isAbbr && !abbreviation)
                abbreviation = raw;
            else if (!isAbbr && !title)
                title = raw;
        }
        return { title.value_or(QString()), abbreviation.value_or(QString()) };
    }

} // namespace

FacetEntry FacetEntry::fromJson(values::Json const& json)
{
    FacetEntry entry;
    entry.value = toStr(member(json, "value"));
    Json const& count = member(json, "count");
    entry.count = count.is_null() ? 0 : truncatedInt(count, "a facet's \"count\"");
    return entry;
}

RegulationFacets::RegulationFacets(std::vector<std::pair<QString, std::vector<FacetEntry>>> fields)
    : m_fields(std::move(fields))
{
}

std::vector<FacetEntry> const& RegulationFacets::operator[](QString const& field) const
{
    static std::vector<FacetEntry> const none;
    for (auto const& [name, entries] : m_fields)
        if (name == field)
            return entries;
    return none;
}

RegulationFacets RegulationFacets::fromTypesense(values::Json const& facetCounts)
{
    if (facetCounts.is_null())
        return {};
    if (!facetCounts.is_object())
        throw std::runtime_error("\"facet_counts\" is not a map");
    std::vector<std::pair<QString, std::vector<FacetEntry>>> fields;
    for (auto const& [name, value] : facetCounts.items()) {
        Json const& counts = member(value, "counts");
        if (!value.is_object() || !counts.is_array())
            continue;
        std::vector<FacetEntry> entries;
        for (auto const& item : counts)
            if (item.is_object())
                entries.push_back(FacetEntry::fromJson(item));
        QString field = QString::fromStdString(name);
        // A repeated key cannot come from a JSON object; keep the first if it ever does.
        if (std::none_of(fields.begin(), fields.end(), [&](auto const& f) { return f.first == field; }))
            fields.emplace_back(field, std::move(entries));
    }
    return RegulationFacets(std::move(fields));
}

QString toStr(values::Json const& value, QString const& fallback)
{
    if (value.is_null())
        return fallback;
    if (value.is_string())
        return values::stringOf(value);
    return QString::fromUtf8(values::dumpJson(value));
}

bool toBool(values::Json const& value, bool fallback)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string()) {
        QString text = values::stringOf(value).trimmed().toLower();
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
    }
    return fallback;
}

std::optional<int> toYear(values::Json const& value)
{
    if (value.is_number()) {
        double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > 2147483647.0)
            return std::nullopt;
        return int(std::trunc(number));
    }
    if (value.is_string()) {
        bool ok = false;
        int year = values::stringOf(value).trimmed().toInt(&ok, 10);
        return ok ? std::optional(year) : std::nullopt;
    }
    return std::nullopt;
}

QString searchLinkPreview(values::Json const& preview, values::Json const& download)
{
    auto candidate = [](Json const& value) -> std::optional<QString> {
        QString url = regulation_links::normalizeRegulationPdfUrl(toStr(value));
        return url.isEmpty() ? std::nullopt : std::optional(url);
    };
    return regulation_links::choosePdfSource(candidate(download), candidate(preview)).primary;
}

std::expected<values::Json, QString> adaptTypesenseHit(values::Json const& hit)
{
    Json const& documentValue = member(hit, "document");
    Json const& regulationValue = member(hit, "regulation");
    Json const& snippetValue = member(hit, "snippet");
    if (!documentValue.is_null() && !documentValue.is_object())
        return std::unexpected(QStringLiteral("\"document\" is not a map"));
    if (!regulationValue.is_null() && !regulationValue.is_object())
        return std::unexpected(QStringLiteral("\"regulation\" is not a map"));
    if (!snippetValue.is_null() && !snippetValue.is_string())
        return std::unexpected(QStringLiteral("\"snippet\" is not a String"));
    Json const& doc = documentValue;
    Json const& reg = regulationValue;
    QString snippet = values::stringOf(snippetValue);

    QString title = toStr(either(member(doc, "title"), member(reg, "title")));
    QString abbr = toStr(either(member(doc, "abbr"), member(reg, "abbr")));
    Highlights marked = walkHighlights(member(hit, "highlights"), abbr);
    QString titleOnly = toStr(either(member(reg, "title_only"), member(doc, "title_only")));
    if (titleOnly.isEmpty() && !title.isEmpty())
        titleOnly = shortTitleAfterAbbreviation(title, abbr);
    Json const& number = member(doc, "number");

    using values::jsonString;
    Json out = Json::object();
    out["id"] = jsonString(toStr(either(member(reg, "id"), member(doc, "id"))));
    out["owner"] = "";
    out["score"] = asDouble(member(hit, "score"));
    out["vector_distance"] = asDouble(either(member(hit, "vector_distance"), member(doc, "vector_distance")));
    out["match_kind"] = jsonString(toStr(either(member(hit, "match_kind"), member(hit, "matchKind"))));
    out["title"] = jsonString(title);
    out["title_highlight"] = jsonString(marked.title.isEmpty() ? title : marked.title);
    out["title_only"] = jsonString(titleOnly);
    out["title_only_highlight"]
        = jsonString(toStr(either(member(reg, "title_only_highlight"), member(doc, "title_only_highlight"))));
    out["abbr_highlight"] = jsonString(marked.abbr);
    out["description"] = jsonString(stripMarkTags(snippet));
    out["description_highlight"] = jsonString(snippet);
    out["is_valid"] = toBool(member(doc, "is_valid"), true);
    out["is_changed"] = toBool(member(doc, "is_changed"), false);
    out["link_preview"] = jsonString(searchLinkPreview(member(doc, "link_preview"), member(doc, "link_download")));
    auto year = toYear(member(doc, "year"));
    out["year"] = year ? Json(*year) : Json(nullptr);
    out["number"] = number.is_null() ? Json(nullptr) : jsonString(toStr(number));
    out["abbr"] = jsonString(abbr);
    out["reg_type"] = jsonString(toStr(either(member(doc, "reg_type"), member(reg, "reg_type"))));
    out["entity"] = jsonString(toStr(either(member(doc, "entity"), member(reg, "entity"))));
    out["theme"] = jsonString(toStr(member(doc, "theme")));
    out["is_national_regulation"] = toBool(member(doc, "is_national_regulation"), false);
    out["is_featured"] = toBool(member(doc, "is_featured"), false);
    out["regulation_base_type"] = jsonString(toStr(member(doc, "regulation_base_type")));
    return out;
}

std::vector<SearchRegulations> parseTypesenseHits(values::Json const& hits)
{
    std::vector<SearchRegulations> records;
    if (!hits.is_array())
        return records;
    QSet<QString> seen;
    for (auto const& hit : hits) {
        if (!hit.is_object())
            continue;
        auto adapted = adaptTypesenseHit(hit);
        auto record = adapted ? SearchRegulations::fromJson(*adapted)
                              : std::expected<SearchRegulations, QString>(std::unexpect, adapted.error());
        if (!record) {
            qCWarning(lcParseHits).noquote() << "skipping malformed hit: " + record.error();
            continue;
        }
        if (!record->id.isEmpty()) {
            if (seen.contains(record->id))
                continue;
            seen.insert(record->id);
        }
        records.push_back(std::move(*record));
    }
    return records;
}

} // namespace tessarin::searches
