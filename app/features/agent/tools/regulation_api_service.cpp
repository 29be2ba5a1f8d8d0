#include "app/features/agent/tools/regulation_api_service.h"

#include "app/platform/errors/errors.h"
#include "app/platform/values/text_cut.h"
#include "app/shared/api/api_client.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace tessarin::agent_tools {

using values::Json;

namespace {

    // Answers of the regulation API are small; anything larger is not one of its answers.
    constexpr values::JsonLimits answerLimits { 8 * 1024 * 1024, 64 };

    Json const* member(Json const& object, char const* key)
    {
        if (!object.is_object())
            return nullptr;
        auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    // A text unchanged, any other value its JSON text, an absent value the fallback.
    QString str(Json const* value, QString const& fallback = {})
    {
        if (!value)
            return fallback;
        if (value->is_string())
            return QString::fromStdString(value->get<std::string>());
        return QString::fromUtf8(values::dumpJson(*value));
    }

    QString str(Json const& object, char const* key, QString const& fallback = {})
    {
        return str(member(object, key), fallback);
    }

    Json const& objectOrEmpty(Json const& object, char const* key)
    {
        static Json const empty = Json::object();
        Json const* value = member(object, key);
        return value && value->is_object() ? *value : empty;
    }

    // The title, and "(abbr)" when the abbreviation says something the title does not.
    QString titleWithAbbr(QString const& title, QString const& abbr)
    {
        QStringList parts;
        if (!title.isEmpty())
            parts << title;
        if (!abbr.isEmpty() && abbr != title)
            parts << u'(' + abbr + u')';
        return parts.join(u' ');
    }

    QString flagText(Json const* value)
    {
        if (value && value->is_boolean())
            return value->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        return QStringLiteral("?");
    }

    QString sourceLabel(Json const* value)
    {
        if (!value || !value->is_object())
            return {};
        QString const base = titleWithAbbr(str(*value, "title"), str(*value, "abbr"));
        QString const slug = str(*value, "slug");
        if (base.isEmpty())
            return slug;
        if (!slug.isEmpty())
            return base + QStringLiteral(" [slug: ") + slug + u']';
        return base;
    }

    QString stripMarkTags(QString text)
    {
        static QRegularExpression const markTag(
            QStringLiteral("<\\s*/?\\s*mark\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        return text.remove(markTag);
    }

    QString trimmedOrEmpty(std::optional<QString> const& text) { return text.value_or(QString()).trimmed(); }

} // namespace

RegulationApiService::RegulationApiService(std::shared_ptr<api::ApiClient> client)
    : m_client(std::move(client))
{
}

QString RegulationApiService::httpErrorMessage(std::optional<int> status)
{
    if (status == 401)
        return QStringLiteral("Login required for this regulation lookup. Ask the user to sign in and try again.");
    if (status == 404)
        return QStringLiteral("Not in the Tessarin corpus. Do not retry; use web search and read_pdf(url).");
    if (status == 429)
        return QStringLiteral("Regulation API daily limit reached. Try again tomorrow.");
    if (status && *status >= 400 && *status <= 499)
        return QStringLiteral("Regulation lookup failed (HTTP %1). Try again.").arg(*status);
    return QStringLiteral(
        "Regulation API unreachable right now. Do not retry: answer from the regulation summary in context.");
}

bool RegulationApiService::isPermanentFailure(QString const& message)
{
    return message.contains(u"Login required") || message.contains(u"daily limit")
        || message.contains(u"API unreachable");
}

bool RegulationApiService::isSlugish(QString const& text)
{
    static QRegularExpression const slug(QStringLiteral("^[a-z0-9-]+$"));
    return text.contains(u'-') && slug.match(text).hasMatch();
}

QString RegulationApiService::endpointUrl(QString const& path) const
{
    // The full address is handed over so that percent-encoded path values (an id holding
    // "/" or "..") reach the server as one encoded segment instead of being decoded again.
    return m_client->resolve(path, {}).toString(QUrl::FullyEncoded);
}

QString RegulationApiService::endpointHost() const { return m_client->resolve(QStringLiteral("/"), {}).host(); }

QCoro::Task<Json> RegulationApiService::answerOf(QCoro::Task<api::ApiResponse> call)
{
    std::optional<api::ApiResponse> response;
    try {
        response = co_await std::move(call);
    } catch (errors::HttpClientError const& error) {
        throw errors::StateError(httpErrorMessage(error.status()));
    } catch (errors::TimeoutError const&) {
        throw errors::StateError(httpErrorMessage(std::nullopt));
    }
    if (response->body.trimmed().isEmpty())
        co_return Json::object();
    auto parsed = values::parseJson(response->body, answerLimits);
    // A body that is not a JSON object is no answer at all; reading it as an empty
    // regulation would report a failure as a success.
    if (!parsed || !parsed->is_object())
        throw errors::StateError(httpErrorMessage(std::nullopt));
    co_return std::move(*parsed);
}

QCoro::Task<Json> RegulationApiService::get(QString path) { return answerOf(m_client->get(std::move(path))); }

QCoro::Task<Json> RegulationApiService::post(Json body)
{
    return answerOf(m_client->post(endpointUrl(QStringLiteral("/v1/regulation/search")), std::move(body)));
}

QCoro::Task<Json> RegulationApiService::detailById(QString id)
{
    co_return co_await get(
        endpointUrl(QStringLiteral("/v1/regulations/")) + QString::fromLatin1(QUrl::toPercentEncoding(id)));
}

QCoro::Task<Json> RegulationApiService::detailBySlug(QString slug)
{
    co_return co_await get(
        endpointUrl(QStringLiteral("/v1/regulations/slug/")) + QString::fromLatin1(QUrl::toPercentEncoding(slug)));
}

QCoro::Task<Json> RegulationApiService::fetchDetail(std::optional<QString> id, std::optional<QString> slug)
{
    QString const theId = trimmedOrEmpty(id);
    QString const theSlug = trimmedOrEmpty(slug);
    if (theId.isEmpty() && theSlug.isEmpty())
        throw errors::StateError(QStringLiteral("Provide either \"id\" or \"slug\"."));
    if (theId.isEmpty())
        co_return co_await detailBySlug(theSlug);
    try {
        co_return co_await detailById(theId);
    } catch (errors::StateError const& error) {
        if (!isSlugish(theId) || isPermanentFailure(error.message()))
            throw;
    }
    // An id that reads like a slug is most likely one the model put in the wrong argument.
    co_return co_await detailBySlug(theId);
}

QCoro::Task<QString> RegulationApiService::getRegulation(std::optional<QString> id, std::optional<QString> slug)
{
    Json const detail = co_await fetchDetail(std::move(id), std::move(slug));
    co_return formatDetailPayload(detail);
}

QString RegulationApiService::formatDetailPayload(Json const& payload) const
{
    Json const& regulation = objectOrEmpty(payload, "regulation");
    QString out;
    auto line = [&out](QString const& text) { out += text + u'\n'; };

    QString const heading = titleWithAbbr(str(regulation, "title"), str(regulation, "abbr"));
    line(heading.isEmpty() ? QStringLiteral("Regulation detail") : heading);

    QStringList facts;
    auto fact = [&](char const* label, char const* key) {
        QString const value = str(regulation, key);
        if (!value.isEmpty())
            facts << QString::fromLatin1(label) + value;
    };
    fact("type: ", "reg_type");
    fact("number: ", "number");
    if (Json const* year = member(regulation, "year"))
        facts << QStringLiteral("year: ") + str(year);
    fact("entity: ", "entity");
    facts << QStringLiteral("id: ") + str(regulation, "id", QStringLiteral("-"));
    fact("slug: ", "slug");
    line(facts.join(QStringLiteral(" · ")));

    Json const* isValid = member(regulation, "is_valid");
    Json const* isChanged = member(regulation, "is_changed");
    if ((isValid && isValid->is_boolean()) || (isChanged && isChanged->is_boolean()))
        line(QStringLiteral("Validity: is_valid=") + flagText(isValid) + QStringLiteral(" is_changed=")
            + flagText(isChanged));

    QString const abstract = str(regulation, "abstract");
    if (!abstract.isEmpty())
        line(QStringLiteral("Abstract: ") + values::cutText(abstract, maxAbstractChars));

    Json const* history = member(payload, "affected_status");
    if (!history || !history->is_array() || history->empty()) {
        line(QStringLiteral("Change history: no recorded changes (affected_status is empty)."));
        return out;
    }
    std::vector<Json const*> records;
    for (Json const& entry : *history)
        if (entry.is_object())
            records.push_back(&entry);
    line(QStringLiteral("Change history (%1 record(s)):").arg(records.size()));
    for (std::size_t i = 0; i < records.size() && i < std::size_t(maxHistoryRecords); ++i) {
        Json const& record = *records[i];
        QString text = QStringLiteral("%1. [").arg(i + 1) + str(record, "affected_type", QStringLiteral("unknown"))
            + QStringLiteral("] ") + values::cutText(str(record, "description"), maxHistoryDescriptionChars);
        QString label = sourceLabel(member(record, "regulations_source"));
        QString const sourceId = str(record, "regulation_source_id");
        if (label.isEmpty() && !sourceId.isEmpty())
            label = QStringLiteral("id ") + sourceId;
        if (!label.isEmpty())
            text += QStringLiteral(" — source: ") + label;
        line(text);
    }
    if (records.size() > std::size_t(maxHistoryRecords))
        line(QStringLiteral("…and %1 more history records.").arg(records.size() - maxHistoryRecords));
    return out;
}

Json RegulationApiService::searchBody(QString const& query, qint64 limit, qint64 offset,
    std::optional<QString> const& filter, std::optional<QString> const& sortBy)
{
    Json body = Json::object();
    body["query"] = query.trimmed().toStdString();
    body["limit"] = std::clamp<qint64>(limit, 1, 25);
    body["offset"] = std::max<qint64>(offset, 0);
    body["mode"] = "full_text";
    body["facets"] = Json::array({ "reg_type", "entity", "year", "is_valid", "is_changed" });
    if (QString const text = trimmedOrEmpty(filter); !text.isEmpty())
        body["filter"] = text.toStdString();
    if (QString const text = trimmedOrEmpty(sortBy); !text.isEmpty())
        body["sort_by"] = text.toStdString();
    return body;
}

QCoro::Task<QString> RegulationApiService::searchRegulations(
    QString query, qint64 limit, qint64 offset, std::optional<QString> filter, std::optional<QString> sortBy)
{
    QString const trimmed = query.trimmed();
    if (trimmed.isEmpty())
        throw errors::StateError(QStringLiteral("Provide a non-empty \"query\"."));
    Json const answer = co_await post(searchBody(trimmed, limit, offset, filter, sortBy));
    co_return formatSearchAnswer(trimmed, answer);
}

QString RegulationApiService::formatSearchAnswer(QString const& query, Json const& answer) const
{
    static Json const noHits = Json::array();
    Json const* hitsValue = member(answer, "hits");
    Json const& hits = hitsValue && hitsValue->is_array() ? *hitsValue : noHits;
    qint64 total = qint64(hits.size());
    if (Json const* found = member(answer, "found"); found && found->is_number()) {
        double const number = found->get<double>();
        if (std::isfinite(number) && std::fabs(number) < 9.2e18)
            total = qint64(std::trunc(number));
    }
    if (hits.empty())
        return QStringLiteral("No regulations found for \"") + query + QStringLiteral("\" (found: %1).").arg(total);

    // The query is joined, not substituted: a "%1" in it must stay as typed.
    QString out = QStringLiteral("Found %1 regulation(s) for \"").arg(total) + query + QStringLiteral("\":\n");
    int written = 0;
    for (Json const& hit : hits) {
        if (written >= maxSearchHits)
            break;
        if (!hit.is_object())
            continue;
        out += formatHit(hit, ++written) + u'\n';
    }
    if (total > written)
        out += QStringLiteral("…and %1 more. Narrow the query or raise \"offset\" to page.").arg(total - written);
    return out;
}

QString RegulationApiService::formatHit(Json const& hit, int n) const
{
    Json const& regulation = objectOrEmpty(hit, "regulation");
    Json const& document = objectOrEmpty(hit, "document");
    auto pick = [&](char const* key) {
        QString const own = str(regulation, key);
        return own.isEmpty() ? str(document, key) : own;
    };
    QString const title = pick("title");
    QString const abbr = pick("abbr");
    QString const slug = pick("slug");
    QString id = QStringLiteral("-");
    if (Json const* value = member(regulation, "id"))
        id = str(value);
    else if (Json const* value = member(document, "id"))
        id = str(value);
    QStringList designation;
    for (char const* key : { "reg_type", "number", "year" })
        if (QString const value = pick(key); !value.isEmpty())
            designation << value;
    QString const snippet = stripMarkTags(str(hit, "snippet"));

    QString text = QString::number(n) + QStringLiteral(". ") + (title.isEmpty() ? QStringLiteral("(untitled)") : title);
    if (!abbr.isEmpty() && abbr != title)
        text += QStringLiteral(" (") + abbr + u')';
    if (QString const joined = designation.join(u' '); !joined.trimmed().isEmpty())
        text += QStringLiteral(" — ") + joined;
    text += QStringLiteral(" [id: ") + id;
    if (!slug.isEmpty())
        text += QStringLiteral(", slug: ") + slug;
    if (Json const* score = member(hit, "score"); score && score->is_number())
        text += QStringLiteral(", score: ") + QString::number(score->get<double>(), 'f', 3);
    text += u']';
    if (!snippet.isEmpty())
        text += QStringLiteral("\n   ") + values::cutText(snippet, maxSnippetChars);
    return text;
}

} // namespace tessarin::agent_tools
