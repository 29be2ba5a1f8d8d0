#include "app/packages/agent_harness/agent/tool_pairing.h"

#include <QRegularExpression>
#include <set>

namespace tessarin::agent_harness {

namespace {

    QString kindName(ToolPairingViolationKind kind)
    {
        switch (kind) {
        case ToolPairingViolationKind::duplicateCallId:
            return QStringLiteral("duplicateCallId");
        case ToolPairingViolationKind::duplicateResult:
            return QStringLiteral("duplicateResult");
        case ToolPairingViolationKind::interleavedResult:
            return QStringLiteral("interleavedResult");
        case ToolPairingViolationKind::orphanedResult:
            return QStringLiteral("orphanedResult");
        case ToolPairingViolationKind::unansweredCall:
            break;
        }
        return QStringLiteral("unansweredCall");
    }

    QString detailOf(ToolPairingViolationKind kind)
    {
        switch (kind) {
        case ToolPairingViolationKind::duplicateCallId:
            return QStringLiteral("tool_use id appears in more than one assistant message");
        case ToolPairingViolationKind::duplicateResult:
            return QStringLiteral("a second tool_result answers the same id");
        case ToolPairingViolationKind::interleavedResult:
            return QStringLiteral("tool_result appears after other content in its message");
        case ToolPairingViolationKind::orphanedResult:
            return QStringLiteral("its tool_use is not in the immediately preceding assistant message");
        case ToolPairingViolationKind::unansweredCall:
            break;
        }
        return QStringLiteral("no tool_result follows this tool_use before the next message");
    }

    QString bracketed(QStringList const& items)
    {
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }

    bool isBlank(QStringView text) { return text.trimmed().isEmpty(); }

    bool hasVisibleContent(UserMessage const& message)
    {
        if (auto const* text = std::get_if<QString>(&message.content))
            return !isBlank(*text);
        for (auto const& block : std::get<ContentList>(message.content)) {
            if (std::holds_alternative<ImageContent>(block))
                return true;
            if (auto const* text = std::get_if<TextContent>(&block); text && !isBlank(text->text.view()))
                return true;
        }
        return false;
    }

    // The conversation as the provider sees it: assistant turns with their call ids, user turns
    // with their entries (a result id, or none for visible user content).
    struct WireTurn {
        bool assistant = false;
        std::vector<QString> ids;
        std::vector<std::optional<QString>> entries;
    };

    std::vector<WireTurn> wireView(std::vector<Message> const& messages)
    {
        std::vector<WireTurn> turns;
        WireTurn pending;
        auto closePending = [&] {
            if (!pending.entries.empty())
                turns.push_back(std::move(pending));
            pending = WireTurn {};
        };
        for (auto const& message : messages) {
            if (auto const* result = std::get_if<ToolResultMessage>(&message)) {
                pending.entries.push_back(canonicalToolCallId(result->toolCallId));
            } else if (auto const* user = std::get_if<UserMessage>(&message)) {
                if (hasVisibleContent(*user))
                    pending.entries.push_back(std::nullopt);
            } else if (auto const* assistant = std::get_if<AssistantMessage>(&message)) {
                closePending();
                WireTurn turn { true, {}, {} };
                bool hasText = false;
                for (auto const& block : assistant->content) {
                    if (auto const* call = std::get_if<ToolCall>(&block))
                        turn.ids.push_back(canonicalToolCallId(call->id));
                    else if (auto const* text = std::get_if<TextContent>(&block); text && !isBlank(text->text.view()))
                        hasText = true;
                }
                if (!turn.ids.empty() || hasText)
                    turns.push_back(std::move(turn));
            }
        }
        closePending();
        return turns;
    }

    QRegularExpression const& markerTextPattern()
    {
        static QRegularExpression const pattern(QStringLiteral("^\\[\\d+(?:-\\d+)?:(?:hidden|ckpt)\u00B7"));
        return pattern;
    }

    struct CutBoundary {
        std::size_t messageIndex;
        QString label;
    };

    std::optional<CutBoundary> nearestCutBoundary(std::vector<Message> const& messages, std::size_t from)
    {
        static QString const compaction = QStringLiteral(
            "The conversation history before this point was compacted into the following summary:\n\n<summary>\n");
        static QString const branch = QStringLiteral(
            "The following is a summary of a branch that this conversation came back from:\n\n<summary>\n");
        for (std::size_t i = std::min(from + 1, messages.size()); i-- > 0;) {
            auto const* user = std::get_if<UserMessage>(&messages[i]);
            if (!user)
                continue;
            auto const* text = std::get_if<QString>(&user->content);
            if (!text)
                continue;
            if (text->startsWith(compaction))
                return CutBoundary { i, QStringLiteral("compaction summary") };
            if (text->startsWith(branch))
                return CutBoundary { i, QStringLiteral("branch summary") };
            if (text->startsWith(u"[context trimmed locally:"))
                return CutBoundary { i, QStringLiteral("local trim") };
            if (markerTextPattern().match(*text).hasMatch())
                return CutBoundary { i, QStringLiteral("context marker") };
        }
        return std::nullopt;
    }

    QString orphanNoteClause(std::vector<Message> const& messages, tool_pairing::Orphan const& orphan)
    {
        auto const boundary = nearestCutBoundary(messages, orphan.messageIndex);
        bool kept = false;
        if (boundary) {
            auto const& user = std::get<UserMessage>(messages[boundary->messageIndex]);
            kept = userMessageText(user.content).contains(canonicalToolCallId(orphan.result.toolCallId));
        }
        return QStringLiteral("removed by the ") + (boundary ? boundary->label : QStringLiteral("context"))
            + QStringLiteral(" cut, kept in summary: ") + (kept ? QStringLiteral("yes") : QStringLiteral("no"));
    }

    QString dropNote(std::vector<Message> const& messages, std::vector<tool_pairing::Orphan> const& orphans)
    {
        if (orphans.size() == 1) {
            auto const& orphan = orphans.front();
            return QStringLiteral("[context note: a tool result for \"") + orphan.result.toolName
                + QStringLiteral("\" (id: ") + canonicalToolCallId(orphan.result.toolCallId)
                + QStringLiteral(") was dropped \u2014 ") + orphanNoteClause(messages, orphan)
                + QStringLiteral(". No reply needed.]");
        }
        QStringList items;
        for (auto const& orphan : orphans)
            items << QLatin1Char('"') + orphan.result.toolName + QStringLiteral("\" (id: ")
                    + canonicalToolCallId(orphan.result.toolCallId) + QStringLiteral("): ")
                    + orphanNoteClause(messages, orphan);
        return QStringLiteral("[context note: ") + QString::number(orphans.size())
            + QStringLiteral(
                " tool results were dropped \u2014 their originating tool calls are no longer in context. ")
            + items.join(QStringLiteral("; ")) + QStringLiteral(". No reply needed.]");
    }

    UserMessage withAppendedNote(UserMessage const& message, QString const& note)
    {
        ContentList blocks;
        if (auto const* text = std::get_if<QString>(&message.content))
            blocks.push_back(TextContent { *text });
        else
            blocks = std::get<ContentList>(message.content);
        blocks.push_back(TextContent { note });
        UserMessage copy;
        copy.content = std::move(blocks);
        copy.timestamp = message.timestamp;
        return copy;
    }

    QString freshId(QString const& base, std::set<QString> const& taken)
    {
        QString const stem = base.left(36);
        for (int n = 2;; ++n) {
            QString candidate = stem + QStringLiteral("_") + QString::number(n);
            if (!taken.contains(candidate))
                return candidate;
        }
    }

} // namespace

QString ToolPairingViolation::text() const
{
    return QStringLiteral("ToolPairingViolationKind.") + kindName(kind) + QLatin1Char('(') + id + QStringLiteral("): ")
        + detail;
}

QString ToolPairingRepairReport::text() const
{
    QStringList pairs;
    for (auto const& pair : renamed)
        pairs << QStringLiteral("(from: ") + pair.from + QStringLiteral(", to: ") + pair.to + QLatin1Char(')');
    return QStringLiteral("dropped=") + bracketed(dropped) + QStringLiteral(" synthesized=") + bracketed(synthesized)
        + QStringLiteral(" renamed=") + bracketed(pairs) + QStringLiteral(" noted=") + bracketed(noted);
}

QString canonicalToolCallId(QString const& id)
{
    QString out = id.left(40);
    for (QChar& c : out) {
        char16_t const u = c.unicode();
        bool const kept
            = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!kept)
            c = QLatin1Char('_');
    }
    return out;
}

std::vector<ToolPairingViolation> validateToolPairing(std::vector<Message> const& messages)
{
    std::vector<ToolPairingViolation> violations;
    std::set<QString> seen;
    std::set<QString> answered;
    std::vector<QString> pending;
    auto record = [&](ToolPairingViolationKind kind, QString const& id) {
        violations.push_back({ kind, id, detailOf(kind) });
    };
    auto flagUnanswered = [&] {
        for (auto const& id : pending)
            if (!answered.contains(id))
                record(ToolPairingViolationKind::unansweredCall, id);
    };
    for (auto const& turn : wireView(messages)) {
        if (turn.assistant) {
            flagUnanswered();
            for (auto const& id : turn.ids) {
                if (seen.contains(id))
                    record(ToolPairingViolationKind::duplicateCallId, id);
                seen.insert(id);
            }
            pending = turn.ids;
            continue;
        }
        bool otherContent = false;
        for (auto const& entry : turn.entries) {
            if (!entry) {
                otherContent = true;
            } else if (answered.contains(*entry)) {
                record(ToolPairingViolationKind::duplicateResult, *entry);
            } else if (std::find(pending.begin(), pending.end(), *entry) != pending.end()) {
                answered.insert(*entry);
                if (otherContent)
                    record(ToolPairingViolationKind::interleavedResult, *entry);
            } else {
                record(ToolPairingViolationKind::orphanedResult, *entry);
            }
        }
        flagUnanswered();
        pending.clear();
    }
    flagUnanswered();
    return violations;
}

namespace tool_pairing {

    CallIndex indexCalls(std::vector<Message> const& messages)
    {
        CallIndex index;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            auto const* assistant = std::get_if<AssistantMessage>(&messages[i]);
            if (!assistant)
                continue;
            for (std::size_t j = 0; j < assistant->content.size(); ++j) {
                auto const* call = std::get_if<ToolCall>(&assistant->content[j]);
                if (!call)
                    continue;
                std::size_t const slot = index.entries.size();
                index.entries.push_back({ i, j, *call });
                index.slotsById[call->id].push_back(slot);
                index.slotsByMessage[i].push_back(slot);
            }
        }
        return index;
    }

    Renames renameDuplicates(CallIndex const& index, std::vector<Message> const& messages)
    {
        std::set<QString> taken;
        for (auto const& entry : index.entries)
            taken.insert(canonicalToolCallId(entry.call.id));
        for (auto const& message : messages)
            if (auto const* result = std::get_if<ToolResultMessage>(&message))
                taken.insert(canonicalToolCallId(result->toolCallId));

        std::vector<QString> groupOrder;
        std::map<QString, std::vector<std::size_t>> groups;
        for (std::size_t slot = 0; slot < index.entries.size(); ++slot) {
            QString const id = canonicalToolCallId(index.entries[slot].call.id);
            auto [it, fresh] = groups.try_emplace(id);
            if (fresh)
                groupOrder.push_back(id);
            it->second.push_back(slot);
        }
        Renames renames;
        for (auto const& id : groupOrder) {
            auto const& slotList = groups[id];
            for (std::size_t k = 1; k < slotList.size(); ++k) {
                QString const fresh = freshId(id, taken);
                taken.insert(fresh);
                renames.bySlot[slotList[k]] = fresh;
                renames.pairs.push_back({ index.entries[slotList[k]].call.id, fresh });
            }
        }
        return renames;
    }

    Attachment attachResults(CallIndex const& index, std::vector<Message> const& messages)
    {
        Attachment attachment;
        std::map<QString, std::size_t> seenPerId;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            auto const* result = std::get_if<ToolResultMessage>(&messages[i]);
            if (!result)
                continue;
            auto slotList = index.slotsById.find(result->toolCallId);
            if (slotList == index.slotsById.end()) {
                attachment.orphans.push_back({ *result, i });
                continue;
            }
            std::size_t const k = seenPerId[result->toolCallId]++;
            if (k < slotList->second.size())
                attachment.resultBySlot[slotList->second[k]] = i;
            else
                attachment.orphans.push_back({ *result, i });
        }
        return attachment;
    }

    Rebuilt rebuild(std::vector<Message> const& messages, CallIndex const& index, Renames const& renames,
        Attachment const& attachment)
    {
        Rebuilt out;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            Message const& message = messages[i];
            if (std::holds_alternative<ToolResultMessage>(message))
                continue;
            auto slotList = index.slotsByMessage.find(i);
            if (slotList == index.slotsByMessage.end()) {
                out.messages.push_back(message);
                continue;
            }
            AssistantMessage rewritten = std::get<AssistantMessage>(message);
            for (std::size_t slot : slotList->second) {
                if (auto renamed = renames.bySlot.find(slot); renamed != renames.bySlot.end()) {
                    auto& call = std::get<ToolCall>(rewritten.content[index.entries[slot].blockIndex]);
                    call.id = renamed->second;
                }
            }
            out.messages.push_back(std::move(rewritten));
            for (std::size_t slot : slotList->second) {
                ToolCall const& call = index.entries[slot].call;
                auto renamed = renames.bySlot.find(slot);
                QString const id = renamed != renames.bySlot.end() ? renamed->second : call.id;
                if (auto attached = attachment.resultBySlot.find(slot); attached != attachment.resultBySlot.end()) {
                    ToolResultMessage result = std::get<ToolResultMessage>(messages[attached->second]);
                    result.toolCallId = id;
                    out.messages.push_back(std::move(result));
                    continue;
                }
                ToolResultMessage made;
                made.toolCallId = id;
                made.toolName = call.name;
                made.content.push_back(TextContent { QStringLiteral("Tool call \"") + call.name
                    + QStringLiteral("\" did not produce a result: the run was interrupted before the tool finished. "
                                     "Re-issue the tool call if it is still needed.") });
                made.isError = true;
                made.timestamp = QDateTime::currentDateTime();
                out.messages.push_back(std::move(made));
                out.report.synthesized << id;
            }
        }

        if (!attachment.orphans.empty()) {
            QString const note = dropNote(messages, attachment.orphans);
            auto lastUser = std::find_if(out.messages.rbegin(), out.messages.rend(),
                [](Message const& m) { return std::holds_alternative<UserMessage>(m); });
            if (lastUser != out.messages.rend()) {
                *lastUser = withAppendedNote(std::get<UserMessage>(*lastUser), note);
            } else {
                UserMessage noteMessage;
                noteMessage.content = note;
                noteMessage.timestamp = QDateTime::currentDateTime();
                out.messages.push_back(std::move(noteMessage));
            }
        }
        for (auto const& orphan : attachment.orphans) {
            out.report.dropped << orphan.result.toolCallId;
            out.report.noted << canonicalToolCallId(orphan.result.toolCallId) + QLatin1Char('|')
                    + canonicalToolCallId(orphan.result.toolName) + QLatin1Char('|')
                    + QString::number(orphan.result.timestamp.toMSecsSinceEpoch());
        }
        out.report.renamed = renames.pairs;
        return out;
    }

} // namespace tool_pairing

tool_pairing::Rebuilt repairToolPairing(std::vector<Message> const& messages)
{
    auto const index = tool_pairing::indexCalls(messages);
    auto const renames = tool_pairing::renameDuplicates(index, messages);
    auto const attachment = tool_pairing::attachResults(index, messages);
    return tool_pairing::rebuild(messages, index, renames, attachment);
}

} // namespace tessarin::agent_harness
