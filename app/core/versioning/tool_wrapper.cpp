#include "app/core/versioning/tool_wrapper.h"

#include "app/core/versioning/file_types.h"

#include <QHash>

namespace tessarin::versioning {

namespace {

    struct VersionedTool {
        QStringList beforeKeys;
        QStringList afterKeys;
        bool captures = false;
    };

    std::optional<VersionedTool> versionedToolFor(QString const& name)
    {
        static QStringList const fileKeys { QStringLiteral("file"), QStringLiteral("output"), QStringLiteral("path"),
            QStringLiteral("outDir") };
        static QStringList const named { QStringLiteral("docx_edit"), QStringLiteral("docx_insert"),
            QStringLiteral("docx_replace"), QStringLiteral("docx_delete"), QStringLiteral("docx_batch"),
            QStringLiteral("docx_manage"), QStringLiteral("download_pdf"), QStringLiteral("write"),
            QStringLiteral("edit") };
        if (named.contains(name))
            return VersionedTool { fileKeys, fileKeys, false };
        if (name == QLatin1String("bash"))
            return VersionedTool { fileKeys, fileKeys, true };
        if (name == QLatin1String("pdf_merge") || name == QLatin1String("pdf_compress"))
            return VersionedTool { { QStringLiteral("output") }, { QStringLiteral("output") }, false };
        if (name == QLatin1String("pdf_split"))
            return VersionedTool { {}, { QStringLiteral("outDir") }, true };
        return std::nullopt;
    }

    bool isSingleDocxEdit(QString const& name)
    {
        return name == QLatin1String("docx_edit") || name == QLatin1String("docx_insert")
            || name == QLatin1String("docx_replace") || name == QLatin1String("docx_delete");
    }

    // Everything one wrapped tool set shares: the run engine's context and the edit counter.
    struct WrapState {
        VersioningContext context;
        QHash<QString, int> docxEdits;
    };

    std::optional<QString> nonBlankString(Json const& args, QString const& key)
    {
        if (!args.is_object())
            return std::nullopt;
        auto it = args.find(key.toStdString());
        if (it == args.end() || !it->is_string())
            return std::nullopt;
        QString const text = QString::fromStdString(it->get<std::string>()).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }

    QStringList versionedPaths(WrapState const& state, Json const& args, QStringList const& keys)
    {
        QStringList out;
        for (auto const& key : keys) {
            auto value = nonBlankString(args, key);
            if (!value)
                continue;
            auto resolved = resolveVersionedPath(state.context.workspaceRoot, *value, state.context.attachmentPaths);
            if (resolved && !out.contains(*resolved))
                out << *resolved;
        }
        return out;
    }

    bool sizeAllowed(QString const& path)
    {
        auto size = versionFileSize(path);
        return !size || *size <= maxVersionedFileBytes;
    }

    std::optional<QString> current(std::function<std::optional<QString>()> const& getter)
    {
        return getter ? getter() : std::nullopt;
    }

    QCoro::Task<void> commitBefore(std::shared_ptr<WrapState> state, QString toolName, QString path, QByteArray bytes)
    {
        QString const name = fileNameOf(path);
        if (isExcludedFromVersioning(name))
            co_return;
        auto& store = *state->context.store;
        auto document = co_await store.ensureDocument(path, path, state->context.userId);
        CommitOptions options;
        options.author = VersionAuthor::system;
        options.changeKind = VersionChangeKind::modified;
        options.messageId = current(state->context.messageId);
        options.sessionId = current(state->context.sessionId);
        co_await store.commitVersion(
            std::move(bytes), document.id, name, QStringLiteral("Before ") + toolName, toolName, options);
    }

    QCoro::Task<void> commitAfter(
        std::shared_ptr<WrapState> state, QString toolName, QString path, std::optional<QByteArray> snapshot)
    {
        if (!sizeAllowed(path))
            co_return;
        auto read = readFileForVersion(path);
        using Status = VersionFileRead::Status;
        if (read.status != Status::ok && read.status != Status::missing) {
            if (read.status == Status::changing)
                qCWarning(lcVersionFiles).noquote() << "Not versioned after" << toolName << ":" << path << read.problem;
            co_return;
        }
        QString const name = fileNameOf(path);
        if (isExcludedFromVersioning(name))
            co_return;
        bool const gone = read.status == Status::missing;
        if (gone && !snapshot)
            co_return;
        if (!gone && snapshot && *snapshot == read.bytes)
            co_return;
        auto& store = *state->context.store;
        auto document = co_await store.ensureDocument(path, path, state->context.userId);
        CommitOptions options;
        options.messageId = current(state->context.messageId);
        options.sessionId = current(state->context.sessionId);
        if (gone) {
            options.author = VersionAuthor::agent;
            options.changeKind = VersionChangeKind::deleted;
            co_await store.commitVersion(
                {}, document.id, name, QStringLiteral("Deleted by ") + toolName, toolName, options);
            co_return;
        }
        options.changeKind = snapshot ? VersionChangeKind::modified : VersionChangeKind::created;
        co_await store.commitVersion(std::move(read.bytes), document.id, name, {}, toolName, options);
    }

    QCoro::Task<void> captureQuietly(std::shared_ptr<WrapState> state, bool before, QString toolName)
    {
        if (!state->context.capture)
            co_return;
        try {
            co_await state->context.capture(before, toolName);
        } catch (...) {
        }
    }

    QCoro::Task<ToolOutcome> runVersioned(std::shared_ptr<WrapState> state, AgentToolPtr inner, VersionedTool table,
        Json args, agent_harness::CancelTokenPtr token, std::optional<ToolProgress> progress)
    {
        QString const toolName = inner->name;
        if (table.captures)
            co_await captureQuietly(state, true, toolName);

        std::vector<std::pair<QString, QByteArray>> snapshots;
        for (auto const& path : versionedPaths(*state, args, table.beforeKeys)) {
            if (!sizeAllowed(path))
                continue;
            auto read = readFileForVersion(path);
            if (read.status == VersionFileRead::Status::ok)
                snapshots.emplace_back(path, std::move(read.bytes));
            else if (read.status == VersionFileRead::Status::changing)
                qCWarning(lcVersionFiles).noquote()
                    << "Not versioned before" << toolName << ":" << path << read.problem;
        }
        for (auto const& [path, bytes] : snapshots) {
            try {
                co_await commitBefore(state, toolName, path, bytes);
            } catch (...) {
                // Versioning never gets in the way of the tool.
            }
        }

        ToolOutcome outcome = co_await inner->execute(args, token, progress);
        // A failed tool is passed on as it is: there is nothing after it worth recording.
        if (!outcome)
            co_return outcome;
        ToolExecutionResult result = std::move(*outcome);

        bool const dryRun
            = args.is_object() && args.contains("dryRun") && args["dryRun"].is_boolean() && args["dryRun"].get<bool>();
        if (!dryRun) {
            for (auto const& path : versionedPaths(*state, args, table.afterKeys)) {
                std::optional<QByteArray> snapshot;
                for (auto const& [p, bytes] : snapshots)
                    if (p == path)
                        snapshot = bytes;
                try {
                    co_await commitAfter(state, toolName, path, std::move(snapshot));
                } catch (...) {
                }
            }
            bool const batched = args.is_object() && args.contains("entries") && args["entries"].is_array()
                && !args["entries"].empty();
            if (isSingleDocxEdit(toolName) && !batched) {
                if (auto file = nonBlankString(args, QStringLiteral("file"))) {
                    QString const target
                        = resolveVersionedPath(state->context.workspaceRoot, *file, state->context.attachmentPaths)
                              .value_or(*file);
                    QString const key
                        = current(state->context.messageId).value_or(QString()) + QLatin1Char('|') + target;
                    int const count = ++state->docxEdits[key];
                    if (count == 3) {
                        ToolExecutionResult hinted;
                        hinted.content = result.content;
                        hinted.content.push_back(agent_harness::TextContent { docxBatchHintFor(target) });
                        hinted.isError = false;
                        result = std::move(hinted);
                    }
                }
            }
        }

        if (table.captures)
            co_await captureQuietly(state, false, toolName);

        if (!dryRun) {
            // Blank ids mean no message; otherwise the ids go on exactly as the versions were
            // recorded with them, or the compaction would find none of those versions.
            QString const message = current(state->context.messageId).value_or(QString());
            QString const session = current(state->context.sessionId).value_or(QString());
            if (!message.trimmed().isEmpty() && !session.trimmed().isEmpty()) {
                try {
                    co_await state->context.store->coalesceMessage(message, session);
                } catch (...) {
                }
            }
        }
        co_return result;
    }

} // namespace

QString docxBatchHintFor(QString const& path)
{
    return QStringLiteral("Hint: this is edit #3 to ") + path
        + QStringLiteral(" in this response. Use one docx_batch call with entries for the remaining changes; each "
                         "separate edit rewrites "
                         "the file and adds another backup and history version.");
}

std::vector<AgentToolPtr> wrapWithVersioning(std::vector<AgentToolPtr> const& tools, VersioningContext context)
{
    auto state = std::make_shared<WrapState>();
    state->context = std::move(context);
    std::vector<AgentToolPtr> out;
    out.reserve(tools.size());
    for (auto const& tool : tools) {
        auto table = tool ? versionedToolFor(tool->name) : std::nullopt;
        if (!table || !state->context.store) {
            out.push_back(tool);
            continue;
        }
        auto wrapped = std::make_shared<AgentTool>(*tool);
        wrapped->execute = [state, inner = tool, table = *table](
                               Json args, agent_harness::CancelTokenPtr token, std::optional<ToolProgress> progress) {
            return runVersioned(state, inner, table, std::move(args), std::move(token), std::move(progress));
        };
        out.push_back(std::move(wrapped));
    }
    return out;
}

QCoro::Task<void> trackBytes(VersionStore& store, QByteArray bytes, QString path, QString name, QString summary,
    QString toolName, UserId userId, TrackOptions options)
{
    if (isExcludedFromVersioning(name))
        co_return;
    auto document = co_await store.ensureDocument(path, name, userId);
    CommitOptions commit;
    commit.author = options.author;
    commit.messageId = options.messageId;
    commit.sessionId = options.sessionId;
    co_await store.commitVersion(std::move(bytes), document.id, name, summary, toolName, commit);
}

} // namespace tessarin::versioning
