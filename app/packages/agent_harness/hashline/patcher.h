#pragma once

// A parsed hashline patch applied to the files of the execution environment. Each section
// is read, its tag checked against the file and its anchors against the lines the model
// was shown, its edits applied in memory; only when every section passed is anything
// written, with the file's byte-order mark and line endings put back. What is written is
// remembered in the snapshot store, so the returned header carries the next edit's tag.

#include "app/packages/agent_harness/env/execution_env.h"
#include "app/packages/agent_harness/hashline/apply.h"
#include "app/packages/agent_harness/hashline/format.h"
#include "app/packages/agent_harness/hashline/input.h"
#include "app/packages/agent_harness/hashline/snapshots.h"

#include <memory>

namespace tessarin::agent_harness {

struct HashlinePreparedSection {
    HashlinePatchSection section; // its path replaced when the file was found by tag
    QString canonicalPath; // the snapshot store key
    QString rawText;
    QString bom;
    LineEnding lineEnding = LineEnding::lf;
    QString oldText; // no mark, LF line ends
    HashlineApplyResult result;
    QStringList warnings;
};

enum class HashlineSectionOp { noop, update };

struct HashlineSectionResult {
    QString path;
    HashlineSectionOp op = HashlineSectionOp::noop;
    QString header; // "[PATH#TAG]" of the content now on disk
    std::optional<qint64> firstChangedLine; // update only
    QStringList warnings;
};

struct HashlinePatcherApplyResult {
    std::vector<HashlineSectionResult> sections;
};

using PreparedOutcome = std::expected<HashlinePreparedSection, ToolFailure>;
using SectionOutcome = std::expected<HashlineSectionResult, ToolFailure>;
using PatchOutcome = std::expected<HashlinePatcherApplyResult, ToolFailure>;

class HashlinePatcher {
public:
    HashlinePatcher(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots);

    // The patch must outlive the call.
    QCoro::Task<PatchOutcome> apply(HashlinePatch const& patch);
    // Reads and applies in memory; never writes.
    QCoro::Task<PreparedOutcome> prepare(HashlinePatchSection section);
    // Writes when the content changed, and remembers what is on disk.
    QCoro::Task<SectionOutcome> commit(HashlinePreparedSection const& prepared);

private:
    struct ReadOutcome {
        bool found = false;
        QString text;
    };
    QCoro::Task<std::expected<ReadOutcome, ToolFailure>> tryRead(QString path);
    QCoro::Task<QString> readBinaryBom(QString path);
    std::optional<QString> recoverSectionPathFromTag(HashlinePatchSection const& section, QString const& canonical);
    std::expected<void, ToolFailure> applyWithGuards(HashlinePreparedSection& prepared);
    std::expected<void, ToolFailure> assertSeenLines(HashlinePreparedSection const& prepared);
    QCoro::Task<PatchOutcome> commitAll(std::vector<HashlinePreparedSection> const& prepared);
    ToolFailure mismatchError(HashlinePreparedSection const& prepared);
    QString canonicalPath(QString const& path) const;

    ExecutionEnvPtr m_env;
    std::shared_ptr<HashlineSnapshotStore> m_snapshots;
};

// The answer for a one-section patch that changed nothing.
QString noChangeDiagnostic(QString const& path);
// Distinct numbers ascending, runs as "first-last", joined with ", ".
QString formatLineRanges(std::vector<qint64> lines);
// Two lines around every anchor of the current text, anchors starred, gaps as "...".
QString formatAnchoredContext(QString const& text, std::vector<qint64> const& anchors);

} // namespace tessarin::agent_harness
