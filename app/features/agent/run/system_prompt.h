#pragma once

// The inputs of a direct run's system prompt and the project instructions read from the
// workspace folder. The prompt itself is built by AgentHarnessRunner (request_shaping.h).

#include "app/features/agent/model/agent_mode.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessarin::agent::run {

struct ProjectInstructions {
    std::optional<QString> source;
    QString text;
    bool truncated = false;

    bool isEmpty() const { return text.trimmed().isEmpty(); }
    QString toString() const;
};

// How much of an instructions file is read.
inline constexpr std::int64_t projectInstructionsMaxBytes = 32'768;

// "AGENTS.md", else "CLAUDE.md", at the root; never fails (unreadable files are logged).
ProjectInstructions loadProjectInstructionsNow(QString const& root);
QCoro::Task<ProjectInstructions> loadProjectInstructions(QString root);

struct AttachedDocument {
    std::optional<QString> mime;
    QString name;
    QString path;
};

struct AttachedFolder {
    std::int64_t files = 0;
    QString path;
};

struct DirectSystemPromptInputs {
    std::vector<AttachedDocument> attachedDocuments;
    std::vector<AttachedFolder> attachedFolders;
    bool autonomous = false;
    std::optional<QString> contextTitle;
    bool hasPdfBytes = false;
    bool hasFileTools = false;
    bool subagents = false;
    bool hasTools = false;
    bool webGrounding = false;
    model::AgentMode mode = model::AgentMode::write;
    std::optional<QString> pdfContext;
    bool onlyReadPdf = false;
    ProjectInstructions projectInstructions;
    std::optional<QString> regulationExcerpt;
    QStringList overlays;
    QStringList toolNames;
    std::optional<QString> workspaceRoot;
};

} // namespace tessarin::agent::run
