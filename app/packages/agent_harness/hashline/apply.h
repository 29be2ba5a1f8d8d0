#pragma once

// The edits of one section applied to the text the model last saw, bottom-up so that line
// numbers never shift while they are applied. Pure: no files, no tag checks.

#include "app/packages/agent_harness/hashline/format.h"
#include "app/packages/agent_harness/hashline/parser.h"

namespace tessarin::agent_harness {

struct HashlineApplyResult {
    QString text; // lines joined with "\n"
    std::optional<qint64> firstChangedLine;
    QStringList warnings;
};

// `text` is LF-normalised; an anchor outside the file is a hashline failure.
std::expected<HashlineApplyResult, ToolFailure> applyHashlineEdits(
    QString const& text, std::vector<HashlineEdit> const& edits);

// The same on a file's text as read: the byte-order mark and the line endings are taken
// off before and put back after.
std::expected<HashlineApplyResult, ToolFailure> applyHashlineEditsToFileText(
    QString const& fileText, std::vector<HashlineEdit> const& edits);

} // namespace tessarin::agent_harness
