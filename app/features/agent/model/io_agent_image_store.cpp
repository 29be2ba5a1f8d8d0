#include "app/features/agent/model/io_agent_image_store.h"

#include "app/features/agent/model/file_attachment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tessarin::agent::model {

namespace {

    QString const heicRefused = QStringLiteral("HEIC images are not supported yet. Export as JPEG or PNG.");

    QString overCapText(QString const& name)
    {
        return name + QStringLiteral(" is over ") + AgentFileAttachment::formatBytes(IoAgentImageStore::maxImageBytes)
            + u'.';
    }

    QString extensionFor(QString const& name, std::optional<QString> const& mime)
    {
        QString const suffix = QFileInfo(name).suffix().toLower();
        if (AgentFileAttachment::isImageFile(name))
            return u'.' + suffix;
        QString const type = mime.value_or(QString()).toLower();
        if (type == u"image/png")
            return QStringLiteral(".png");
        if (type == u"image/jpeg")
            return QStringLiteral(".jpg");
        if (type == u"image/gif")
            return QStringLiteral(".gif");
        if (type == u"image/webp")
            return QStringLiteral(".webp");
        if (type == u"image/bmp")
            return QStringLiteral(".bmp");
        return suffix.isEmpty() ? QStringLiteral(".png") : u'.' + suffix;
    }

} // namespace

IoAgentImageStore::IoAgentImageStore(QString folder)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
}

std::expected<StoredAgentImage, QString> IoAgentImageStore::storeBytes(
    QByteArray const& bytes, QString const& name, std::optional<QString> const& mime) const
{
    if (bytes.isEmpty())
        return std::unexpected(QStringLiteral("Image is empty."));
    if (AgentFileAttachment::isHeicFile(name))
        return std::unexpected(heicRefused);
    QString const cleanName = name.trimmed().isEmpty() ? QStringLiteral("image") : name.trimmed();
    if (bytes.size() > maxImageBytes)
        return std::unexpected(overCapText(cleanName));
    if (!QDir().mkpath(m_folder))
        return std::unexpected(QStringLiteral("Could not create the images folder."));
    QString const extension = extensionFor(cleanName, mime);
    QString const digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    QString const target = m_folder + u'/' + digest + extension;
    // A stored copy is never rewritten: its name is its content.
    if (!QFileInfo::exists(target)) {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return std::unexpected(QStringLiteral("Could not store ") + cleanName + u'.');
    }
    QString const storedMime = AgentFileAttachment::mimeForFile(QStringLiteral("image") + extension, mime)
                                   .value_or(QStringLiteral("image/png"));
    return StoredAgentImage { target, cleanName, storedMime, bytes.size() };
}

std::expected<StoredAgentImage, QString> IoAgentImageStore::storeFile(
    QString const& name, std::optional<QString> const& mime, QString const& path) const
{
    QString const trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return std::unexpected(QStringLiteral("Image path is empty."));
    if (AgentFileAttachment::isHeicFile(trimmed))
        return std::unexpected(heicRefused);
    QFileInfo const info(trimmed);
    QString const segment = info.fileName();
    if (!info.isFile())
        return std::unexpected(QStringLiteral("Could not read ") + segment + u'.');
    if (info.size() > maxImageBytes)
        return std::unexpected(overCapText(segment));
    QFile file(trimmed);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("Could not read ") + segment + u'.');
    // The cap is checked again on what was read, in case the file grew meanwhile.
    QByteArray const bytes = file.read(maxImageBytes + 1);
    if (bytes.size() > maxImageBytes)
        return std::unexpected(overCapText(segment));
    return storeBytes(bytes, name.trimmed(), mime);
}

} // namespace tessarin::agent::model
