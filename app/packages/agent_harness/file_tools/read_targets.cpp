#include "app/packages/agent_harness/file_tools/read_targets.h"

#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/file_tools/tool_args.h"
#include "app/packages/agent_harness/read/archive_reader.h"
#include "app/packages/agent_harness/read/line_window.h"
#include "app/packages/agent_harness/read/sqlite_target.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace tessarin::agent_harness {

namespace {

    QString const entryLabel = QStringLiteral("archive entry");

    ToolFailure failure(QString message) { return ToolFailure::other(std::move(message)); }

    std::expected<QString, QString> memberText(
        ArchiveReader const& reader, QString const& memberPath, ReadSelector const& selector)
    {
        auto const bytes = reader.readFileBytes(memberPath);
        if (!bytes)
            return std::unexpected(bytes.error());
        auto const text = decodeUtf8Text(*bytes);
        if (!text)
            return QStringLiteral("[Cannot read binary archive entry '") + memberPath + QStringLiteral("' (")
                + formatToolSize(bytes->size()) + QStringLiteral(")]");
        auto const lines = splitTextLines(*text);
        LineSource const source = linesOf(lines);
        bool const raw = readsRaw(selector);
        auto const* ranges = lineSelector(selector);
        if (ranges && ranges->ranges.size() > 1)
            return formatMultiRange(source, entryLabel, false, ranges->ranges, raw).text;
        std::optional<qint64> offset;
        std::optional<qint64> limit;
        if (ranges) {
            qint64 const start = ranges->ranges.front().start;
            if (start > source.count)
                return lineBeyondEndText(start, source.count, entryLabel);
            OffsetLimit const window = selToOffsetLimit(selector);
            offset = window.offset;
            limit = window.limit;
        }
        auto selected = selectAndTruncate(source, entryLabel, raw, offset, limit);
        if (!selected)
            return std::unexpected(selected.error());
        return selected->text;
    }

    std::expected<QString, QString> directoryListing(
        ArchiveReader const& reader, QString const& path, ReadSelector const& selector)
    {
        auto const* ranges = lineSelector(selector);
        if (ranges && ranges->ranges.size() > 1)
            return std::unexpected(
                QStringLiteral("Multi-range line selectors are not supported for archive directory listings."));
        OffsetLimit const window = selToOffsetLimit(selector);
        auto const children = reader.listDirectory(path);
        if (!children)
            return std::unexpected(children.error());
        qint64 const skip = window.offset && *window.offset >= 2 ? *window.offset - 1 : 0;
        qint64 const limit = window.limit.value_or(500);
        QStringList lines;
        for (qint64 i = skip; i < qint64(children->size()) && qint64(lines.size()) < limit; ++i) {
            auto const& child = (*children)[size_t(i)];
            if (child.node.isDirectory)
                lines << child.name + u'/';
            else if (child.node.size > 0)
                lines << child.name + QStringLiteral(" (") + formatToolSize(child.node.size) + u')';
            else
                lines << child.name;
        }
        if (lines.isEmpty())
            return QStringLiteral("(empty archive directory)");
        return truncateHead(lines.join(u'\n'), std::nullopt).content;
    }

    // The worker's lambda is made outside any coroutine: g++ 12 destroys the captures of a
    // lambda made inside a coroutine body twice.
    QFuture<std::expected<ArchiveReader, QString>> decodeInBackground(QByteArray const& data, ArchiveFormat format)
    {
        return QtConcurrent::run([data, format] { return ArchiveReader::decode(data, format); });
    }

    QCoro::Task<TargetOutcome> readArchiveCandidate(
        ExecutionEnvPtr env, QString argument, ArchivePathCandidate candidate, CancelTokenPtr token)
    {
        auto const size = co_await env->fileSize(candidate.archivePath);
        if (!size)
            co_return std::unexpected(size.error().toToolFailure());
        if (*size > maxArchiveBytes)
            co_return std::unexpected(failure(archiveTooLargeText(*size)));
        auto const bytes = co_await env->readBinaryFile(candidate.archivePath);
        if (!bytes)
            co_return std::unexpected(bytes.error().toToolFailure());
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        ArchiveFormat const format = archiveFormatFromPath(candidate.archivePath).value_or(ArchiveFormat::zip);
        // Inflating up to 256 MiB is work for a worker thread, not for the event loop.
        QFuture<std::expected<ArchiveReader, QString>> work = decodeInBackground(bytes->bytes, format);
        auto decoded = co_await work;
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        if (!decoded)
            co_return std::unexpected(failure(decoded.error()));

        SplitReadPath const split = splitPathAndSel(candidate.member);
        auto parsed = parseSel(split.selector);
        if (!parsed)
            co_return std::unexpected(failure(parsed.error()));
        ReadSelector selector = *parsed;
        QString memberPath = split.path;
        std::optional<ArchiveNode> node = decoded->getNode(memberPath);
        if (!node && !memberPath.isEmpty()) {
            // "archive.zip:1-20": the member was a selector on the root.
            auto const asSelector = parseSel(memberPath);
            if (asSelector && !isNoSelector(*asSelector)) {
                node = ArchiveNode { QString(), true, 0 };
                selector = *asSelector;
                memberPath.clear();
            }
        }
        if (!node)
            co_return std::unexpected(
                failure(QStringLiteral("Path '") + argument + QStringLiteral("' not found inside archive")));
        auto const text = node->isDirectory ? directoryListing(*decoded, node->path, selector)
                                            : memberText(*decoded, node->path, selector);
        if (!text)
            co_return std::unexpected(failure(text.error()));
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        co_return std::optional { ToolExecutionResult::text(*text) };
    }

} // namespace

QCoro::Task<TargetOutcome> tryReadArchive(ExecutionEnvPtr env, QString argument, CancelTokenPtr token)
{
    for (ArchivePathCandidate const& candidate : parseArchivePathCandidates(argument)) {
        auto const info = co_await env->fileInfo(candidate.archivePath);
        if (!info || info->kind != FileKind::file)
            continue;
        co_return co_await readArchiveCandidate(env, argument, candidate, token);
    }
    co_return std::optional<ToolExecutionResult> {};
}

QCoro::Task<TargetOutcome> tryReadSqlite(ExecutionEnvPtr env, QString argument)
{
    for (SqlitePathCandidate const& candidate : parseSqlitePathCandidates(argument)) {
        auto const info = co_await env->fileInfo(candidate.path);
        if (!info || info->kind != FileKind::file)
            continue;
        auto const selector = parseSqliteSelector(candidate.selector, candidate.query);
        if (!selector)
            co_return std::unexpected(failure(selector.error()));
        co_return std::optional { ToolExecutionResult::text(
            QStringLiteral("[SQLite database reads are not supported in this environment (no SQLite engine "
                           "available); ")
            + candidate.path + QStringLiteral(" was not opened.]")) };
    }
    co_return std::optional<ToolExecutionResult> {};
}

} // namespace tessarin::agent_harness
