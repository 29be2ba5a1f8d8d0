#pragma once
// The wrapper that records a version of every file the assistant's tools change.

#include "app/core/versioning/version_files.h"
#include "app/core/versioning/version_store.h"
#include "app/packages/agent_harness/agent_tool.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin::versioning {

// The wrapper works on the harness's tool type and hands back tools of the same type.
using agent_harness::AgentTool;
using agent_harness::AgentToolPtr;
using agent_harness::ApprovalTier;
using agent_harness::Json;
using agent_harness::ToolExecutionResult;
using agent_harness::ToolExecutor;
using agent_harness::ToolOutcome;
using agent_harness::ToolProgress;

// What the run engine hands to the wrapper besides the tools.
struct VersioningContext {
    // Extra roots (the message's attachment sources, trimmed, in set order) inside which
    // paths are versioned even outside the workspace.
    QStringList attachmentPaths;
    // Captures the whole workspace before and after the tools that change unnamed files.
    std::function<QCoro::Task<void>(bool before, QString toolName)> capture;
    std::function<std::optional<QString>()> messageId;
    std::function<std::optional<QString>()> sessionId;
    std::shared_ptr<VersionStore> store;
    UserId userId;
    // Trimmed and not empty.
    QString workspaceRoot;
};

// Replaces every versioned tool of the list by one that records a version of the files it
// names before and after it runs (and captures the workspace around shell runs); other
// tools come back as the same objects, in the same order.
std::vector<AgentToolPtr> wrapWithVersioning(std::vector<AgentToolPtr> const& tools, VersioningContext context);

// Records bytes just written (or about to be overwritten) by an editor or a tool.
struct TrackOptions {
    VersionAuthor author = VersionAuthor::user;
    std::optional<QString> messageId;
    std::optional<QString> sessionId;
};
QCoro::Task<void> trackBytes(VersionStore& store, QByteArray bytes, QString path, QString name, QString summary,
    QString toolName, UserId userId, TrackOptions options = {});

// The hint appended to the third single DOCX edit of one file within one message.
QString docxBatchHintFor(QString const& path);

// The path made absolute against the root when it lies inside the root, else none.
std::optional<QString> resolveInWorkspace(QString const& root, QString const& path);
// resolveInWorkspace, else the path as written when it lies under an attachment path.
std::optional<QString> resolveVersionedPath(
    QString const& root, QString const& value, QStringList const& attachmentPaths);

} // namespace tessarin::versioning
