#pragma once

// One section body of a hashline patch turned into elementary edits (insert one line at a
// cursor, delete one line) and warnings. What the language does not allow is refused with a
// message that tells the model how to write it instead.

#include "app/packages/agent_harness/agent/harness_errors.h"
#include "app/packages/agent_harness/hashline/tokenizer.h"

#include <expected>

namespace tessarin::agent_harness {

enum class HashlineCursorKind { bof, eof, before, after };

struct HashlineCursor {
    HashlineCursorKind kind;
    qint64 line = 0; // before and after only
    QString text() const;
};

struct HashlineEdit {
    enum class Kind { insert, remove };
    Kind kind;
    HashlineCursor cursor; // insert
    QString text; // insert: one line without line break
    bool repl = false; // insert: replaces the anchor line as part of a SWAP
    qint64 anchor = 0; // remove: the line to delete
    qint64 hunkLine = 0; // the hunk header's line within the body
    // "insert(CURSOR, \"TEXT\", repl=BOOL)" or "delete(LINE)"
    QString describe() const;
};

struct HashlineParseResult {
    std::vector<HashlineEdit> edits;
    QStringList warnings;
};

// Parses a section body; the first problem is a hashline failure and nothing partial comes back.
std::expected<HashlineParseResult, ToolFailure> parseHashlinePatch(QString const& body);

// The body row with its first rendered "N:" prefix (as the view shows rows) removed.
QString stripOneLeadingHashlinePrefix(QString const& text);

} // namespace tessarin::agent_harness
