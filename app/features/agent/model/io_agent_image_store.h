#pragma once

// Copies of the images attached to messages, kept in a private images folder under content
// addresses (the SHA-256 of the bytes and the extension), so that the same picture stored
// twice is one file and a stored copy outlives the file it came from.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <optional>

namespace tessarin::agent::model {

struct StoredAgentImage {
    QString path;
    QString fileName;
    QString mime;
    std::int64_t sizeBytes = 0;
};

class IoAgentImageStore {
public:
    // The largest image the store keeps: 100 MiB.
    static constexpr std::int64_t maxImageBytes = 104'857'600;

    explicit IoAgentImageStore(QString folder);
    QString const& folder() const { return m_folder; }

    // Fails with the user's text for empty or HEIC images, images over the size cap and
    // folders or files that cannot be written.
    std::expected<StoredAgentImage, QString> storeBytes(
        QByteArray const& bytes, QString const& name, std::optional<QString> const& mime) const;
    // Reads the file (a regular file, checked against the cap before reading) and stores it.
    std::expected<StoredAgentImage, QString> storeFile(
        QString const& name, std::optional<QString> const& mime, QString const& path) const;

private:
    QString m_folder;
};

} // namespace tessarin::agent::model
