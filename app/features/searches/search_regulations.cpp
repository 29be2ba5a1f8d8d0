#include "app/features/searches/search_regulations.h"

#include <QStringList>

#include <cmath>

namespace tessarin::searches {

namespace {

    using values::Json;

    enum class Presence { Required, Optional };

    // Reads one key of a hit map; every reader reports the key and the expected type so a
    // skipped hit's log line says what was wrong.
    class Reader {
    public:
        explicit Reader(Json const& map)
            : m_map(map)
        {
        }

        QString const& error() const { return m_error; }

        QString text(char const* key, Presence presence = Presence::Optional)
        {
            Json const* value = find(key);
            if (!value)
                return missing(key, presence, "String"), QString();
            if (!value->is_string())
                return wrongType(key, "String"), QString();
            return values::stringOf(*value);
        }

        std::optional<QString> optionalText(char const* key)
        {
            Json const* value = find(key);
            if (!value)
                return std::nullopt;
            if (!value->is_string())
                return wrongType(key, "String?"), std::nullopt;
            return values::stringOf(*value);
        }

        bool flag(char const* key, Presence presence, bool fallback = false)
        {
            Json const* value = find(key);
            if (!value)
                return missing(key, presence, "bool"), fallback;
            if (!value->is_boolean())
                return wrongType(key, "bool"), fallback;
            return value->get<bool>();
        }

        std::optional<double> number(char const* key)
        {
            Json const* value = find(key);
            if (!value)
                return std::nullopt;
            if (!value->is_number())
                return wrongType(key, "num?"), std::nullopt;
            return value->get<double>();
        }

        std::optional<int> whole(char const* key)
        {
            auto value = number(key);
            if (!value)
                return std::nullopt;
            if (!std::isfinite(*value) || std::abs(*value) > 2147483647.0)
                return wrongType(key, "int?"), std::nullopt;
            return int(std::trunc(*value));
        }

        QString id()
        {
            Json const* value = find("id");
            if (!value)
                return {};
            if (value->is_number_integer())
                return value->is_number_unsigned() ? QString::number(value->get<std::uint64_t>())
                                                   : QString::number(value->get<std::int64_t>());
            if (!value->is_string())
                return wrongType("id", "String"), QString();
            return values::stringOf(*value);
        }

    private:
        Json const* find(char const* key) const
        {
            auto it = m_map.find(key);
            return it == m_map.end() || it->is_null() ? nullptr : &*it;
        }
        void missing(char const* key, Presence presence, char const* type)
        {
            if (presence == Presence::Required && m_error.isEmpty())
                m_error = QStringLiteral("type 'Null' is not a subtype of type '%1' in \"%2\"")
                              .arg(QLatin1String(type), QLatin1String(key));
        }
        void wrongType(char const* key, char const* type)
        {
            if (m_error.isEmpty())
                m_error = QStringLiteral("value of \"%1\" is not of type '%2'")
                              .arg(QLatin1String(key), QLatin1String(type));
        }

        Json const& m_map;
        QString m_error;
    };

    Json optionalJson(std::optional<QString> const& value)
    {
        return value ? values::jsonString(*value) : Json(nullptr);
    }
    template <typename T> Json optionalJson(std::optional<T> const& value)
    {
        return value ? Json(*value) : Json(nullptr);
    }

    QString quoted(std::optional<QString> const& value) { return value ? *value : QStringLiteral("null"); }
    QString quoted(std::optional<int> const& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
    QString quoted(std::optional<double> const& value)
    {
        return value ? QString::number(*value) : QStringLiteral("null");
    }
    QString quoted(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    QString quoted(QString const& value) { return value; }

} // namespace

std::expected<SearchRegulations, QString> SearchRegulations::fromJson(values::Json const& json)
{
    if (!json.is_object())
        return std::unexpected(QStringLiteral("a search hit is not a map"));
    Reader r(json);
    SearchRegulations s;
    s.id = r.id();
    s.owner = r.text("owner", Presence::Required);
    s.title = r.text("title", Presence::Required);
    s.titleHighlight = r.text("title_highlight", Presence::Required);
    s.titleOnly = r.text("title_only");
    s.titleOnlyHighlight = r.text("title_only_highlight");
    s.description = r.text("description", Presence::Required);
    s.descriptionHighlight = r.text("description_highlight", Presence::Required);
    s.isValid = r.flag("is_valid", Presence::Required);
    s.isChanged = r.flag("is_changed", Presence::Required);
    s.linkPreview = r.optionalText("link_preview");
    s.year = r.whole("year");
    s.number = r.optionalText("number");
    s.abbr = r.text("abbr");
    s.abbrHighlight = r.text("abbr_highlight");
    s.regType = r.text("reg_type");
    s.entity = r.text("entity");
    s.stateSource = r.text("state_source");
    s.theme = r.text("theme");
    s.place = r.text("place");
    s.isNational = r.flag("is_national_regulation", Presence::Optional);
    s.isFeatured = r.flag("is_featured", Presence::Optional);
    s.regulationBaseType = r.text("regulation_base_type");
    s.validDate = r.text("valid_date");
    s.promulgateDate = r.text("promulgate_date");
    s.enactDate = r.text("enact_date");
    s.score = r.number("score");
    s.vectorDistance = r.number("vector_distance");
    s.matchKind = r.text("match_kind");
    if (!r.error().isEmpty())
        return std::unexpected(r.error());
    return s;
}

values::Json SearchRegulations::toJson() const
{
    using values::jsonString;
    Json out = Json::object();
    out["id"] = jsonString(id);
    out["owner"] = jsonString(owner);
    out["title"] = jsonString(title);
    out["title_highlight"] = jsonString(titleHighlight);
    out["title_only"] = jsonString(titleOnly);
    out["title_only_highlight"] = jsonString(titleOnlyHighlight);
    out["description"] = jsonString(description);
    out["description_highlight"] = jsonString(descriptionHighlight);
    out["is_valid"] = isValid;
    out["is_changed"] = isChanged;
    out["link_preview"] = optionalJson(linkPreview);
    out["year"] = optionalJson(year);
    out["number"] = optionalJson(number);
    out["abbr"] = jsonString(abbr);
    out["abbr_highlight"] = jsonString(abbrHighlight);
    out["reg_type"] = jsonString(regType);
    out["entity"] = jsonString(entity);
    out["state_source"] = jsonString(stateSource);
    out["theme"] = jsonString(theme);
    out["place"] = jsonString(place);
    out["is_national_regulation"] = isNational;
    out["is_featured"] = isFeatured;
    out["regulation_base_type"] = jsonString(regulationBaseType);
    out["valid_date"] = jsonString(validDate);
    out["promulgate_date"] = jsonString(promulgateDate);
    out["enact_date"] = jsonString(enactDate);
    out["score"] = optionalJson(score);
    out["vector_distance"] = optionalJson(vectorDistance);
    out["match_kind"] = jsonString(matchKind);
    return out;
}

QString SearchRegulations::toString() const
{
    QStringList pairs;
    auto add = [&pairs](char const* name, auto const& value) {
        pairs.append(QLatin1String(name) + QStringLiteral(": ") + quoted(value));
    };
    add("id", id);
    add("owner", owner);
    add("title", title);
    add("titleHighlight", titleHighlight);
    add("titleOnly", titleOnly);
    add("titleOnlyHighlight", titleOnlyHighlight);
    add("description", description);
    add("descriptionHighlight", descriptionHighlight);
    add("isValid", isValid);
    add("isChanged", isChanged);
    add("linkPreview", linkPreview);
    add("year", year);
    add("number", number);
    add("abbr", abbr);
    add("abbrHighlight", abbrHighlight);
    add("regType", regType);
    add("entity", entity);
    add("stateSource", stateSource);
    add("theme", theme);
    add("place", place);
    add("isNational", isNational);
    add("isFeatured", isFeatured);
    add("regulationBaseType", regulationBaseType);
    add("validDate", validDate);
    add("promulgateDate", promulgateDate);
    add("enactDate", enactDate);
    add("score", score);
    add("vectorDistance", vectorDistance);
    add("matchKind", matchKind);
    return QStringLiteral("SearchRegulations(") + pairs.join(QStringLiteral(", ")) + u')';
}

} // namespace tessarin::searches
