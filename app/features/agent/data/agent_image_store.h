#pragma once

// The part of the agent image store the chat store uses: deleting stored images that no
// attachment refers to any more. Only files inside the store's own folder are ever deleted.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

namespace tessarin::agent::data {

class AgentImageStore {
public:
    virtual ~AgentImageStore() = default;
    // Deletes each path that lies inside the images folder and exists; other paths are
    // skipped and a failure on one file is ignored.
    virtual QCoro::Task<> deletePaths(QStringList paths) = 0;
};

// The store over a folder of the file system.
class FolderAgentImageStore final : public AgentImageStore {
public:
    explicit FolderAgentImageStore(QString folder);
    QString const& folder() const { return m_folder; }
    QCoro::Task<> deletePaths(QStringList paths) override;
    // Whether path names an entry strictly inside the folder, after resolving "..", links
    // and relative parts.
    bool contains(QString const& path) const;

private:
    QString m_folder;
};

// "agent_images" in the application data folder.
QString defaultAgentImagesFolder();

} // namespace tessarin::agent::data
