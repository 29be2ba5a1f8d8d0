#pragma once

// The selector language that the model appends to a read path: "notes.md:50-100",
// "notes.md:5-16,960-973", "log.txt:raw:1-40". Splitting a path argument into the path and
// the selector, and parsing the selector into merged line ranges and the raw flag.

#include "app/packages/agent_harness/env/execution_env.h"

#include <QString>
#include <expected>
#include <optional>
#include <variant>
#include <vector>

namespace tessarin::agent_harness {

struct SplitReadPath {
    QString path;
    // Without the leading colon.
    std::optional<QString> selector;

    bool operator==(SplitReadPath const&) const = default;
};

struct LineRange {
    qint64 start = 1;
    // Absent: through the last line.
    std::optional<qint64> end;

    bool operator==(LineRange const&) const = default;
    // "12-" when open, "12-40" otherwise.
    QString text() const;
};

struct ReadSelectorNone {
    bool operator==(ReadSelectorNone const&) const = default;
};
struct ReadSelectorRaw {
    bool operator==(ReadSelectorRaw const&) const = default;
};
struct ReadSelectorLines {
    // Sorted by start, merged: never overlapping or touching.
    std::vector<LineRange> ranges;
    bool raw = false;
    bool operator==(ReadSelectorLines const&) const = default;
};
using ReadSelector = std::variant<ReadSelectorNone, ReadSelectorRaw, ReadSelectorLines>;

// A selector's failure: the sentence the read call ends with.
using SelectorResult = std::expected<ReadSelector, QString>;

SplitReadPath splitPathAndSel(QString const& argument);
// As splitPathAndSel, but an entry that exists under the whole argument wins: the selector
// is split off only when the environment says for certain that nothing is there.
QCoro::Task<SplitReadPath> splitPathAndSelPreferringLiteral(QString argument, ExecutionEnv& env);

SelectorResult parseSel(std::optional<QString> const& selector);
// The merged ranges, none when the text is not a range list, or a range message.
std::expected<std::optional<std::vector<LineRange>>, QString> parseLineRanges(QString const& text);

bool isNoSelector(ReadSelector const& selector);
bool isRawSelector(ReadSelector const& selector);
// The raw flag of a read: a raw selector, or a line selector carrying the flag.
bool readsRaw(ReadSelector const& selector);
ReadSelectorLines const* lineSelector(ReadSelector const& selector);

struct OffsetLimit {
    std::optional<qint64> offset;
    std::optional<qint64> limit;
};
// For a line selector, the first range's start and length; neither for other selectors.
OffsetLimit selToOffsetLimit(ReadSelector const& selector);
// The window a single-range read uses: the selector's range (or the message when it starts
// past the last line), nothing for raw, else the call's own offset and limit.
std::expected<OffsetLimit, QString> singleRangeWindow(
    ReadSelector const& selector, qint64 lineCount, std::optional<qint64> offset, std::optional<qint64> limit);
// "Line N is beyond end of LABEL (C lines total). Use :1 …"
QString lineBeyondEndText(qint64 start, qint64 count, QString const& label);

} // namespace tessarin::agent_harness
