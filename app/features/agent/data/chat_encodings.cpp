#include "app/features/agent/data/chat_encodings.h"

#include "app/platform/values/date_time.h"
#include "app/platform/values/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessarin::agent::data {

using values::Json;
using namespace tessarin::agent::model;
using namespace Qt::Literals::StringLiterals;

namespace {

    // Stored JSON is ours; the bounds only keep a damaged row from costing too much.
    constexpr values::JsonLimits storedJsonLimits { 64 * 1024 * 1024, 16 };

    std::optional<Json> parseArray(QString const& text)
    {
        auto parsed = values::parseJson(text.toUtf8(), storedJsonLimits);
        if (!parsed || !parsed->is_array())
            return std::nullopt;
        return std::move(*parsed);
    }

    QString dump(Json const& json) { return QString::fromUtf8(values::dumpJson(json)); }

    Json timeJson(std::optional<QDateTime> const& time)
    {
        if (!time)
            return nullptr;
        auto const value = values::DateTime::fromQDateTime(*time);
        return value ? values::jsonString(value->toIso8601String()) : Json(nullptr);
    }

    struct WrongKind { };

    // The decoders of the tool list read with Qt's parser: a chat reload decodes every
    // answer's list, and it reads this JSON several times faster than the DOM of nlohmann.
    QString textAt(QJsonObject const& object, QLatin1String key)
    {
        auto const value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return QString();
        if (!value.isString())
            throw WrongKind {};
        return value.toString();
    }

    std::optional<bool> flagAt(QJsonObject const& object, QLatin1String key)
    {
        auto const value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isBool())
            throw WrongKind {};
        return value.toBool();
    }

    std::optional<QDateTime> timeAt(QJsonObject const& object, QLatin1String key)
    {
        QString const text = textAt(object, key).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        auto const parsed = values::DateTime::tryParse(text);
        if (!parsed)
            return std::nullopt;
        return parsed->toQDateTime();
    }

    AgentToolActivity decodeTool(QJsonObject const& object)
    {
        AgentToolActivity activity;
        activity.tool = textAt(object, "tool"_L1);
        activity.args = textAt(object, "args"_L1);
        activity.ok = flagAt(object, "ok"_L1);
        activity.resultPreview = textAt(object, "result"_L1);
        activity.callId = textAt(object, "callId"_L1);
        auto const status = agentToolStatusNamed(textAt(object, "status"_L1));
        activity.status = status ? *status
            : !activity.ok       ? AgentToolStatus::running
            : *activity.ok       ? AgentToolStatus::completed
                                 : AgentToolStatus::error;
        activity.argsFull = textAt(object, "argsFull"_L1);
        activity.resultFull = textAt(object, "resultFull"_L1);
        activity.error = textAt(object, "error"_L1);
        activity.createdAt = timeAt(object, "createdAt"_L1);
        activity.completedAt = timeAt(object, "completedAt"_L1);
        activity.tierLabel = textAt(object, "tier"_L1);
        activity.critical = flagAt(object, "critical"_L1).value_or(false);
        return activity;
    }

} // namespace

QString capStoredToolText(QString const& text)
{
    if (text.size() <= storedToolTextLimit)
        return text;
    return QStringLiteral("… ") + text.right(storedToolTextLimit);
}

QString encodeTools(std::vector<AgentToolActivity> const& activities, QDateTime const& now)
{
    Json out = Json::array();
    for (auto const& original : activities) {
        auto const activity = original.settleForRunEnd(now);
        Json object = Json::object();
        object["tool"] = values::jsonString(activity.tool);
        object["args"] = values::jsonString(activity.args);
        object["ok"] = activity.ok ? Json(*activity.ok) : Json(nullptr);
        object["result"] = values::jsonString(activity.resultPreview);
        object["callId"] = values::jsonString(activity.callId);
        object["status"] = values::jsonString(agentToolStatusName(activity.effectiveStatus()));
        object["argsFull"]
            = values::jsonString(capStoredToolText(activity.argsFull.isEmpty() ? activity.args : activity.argsFull));
        object["resultFull"] = values::jsonString(
            capStoredToolText(activity.resultFull.isEmpty() ? activity.resultPreview : activity.resultFull));
        object["error"] = values::jsonString(activity.error);
        object["createdAt"] = timeJson(activity.createdAt);
        object["completedAt"] = timeJson(activity.completedAt);
        object["tier"] = values::jsonString(activity.tierLabel);
        object["critical"] = activity.critical;
        out.push_back(std::move(object));
    }
    return dump(out);
}

std::vector<AgentToolActivity> decodeTools(QString const& text, QDateTime const& now)
{
    QByteArray const bytes = text.toUtf8();
    if (bytes.size() > storedJsonLimits.maxBytes)
        return {};
    auto const document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        return {};
    std::vector<AgentToolActivity> out;
    try {
        for (auto const& item : document.array())
            if (item.isObject())
                out.push_back(decodeTool(item.toObject()).settleForRunEnd(now));
    } catch (WrongKind const&) {
        return {};
    }
    return out;
}

QString encodeMentions(std::vector<AgentMessageMention> const& mentions)
{
    Json out = Json::array();
    for (auto const& mention : mentions) {
        QString const id = mention.id.trimmed();
        QString const label = mention.label.trimmed();
        if (id.isEmpty() || label.isEmpty())
            continue;
        out.push_back(Json { { "id", values::jsonString(id) }, { "label", values::jsonString(label) } });
    }
    return dump(out);
}

std::vector<AgentMessageMention> decodeMentions(QString const& text)
{
    auto const array = parseArray(text);
    if (!array)
        return {};
    std::vector<AgentMessageMention> out;
    for (auto const& item : *array) {
        if (!item.is_object())
            continue;
        auto id = item.find("id");
        auto label = item.find("label");
        if (id == item.end() || label == item.end() || !id->is_string() || !label->is_string())
            continue;
        AgentMessageMention mention { values::stringOf(*id).trimmed(), values::stringOf(*label).trimmed() };
        if (!mention.id.isEmpty() && !mention.label.isEmpty())
            out.push_back(std::move(mention));
    }
    return out;
}

QString encodeCitations(QStringList const& citations)
{
    Json out = Json::array();
    for (auto const& citation : citations)
        out.push_back(values::jsonString(citation));
    return dump(out);
}

QStringList decodeCitations(QString const& text)
{
    auto const array = parseArray(text);
    if (!array)
        return {};
    QStringList out;
    for (auto const& item : *array)
        if (item.is_string())
            if (QString const citation = values::stringOf(item); !citation.trimmed().isEmpty())
                out << citation;
    return out;
}

std::vector<AgentTurn> turnsFor(std::vector<storage::ChatMessage> const& rows)
{
    std::vector<AgentTurn> turns;
    turns.reserve(rows.size());
    for (auto const& row : rows) {
        AgentTurn turn;
        turn.id = row.id;
        turn.text = row.body;
        if (row.role == u"user") {
            turn.isUser = true;
            turn.mentions = decodeMentions(row.mentionsJson);
            turn.isQueued = row.status == u"queued";
        } else {
            turn.reasoning = row.reasoning;
            turn.citations = decodeCitations(row.citationsJson);
            turn.status = row.status == u"error" ? AgentTurnStatus::error
                : row.status == u"cancelled"     ? AgentTurnStatus::cancelled
                                                 : AgentTurnStatus::done;
            if (row.status == u"error")
                turn.error = QStringLiteral("Failed to generate");
            turn.toolActivity = decodeTools(row.toolJson);
            turn.compacted = row.compacted;
            turn.canContinue = row.canContinue;
            turn.usage = AgentTokenUsage::tryParse(row.usageJson);
            QString const model = row.model.value_or(QString());
            turn.model = !model.isEmpty() ? std::optional(model) : turn.usage ? turn.usage->model : std::nullopt;
        }
        turns.push_back(std::move(turn));
    }
    return turns;
}

QHash<QString, std::vector<storage::AgentAttachment>> attachmentsByMessage(
    std::vector<storage::AgentAttachment> const& rows)
{
    QHash<QString, std::vector<storage::AgentAttachment>> out;
    for (auto const& row : rows)
        if (row.messageId && !row.messageId->isEmpty())
            out[*row.messageId].push_back(row);
    return out;
}

AgentFileAttachment attachmentFromRow(storage::AgentAttachment const& row)
{
    return AgentFileAttachment::fromPersisted({ row.fileName, row.id, row.itemCount, row.kind, row.mime, row.sizeBytes,
        row.sourcePath, row.textContent, row.truncated });
}

std::optional<QString> workspaceIdFromScope(QString const& scopeId)
{
    QString const trimmed = scopeId.trimmed();
    if (!trimmed.startsWith(QStringLiteral("workspace:")))
        return std::nullopt;
    QString const rest = trimmed.mid(10).trimmed();
    return rest.isEmpty() ? std::nullopt : std::optional(rest);
}

} // namespace tessarin::agent::data
