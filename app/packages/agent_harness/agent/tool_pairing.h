#pragma once

// Providers refuse a conversation whose tool calls and tool results do not pair up: every
// call of an assistant message must be answered by exactly one result in the user turn right
// after it, before any other content of that turn, and call ids must be unique. Compaction,
// local trimming, interrupted runs and providers that reuse ids can all break this. Here a
// conversation is checked for such breaks and rebuilt so that it pairs up again, with a
// report of what changed and a note to the model about results that had to be dropped.

#include "app/packages/agent_harness/conversation.h"

#include <QStringList>
#include <map>

namespace tessarin::agent_harness {

enum class ToolPairingViolationKind {
    duplicateCallId,
    duplicateResult,
    interleavedResult,
    orphanedResult,
    unansweredCall
};

struct ToolPairingViolation {
    ToolPairingViolationKind kind;
    QString id; // canonical
    QString detail;
    // "ToolPairingViolationKind.KIND(ID): DETAIL"
    QString text() const;
};

struct ToolCallRename {
    QString from;
    QString to;
};

struct ToolPairingRepairReport {
    QStringList dropped;
    QStringList synthesized;
    std::vector<ToolCallRename> renamed;
    QStringList noted;
    // "dropped=[…] synthesized=[…] renamed=[(from: a, to: b), …] noted=[…]"
    QString text() const;
    bool changedWire() const { return !dropped.isEmpty() || !synthesized.isEmpty() || !renamed.empty(); }
};

// Only letters, digits, "_" and "-" survive (others become "_"); at most 40 characters.
QString canonicalToolCallId(QString const& id);

// Every violation, in the order found; empty when the conversation pairs up.
std::vector<ToolPairingViolation> validateToolPairing(std::vector<Message> const& messages);

namespace tool_pairing {

    struct CallEntry {
        std::size_t messageIndex;
        std::size_t blockIndex;
        ToolCall call;
    };

    // Every tool call of the assistant messages; a call's position in `entries` is its slot.
    struct CallIndex {
        std::vector<CallEntry> entries;
        std::map<QString, std::vector<std::size_t>> slotsById; // by the id as stored
        std::map<std::size_t, std::vector<std::size_t>> slotsByMessage;
    };

    struct Renames {
        std::map<std::size_t, QString> bySlot;
        std::vector<ToolCallRename> pairs;
    };

    struct Orphan {
        ToolResultMessage result;
        std::size_t messageIndex;
    };

    struct Attachment {
        std::map<std::size_t, std::size_t> resultBySlot; // slot → message index of its result
        std::vector<Orphan> orphans;
    };

    struct Rebuilt {
        std::vector<Message> messages;
        ToolPairingRepairReport report;
    };

    CallIndex indexCalls(std::vector<Message> const& messages);
    // Later calls whose canonical id repeats an earlier one get fresh ids.
    Renames renameDuplicates(CallIndex const& index, std::vector<Message> const& messages);
    // Which result answers which call; results answering nothing are orphans.
    Attachment attachResults(CallIndex const& index, std::vector<Message> const& messages);
    // Each call followed at once by its result (made up when there is none); orphans dropped
    // with a note in the last user message.
    Rebuilt rebuild(std::vector<Message> const& messages, CallIndex const& index, Renames const& renames,
        Attachment const& attachment);

} // namespace tool_pairing

// The four steps above in order.
tool_pairing::Rebuilt repairToolPairing(std::vector<Message> const& messages);

} // namespace tessarin::agent_harness
