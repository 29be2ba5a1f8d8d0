#pragma once

// Attaching a folder to a message: the model receives a manifest (the sorted relative paths
// of the folder's files, with a count and a total size), never the files themselves.

#include "app/features/agent/model/file_attachment.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tessarin::agent::model {

// Exactly one of attachment and error is set.
struct AgentFolderResult {
    std::optional<AgentFileAttachment> attachment;
    std::optional<QString> error;
    std::optional<QString> notice;
};

struct FolderManifest {
    QString text;
    std::int64_t fileCount = 0;
    std::int64_t totalBytes = 0;
    bool truncated = false;
    bool capped = false;
};

// (relative path, size) pairs; listed paths are capped at 2,000 lines and 40,000 characters.
FolderManifest buildFolderManifest(std::vector<std::pair<QString, std::int64_t>> const& entries, bool capped);

class AgentFolderService {
public:
    // The scan stops at this many files and this depth, and skips hidden entries and tool
    // folders such as "node_modules".
    static constexpr std::int64_t scanFileCap = 20'000;
    static constexpr int scanDepth = 20;

    AgentFolderResult attach(QString const& id, QString const& path) const;
};

} // namespace tessarin::agent::model
