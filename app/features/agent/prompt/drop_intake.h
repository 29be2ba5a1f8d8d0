#pragma once

// Files, folders and images dropped onto the assistant's composer become attachments; each
// item that cannot be attached gives one short problem, and files inside a dropped folder a
// note, so that one bad item never stops the others.

#include "app/features/agent/model/agent_folder_service.h"
#include "app/features/agent/model/file_attachment.h"
#include "app/features/agent/model/io_agent_image_store.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tessarin::agent::prompt {

struct AgentDroppedFile {
    std::optional<QString> path;
    std::optional<QByteArray> bytes;
    std::optional<QString> name;
    std::optional<QString> mime;
};

struct AgentDropResult {
    std::vector<model::AgentFileAttachment> attachments;
    QStringList problems;
    QStringList notes;
};

class IoAgentDropService {
public:
    // The largest file that is attached by path: 100 MiB.
    static constexpr std::int64_t maxFileBytes = 104'857'600;

    IoAgentDropService(model::AgentFolderService folders, model::IoAgentImageStore images);

    QCoro::Task<AgentDropResult> process(std::vector<AgentDroppedFile> items, QStringList existingPaths = {}) const;
    AgentDropResult processNow(std::vector<AgentDroppedFile> const& items, QStringList const& existingPaths = {}) const;

    // The trimmed path made absolute and normalised: how dropped paths are compared.
    static QString key(QString const& path);

private:
    model::AgentFolderService m_folders;
    model::IoAgentImageStore m_images;
};

} // namespace tessarin::agent::prompt
