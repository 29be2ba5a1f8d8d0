#include "app/packages/agent_harness/web/site_handlers.h"

#include "app/platform/values/json.h"

#include <QRegularExpression>
#include <cmath>

namespace tessarin::agent_harness {

namespace {

    // The latest version's member that holds the package manifest, and the registry's name
    // for its quality score.
    char const manifestMember[] = "pubspec";
    char const pointsLabel[] = "Pub Points";

    QString textOf(Json const& value) { return QString::fromStdString(value.get<std::string>()); }

    // A member as text when it is a text.
    std::optional<QString> textMember(Json const& object, char const* key)
    {
        auto const it = object.find(key);
        if (it == object.end() || !it->is_string())
            return std::nullopt;
        return textOf(*it);
    }

    // An answer's body as a JSON object, for a 2xx answer only.
    std::optional<Json> jsonObjectOf(FetchOutcome const& outcome)
    {
        if (!outcome || outcome->statusCode < 200 || outcome->statusCode > 299)
            return std::nullopt;
        auto parsed = values::parseJson(outcome->body.toUtf8());
        if (!parsed || !parsed->is_object())
            return std::nullopt;
        return std::move(*parsed);
    }

    // Texts as they are; everything else in its JSON form.
    QString valueText(Json const& value)
    {
        return value.is_string() ? textOf(value) : QString::fromStdString(value.dump());
    }

    QString renderSummary(
        Json const& package, Json const& latest, Json const& manifest, std::optional<Json> const& score)
    {
        QString out;
        if (auto const description = textMember(manifest, "description");
            description && !description->trimmed().isEmpty())
            out += description->trimmed() + QStringLiteral("\n\n");
        out += QStringLiteral("**Latest:** ") + valueText(latest.value("version", Json()));
        if (auto const publisher = textMember(package, "publisherId"); publisher && !publisher->isEmpty())
            out += QStringLiteral(" \u00b7 **Publisher:** ") + *publisher;
        out += u'\n';
        QStringList items;
        if (score) {
            auto const integer = [&](char const* key) -> std::optional<qint64> {
                auto const it = score->find(key);
                if (it == score->end() || !it->is_number_integer())
                    return std::nullopt;
                return it->get<qint64>();
            };
            if (auto const likes = integer("likeCount"))
                items << QStringLiteral("**Likes:** ") + formatCount(*likes);
            if (auto const points = integer("grantedPoints")) {
                auto const max = score->find("maxPoints");
                QString const maxText = max == score->end() ? QStringLiteral("?") : valueText(*max);
                items << QStringLiteral("**") + QLatin1String(pointsLabel) + QStringLiteral(":** ")
                        + QString::number(*points) + u'/' + maxText;
            }
            if (auto const it = score->find("popularityScore"); it != score->end() && it->is_number())
                items << QStringLiteral("**Popularity:** ")
                        + QString::number(qint64(std::round(it->get<double>() * 100))) + u'%';
            if (auto const downloads = integer("downloadCount30Days"))
                items << QStringLiteral("**Downloads (30d):** ") + formatCount(*downloads);
        }
        if (!items.isEmpty())
            out += items.join(QStringLiteral(" \u00b7 ")) + u'\n';
        return out + u'\n';
    }

    QString renderMetadata(Json const& manifest)
    {
        QString out;
        for (auto const& [label, key] : { std::pair { "Homepage", "homepage" },
                 std::pair { "Repository", "repository" }, std::pair { "Documentation", "documentation" } }) {
            if (auto const value = textMember(manifest, key); value && !value->isEmpty())
                out += QStringLiteral("**") + QLatin1String(label) + QStringLiteral(":** ") + *value + u'\n';
        }
        if (auto const it = manifest.find("environment"); it != manifest.end() && it->is_object() && !it->empty()) {
            QStringList pairs;
            for (auto const& [key, value] : it->items())
                if (!value.is_null())
                    pairs << QString::fromStdString(key) + QStringLiteral(": ") + valueText(value);
            if (!pairs.isEmpty())
                out += QStringLiteral("**SDK:** ") + pairs.join(QStringLiteral(", ")) + u'\n';
        }
        return out + u'\n';
    }

    QString renderDependencies(Json const& manifest)
    {
        auto const it = manifest.find("dependencies");
        if (it == manifest.end() || !it->is_object() || it->empty())
            return {};
        constexpr qsizetype shown = 20;
        QString out = QStringLiteral("## Dependencies (%1)\n\n").arg(it->size());
        qsizetype index = 0;
        for (auto const& [name, value] : it->items()) {
            if (index++ == shown)
                break;
            out += QStringLiteral("- ") + QString::fromStdString(name);
            if (value.is_string())
                out += QStringLiteral(": ") + textOf(value);
            else if (value.is_object())
                out += QStringLiteral(": complex");
            out += u'\n';
        }
        if (qsizetype(it->size()) > shown)
            out += QStringLiteral("\n[\u2026%1 dependencies elided\u2026]\n").arg(qsizetype(it->size()) - shown);
        return out + u'\n';
    }

    QString renderVersions(Json const& package)
    {
        auto const it = package.find("versions");
        if (it == package.end() || !it->is_array() || it->empty())
            return {};
        static QRegularExpression const datePrefix(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
        QString out = QStringLiteral("## Recent versions\n\n");
        std::size_t const count = it->size();
        for (std::size_t i = 0; i < std::min<std::size_t>(5, count); ++i) {
            Json const& entry = (*it)[count - 1 - i];
            if (!entry.is_object())
                continue;
            out += QStringLiteral("- ") + valueText(entry.value("version", Json()));
            if (auto const published = textMember(entry, "published")) {
                auto const date = datePrefix.match(*published);
                if (date.hasMatch())
                    out += QStringLiteral(" (") + date.captured(0) + u')';
            }
            out += u'\n';
        }
        return out;
    }

} // namespace

QString formatCount(qint64 value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return value < 0 ? u'-' + digits : digits;
}

QString renderPackagePage(Json const& package, std::optional<Json> const& score)
{
    Json const& latest = package.at("latest");
    auto const manifestIt = latest.find(manifestMember);
    Json const manifest = manifestIt != latest.end() && manifestIt->is_object() ? *manifestIt : Json::object();
    QString const name = textMember(package, "name").value_or(textMember(manifest, "name").value_or("package"));
    QString out = QStringLiteral("# ") + name + QStringLiteral("\n\n");
    out += renderSummary(package, latest, manifest, score);
    out += renderMetadata(manifest);
    out += renderDependencies(manifest);
    out += renderVersions(package);
    return out.trimmed();
}

PackageRegistryHandler::PackageRegistryHandler(QUrl base)
    : m_base(std::move(base))
{
}

QCoro::Task<std::optional<WebFetchResult>> PackageRegistryHandler::tryFetch(
    QUrl url, WebFetchContext const& context) const
{
    QString const host = url.host().toLower();
    QString const registry = m_base.host().toLower();
    if (host != registry && host != QStringLiteral("www.") + registry)
        co_return std::nullopt;
    if (m_base.port() != -1 && url.port() != m_base.port())
        co_return std::nullopt;
    static QRegularExpression const packagePath(QStringLiteral("^/packages/([^/]+)"));
    auto const match = packagePath.match(url.path(QUrl::FullyEncoded));
    if (!match.hasMatch())
        co_return std::nullopt;
    QString const name = QUrl::fromPercentEncoding(match.captured(1).toUtf8());

    QUrl api = m_base;
    api.setPath(QStringLiteral("/api/packages/") + name);
    FetchOutcome const answer = co_await context.fetch(api);
    auto const package = jsonObjectOf(answer);
    if (!package)
        co_return std::nullopt;
    if (auto const latest = package->find("latest"); latest == package->end() || !latest->is_object())
        co_return std::nullopt;

    QUrl metrics = m_base;
    metrics.setPath(QStringLiteral("/api/packages/") + name + QStringLiteral("/metrics"));
    FetchOutcome const metricsAnswer = co_await context.fetch(metrics);
    std::optional<Json> score;
    if (auto const object = jsonObjectOf(metricsAnswer)) {
        if (auto const it = object->find("score"); it != object->end() && it->is_object())
            score = *it;
    }
    co_return WebFetchResult { renderPackagePage(*package, score), id() };
}

std::vector<std::shared_ptr<WebSiteHandler const>> defaultWebSiteHandlers(QUrl registryBase)
{
    return { std::make_shared<PackageRegistryHandler const>(std::move(registryBase)) };
}

} // namespace tessarin::agent_harness
