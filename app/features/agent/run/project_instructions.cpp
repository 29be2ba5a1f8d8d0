#include "app/features/agent/run/system_prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace tessarin::agent::run {

namespace {

    Q_LOGGING_CATEGORY(agentLog, "agent")

    std::optional<QString> readInstructions(QString const& path, bool& truncated, QString& error)
    {
        QFileInfo const info(path);
        if (!info.exists() || info.size() <= 0)
            return std::nullopt;
        // Only a regular file is read: a pipe or device at that name would block or never end.
        if (!info.isFile()) {
            error = QStringLiteral("not a regular file");
            return std::nullopt;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
            return std::nullopt;
        }
        std::int64_t const length = info.size();
        QByteArray const bytes = file.read(std::min(length, projectInstructionsMaxBytes));
        if (bytes.isEmpty() && file.error() != QFile::NoError) {
            error = file.errorString();
            return std::nullopt;
        }
        truncated = length > projectInstructionsMaxBytes;
        // fromUtf8 replaces malformed sequences, a character cut at the end included.
        return QString::fromUtf8(bytes).trimmed();
    }

} // namespace

QString ProjectInstructions::toString() const
{
    return QStringLiteral("ProjectInstructions(source: ") + source.value_or(QStringLiteral("null"))
        + QStringLiteral(", bytes: ") + QString::number(text.size()) + QStringLiteral(", truncated: ")
        + (truncated ? QStringLiteral("true") : QStringLiteral("false")) + u')';
}

ProjectInstructions loadProjectInstructionsNow(QString const& root)
{
    QString const trimmed = root.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (QString const& name : { QStringLiteral("AGENTS.md"), QStringLiteral("CLAUDE.md") }) {
        bool truncated = false;
        QString error;
        auto const text = readInstructions(trimmed + u'/' + name, truncated, error);
        if (!error.isEmpty())
            qCWarning(agentLog).noquote()
                << QStringLiteral("project instructions skipped (") + name + QStringLiteral("): ") + error;
        if (text && !text->isEmpty())
            return { name, *text, truncated };
    }
    return {};
}

QCoro::Task<ProjectInstructions> loadProjectInstructions(QString root) { co_return loadProjectInstructionsNow(root); }

} // namespace tessarin::agent::run
