#include "app/features/agent/model/file_attachment.h"

#include <QStringList>

#include <cmath>

namespace tessarin::agent::model {

namespace {

    constexpr qsizetype folderManifestBudget = 80'000;
    QString const manifestOmitted = QStringLiteral("(manifest omitted: per-turn folder budget reached)");

    bool endsWithAny(QString const& name, std::initializer_list<char const*> endings)
    {
        QString const lower = name.toLower();
        for (char const* ending : endings)
            if (lower.endsWith(QLatin1String(ending)))
                return true;
        return false;
    }

    QString filesText(std::int64_t count)
    {
        return count == 1 ? QStringLiteral("1 file") : QString::number(count) + QStringLiteral(" files");
    }

    std::optional<QString> nonEmpty(QString const& text) { return text.isEmpty() ? std::nullopt : std::optional(text); }

} // namespace

QString agentAttachmentKindName(AgentAttachmentKind kind)
{
    return kind == AgentAttachmentKind::folder ? QStringLiteral("folder") : QStringLiteral("file");
}

AgentAttachmentKind agentAttachmentKindNamed(QString const& name)
{
    return name == u"folder" ? AgentAttachmentKind::folder : AgentAttachmentKind::file;
}

AgentFileAttachment AgentFileAttachment::fromPersisted(Persisted const& row)
{
    auto const [headerMime, headerPath] = parseBinaryHeader(row.textContent);
    AgentFileAttachment out;
    out.id = row.id;
    out.fileName = row.fileName;
    out.mime = headerMime ? headerMime : row.mime;
    QString const storedPath = row.sourcePath.value_or(QString()).trimmed();
    out.sourcePath = storedPath.isEmpty() ? headerPath : std::optional(storedPath);
    out.sizeBytes = row.sizeBytes;
    out.textContent = row.textContent;
    out.truncated = row.truncated;
    out.kind = agentAttachmentKindNamed(row.kind);
    out.itemCount = row.itemCount;
    return out;
}

std::optional<QString> AgentFileAttachment::mimeForFile(QString const& name, std::optional<QString> const& fallback)
{
    static constexpr std::pair<char const*, char const*> table[] = {
        { ".pdf", "application/pdf" },
        { ".doc", "application/msword" },
        { ".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
        { ".txt", "text/plain" },
        { ".md", "text/markdown" },
        { ".csv", "text/csv" },
        { ".json", "application/json" },
        { ".png", "image/png" },
        { ".jpg", "image/jpeg" },
        { ".jpeg", "image/jpeg" },
        { ".gif", "image/gif" },
        { ".webp", "image/webp" },
        { ".bmp", "image/bmp" },
    };
    QString const lower = name.toLower();
    for (auto const& [ending, mime] : table)
        if (lower.endsWith(QLatin1String(ending)))
            return QString::fromLatin1(mime);
    return fallback;
}

QString AgentFileAttachment::binaryHeader(
    QString const& name, std::int64_t sizeBytes, QString const& path, QString const& mime)
{
    QString out = QStringLiteral("[binary file ") + name + QStringLiteral(" (") + QString::number(sizeBytes)
        + QStringLiteral(" bytes)]");
    if (!path.trimmed().isEmpty())
        out += QStringLiteral("\npath: ") + path.trimmed();
    if (!mime.trimmed().isEmpty())
        out += QStringLiteral("\nmime: ") + mime.trimmed();
    return out;
}

AgentFileAttachment AgentFileAttachment::fromPath(QString const& fileName, QString const& id, std::int64_t sizeBytes,
    QString const& sourcePath, std::optional<QString> const& mime)
{
    AgentFileAttachment out;
    out.id = id;
    out.fileName = fileName.trimmed().isEmpty() ? QStringLiteral("unnamed") : fileName.trimmed();
    out.mime = mimeForFile(out.fileName, mime);
    QString const path = sourcePath.trimmed();
    out.sourcePath = nonEmpty(path);
    out.sizeBytes = sizeBytes;
    out.textContent = binaryHeader(out.fileName, sizeBytes, path, out.mime.value_or(QString()));
    return out;
}

bool AgentFileAttachment::isImageFile(QString const& name)
{
    return endsWithAny(name, { ".png", ".jpg", ".jpeg", ".gif", ".webp", ".bmp" });
}

bool AgentFileAttachment::isHeicFile(QString const& name) { return endsWithAny(name, { ".heic", ".heif" }); }

QString AgentFileAttachment::formatBytes(std::int64_t n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" B");
    static char const* const units[] = { "KB", "MB", "GB" };
    double value = double(n) / 1024.0;
    int unit = 0;
    while (value >= 1024 && unit < 2) {
        value /= 1024.0;
        ++unit;
    }
    QString const number
        = value >= 100 ? QString::number(std::int64_t(std::round(value))) : QString::number(value, 'f', 1);
    return number + u' ' + QLatin1String(units[unit]);
}

std::pair<std::optional<QString>, std::optional<QString>> AgentFileAttachment::parseBinaryHeader(QString const& text)
{
    QStringList const lines = text.split(u'\n');
    if (lines.isEmpty() || !lines.first().startsWith(QStringLiteral("[binary file ")))
        return {};
    std::optional<QString> mime;
    std::optional<QString> path;
    for (qsizetype i = 1; i < lines.size() && i <= 4; ++i) {
        QString const& line = lines[i];
        if (line.startsWith(QStringLiteral("path: ")))
            path = nonEmpty(line.mid(6).trimmed());
        else if (line.startsWith(QStringLiteral("mime: ")))
            mime = nonEmpty(line.mid(6).trimmed());
    }
    return { mime, path };
}

QString AgentFileAttachment::fileContextBlock(std::vector<AgentFileAttachment> const& attachments)
{
    if (attachments.empty())
        return QString();
    QString out = QStringLiteral("File attachments:\n");
    qsizetype budget = folderManifestBudget;
    for (auto const& attachment : attachments) {
        if (attachment.kind == AgentAttachmentKind::folder) {
            QString const path = attachment.sourcePath.value_or(QString()).trimmed();
            out += QStringLiteral("--- folder: ") + (path.isEmpty() ? attachment.fileName : path) + QStringLiteral(" (")
                + filesText(attachment.itemCount) + QStringLiteral(", ") + QString::number(attachment.sizeBytes)
                + QStringLiteral(" bytes) ---\n");
            QString manifest = attachment.textContent.trimmed();
            if (manifest.isEmpty())
                manifest = QStringLiteral("(empty folder)");
            if (budget <= 0) {
                out += manifestOmitted;
            } else if (manifest.size() > budget) {
                out += manifest.left(budget) + u'\n' + manifestOmitted;
                budget = 0;
            } else {
                out += manifest;
                budget -= manifest.size();
            }
        } else {
            out += QStringLiteral("--- file: ") + attachment.fileName + QStringLiteral(" (")
                + QString::number(attachment.sizeBytes) + QStringLiteral(" bytes) ---\n") + attachment.textContent;
        }
        out += u'\n';
    }
    // Trailing white space of the last body is not part of the block.
    qsizetype end = out.size();
    while (end > 0 && out.at(end - 1).isSpace())
        --end;
    out.truncate(end);
    return out;
}

} // namespace tessarin::agent::model
