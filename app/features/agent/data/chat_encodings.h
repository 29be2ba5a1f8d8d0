#pragma once

// How a message keeps its tool calls, regulation mentions and citations as JSON texts, and
// how stored rows become the turns the chat view shows. Decoders never fail: broken JSON or a
// wrong kind gives an empty list.

#include "app/core/storage/tables/tables_agent.h"
#include "app/core/storage/tables/tables_chat.h"
#include "app/features/agent/model/agent_turn.h"
#include "app/features/agent/model/file_attachment.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tessarin::agent::data {

// Full argument and result texts keep at most this many of their last characters.
inline constexpr qsizetype storedToolTextLimit = 10'000;

// "… " and the last 10000 characters of a longer text; shorter texts whole.
QString capStoredToolText(QString const& text);

// Settles what a quit left unfinished, then writes one object per call in the fixed key order.
QString encodeTools(
    std::vector<model::AgentToolActivity> const& activities, QDateTime const& now = QDateTime::currentDateTime());
// A value of the wrong kind anywhere empties the whole list; items that are not objects are
// skipped; what was left unfinished is settled.
std::vector<model::AgentToolActivity> decodeTools(
    QString const& text, QDateTime const& now = QDateTime::currentDateTime());

QString encodeMentions(std::vector<model::AgentMessageMention> const& mentions);
std::vector<model::AgentMessageMention> decodeMentions(QString const& text);
QString encodeCitations(QStringList const& citations);
QStringList decodeCitations(QString const& text);

// One turn per stored row, in the rows' order.
std::vector<model::AgentTurn> turnsFor(std::vector<storage::ChatMessage> const& rows);
// The rows of each message in their order; rows without a message are left out.
QHash<QString, std::vector<storage::AgentAttachment>> attachmentsByMessage(
    std::vector<storage::AgentAttachment> const& rows);
model::AgentFileAttachment attachmentFromRow(storage::AgentAttachment const& row);

// The workspace id of a "workspace:" scope, trimmed; none for other scopes or a blank id.
std::optional<QString> workspaceIdFromScope(QString const& scopeId);

} // namespace tessarin::agent::data
