#pragma once

// The system prompt of a direct run, assembled section by section from fixed texts and from
// what the run has at hand, and the project instructions read from the workspace folder.

#include "app/features/agent/model/agent_mode.h"
#include "app/packages/agent_harness/conversation.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessarin::agent::prompt {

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

class AgentHarnessRunner {
public:
    static QString buildDirectSystemPrompt(DirectSystemPromptInputs const& inputs);
    static QString projectInstructionsSection(ProjectInstructions const& instructions);
    // Whether an attachment is listed as a file on disk in the prompt: PDF and Word files.
    static bool isDocumentAttachment(QString const& fileName);
    // Stored assistant text as a message of the conversation history.
    static agent_harness::AssistantMessage assistantHistoryMessage(QString const& text);
};

} // namespace tessarin::agent::prompt
