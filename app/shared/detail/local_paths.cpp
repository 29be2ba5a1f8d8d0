#include "app/shared/detail/local_paths.h"

#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace tessarin::detail {

namespace {

    QString titleFor(QString const& path, QString const& title)
    {
        QString const trimmed = title.trimmed();
        return trimmed.isEmpty() ? QFileInfo(path).fileName() : trimmed;
    }

    QString extensionOf(QString const& path) { return QFileInfo(path).suffix().toLower(); }

    bool isImageExtension(QString const& extension)
    {
        static QStringList const images { "png", "jpg", "jpeg", "gif", "webp", "bmp", "svg" };
        return images.contains(extension);
    }

} // namespace

std::optional<QString> languageIdForExtension(QString const& extension)
{
    static QHash<QString, QString> const languages {
        { "txt", "plaintext" },
        { "text", "plaintext" },
        { "log", "plaintext" },
        { "md", "markdown" },
        { "markdown", "markdown" },
        { "json", "json" },
        { "yaml", "yaml" },
        { "yml", "yaml" },
        { "toml", "toml" },
        { "xml", "xml" },
        { "html", "html" },
        { "css", "css" },
        { "js", "javascript" },
        { "ts", "typescript" },
        { "py", "python" },
        { "cpp", "cpp" },
        { "h", "cpp" },
        { "c", "c" },
        { "rs", "rust" },
        { "go", "go" },
        { "sh", "shell" },
        { "tex", "latex" },
        { "csv", "csv" },
        { "sql", "sql" },
    };
    auto const it = languages.find(extension.toLower());
    if (it == languages.end())
        return std::nullopt;
    return *it;
}

std::optional<QString> normalizeLocalExplorerPath(QString const& raw)
{
    QString const text = raw.trimmed();
    if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        QUrl const url(text);
        QString const local = url.isValid() ? url.toLocalFile() : QString();
        if (local.isEmpty())
            return std::nullopt;
        return QFileInfo(local).absoluteFilePath();
    }
    if (text.isEmpty() || !QFileInfo(text).isAbsolute())
        return std::nullopt;
    return QFileInfo(text).absoluteFilePath();
}

std::optional<QString> resolveLocalExplorerPath(QString const& raw)
{
    auto const path = normalizeLocalExplorerPath(raw);
    if (!path || !QFileInfo::exists(*path))
        return std::nullopt;
    return path;
}

std::optional<DetailTab> previewDetailTabForLocalPath(QString const& raw, QString const& title)
{
    QString path = raw.trimmed();
    if (path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile().trimmed();
    if (path.isEmpty())
        return std::nullopt;
    QString const name = titleFor(path, title);
    QString const extension = extensionOf(path);
    if (extension == u"pdf")
        return PdfFileDetailTab { DetailTabId::pdfFile(path), name, path };
    if (extension == u"docx" || extension == u"doc")
        return DocSingleDetailTab { DetailTabId::docSingle(path), name, path };
    if (isImageExtension(extension))
        return ImageFileDetailTab { DetailTabId::imageFile(path), name, path };
    if (auto const language = languageIdForExtension(extension))
        return TextFileDetailTab { DetailTabId::textFile(path), name, path, false, *language };
    return std::nullopt;
}

DetailTab detailTabForLocalPath(QString const& path, QString const& title, bool readOnlyText)
{
    QString const name = titleFor(path, title);
    QString const extension = extensionOf(path);
    if (extension == u"pdf")
        return PdfFileDetailTab { DetailTabId::pdfFile(path), name, path };
    if (extension == u"docx" || extension == u"doc")
        return DocSingleDetailTab { DetailTabId::docSingle(path), name, path };
    if (auto const language = languageIdForExtension(extension))
        return TextFileDetailTab { DetailTabId::textFile(path), name, path, readOnlyText, *language };
    FileEntry const entry = fileEntryForPath(path, title);
    return FileDetailTab { DetailTabId::file(entry), name, entry };
}

} // namespace tessarin::detail
