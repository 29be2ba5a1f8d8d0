#include "app/packages/agent_harness/file_tools/read_tool.h"

#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/file_tools/read_targets.h"
#include "app/packages/agent_harness/file_tools/tool_args.h"
#include "app/packages/agent_harness/file_tools/tool_set.h"
#include "app/packages/agent_harness/hashline/format.h"
#include "app/packages/agent_harness/read/inline_image.h"
#include "app/packages/agent_harness/read/line_window.h"
#include "app/packages/agent_harness/skills/builtin_skills.h"

#include <QStringList>

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <variant>

namespace tessarin::agent_harness {

namespace {

    QString const fileLabel = QStringLiteral("file");

    ToolFailure failure(QString message) { return ToolFailure::other(std::move(message)); }

    // The call as the executor sees it after its arguments are read.
    struct ReadCall {
        ExecutionEnvPtr env;
        std::shared_ptr<HashlineSnapshotStore> snapshots;
        QString filePath; // without the selector, as the model wrote it
        ReadSelector selector;
        std::optional<qint64> offset;
        std::optional<qint64> limit;
        bool hashline = false;
        CancelTokenPtr token;
    };

    QString recordSnapshot(ReadCall const& call, QString const& text, std::vector<qint64> shown)
    {
        QString const normalised = normalizeToLF(stripBom(text).second);
        QString key = call.env->absolutePath(call.filePath);
        if (key.isEmpty())
            key = call.filePath;
        return call.snapshots->record(key, normalised, std::move(shown));
    }

    QString withHashlineHeader(
        ReadCall const& call, QString const& text, std::vector<qint64> shown, QString const& body)
    {
        QString const tag = recordSnapshot(call, text, std::move(shown));
        return QStringLiteral("[") + call.filePath + u'#' + tag + QStringLiteral("]\n") + body;
    }

    // A window of lines from a text held whole.
    std::expected<QString, ToolFailure> readTextContent(ReadCall const& call, QString const& text)
    {
        auto const lines = splitTextLines(text);
        LineSource const source = linesOf(lines);
        bool const raw = readsRaw(call.selector);
        bool const numbered = call.hashline && !raw;
        if (auto const* ranges = lineSelector(call.selector); ranges && ranges->ranges.size() > 1) {
            MultiRangeText const multi = formatMultiRange(source, fileLabel, call.hashline, ranges->ranges, raw);
            if (!numbered)
                return multi.text;
            return withHashlineHeader(call, text, multi.shownLines.value_or(std::vector<qint64> {}), multi.text);
        }
        auto const window = singleRangeWindow(call.selector, source.count, call.offset, call.limit);
        if (!window)
            return window.error(); // a start past the end is an answer, not a failure
        auto const selected
            = selectAndTruncate(source, fileLabel, raw, window->offset, window->limit, numbered, call.filePath);
        if (!selected)
            return std::unexpected(failure(selected.error()));
        if (!numbered)
            return selected->text;
        std::vector<qint64> shown;
        for (qint64 n = 0; n < selected->lineCount; ++n)
            shown.push_back(selected->firstLine + n);
        return withHashlineHeader(call, text, std::move(shown), selected->text);
    }

    bool namesLineWindow(ReadCall const& call)
    {
        return lineSelector(call.selector) != nullptr || (isNoSelector(call.selector) && (call.offset || call.limit));
    }

    // A file too large to hold whole, read a line at a time: only the lines a window can
    // show are kept, the rest are counted. Hashline numbering needs the whole text, so such
    // reads come without it.
    QCoro::Task<std::expected<QString, ToolFailure>> readStreamedWindow(ReadCall const& call)
    {
        std::vector<std::pair<qint64, qint64>> wanted; // [first, last) line indexes worth keeping
        qint64 const keep = defaultMaxLines + 2;
        if (auto const* ranges = lineSelector(call.selector)) {
            for (LineRange const& range : ranges->ranges) {
                qint64 const first = range.start - 1;
                qint64 const last = range.end ? std::min(*range.end, first + keep) : first + keep;
                wanted.emplace_back(first, last);
            }
        } else {
            qint64 const first = !call.offset || *call.offset < 2 ? 0 : *call.offset - 1;
            qint64 const count = call.limit ? std::clamp<qint64>(*call.limit, 0, keep) : keep;
            wanted.emplace_back(first, first + count);
        }
        std::map<qint64, QString> kept;
        qint64 index = 0;
        // Named before the wait: g++ 12 mishandles temporaries with destructors inside a
        // co_await expression.
        std::function<bool(QByteArrayView)> keepWanted = [&](QByteArrayView line) {
            for (auto const& [first, last] : wanted) {
                if (index >= first && index < last) {
                    kept.emplace(index, QString::fromUtf8(line));
                    break;
                }
            }
            ++index;
            return true;
        };
        auto const streamed = co_await call.env->readLines(call.filePath, keepWanted);
        if (!streamed)
            co_return std::unexpected(streamed.error().toToolFailure());
        QString const empty;
        LineSource const source { index, [&kept, &empty](qint64 i) -> QStringView {
                                     auto const it = kept.find(i);
                                     return it == kept.end() ? QStringView(empty) : QStringView(it->second);
                                 } };
        bool const raw = readsRaw(call.selector);
        if (auto const* ranges = lineSelector(call.selector); ranges && ranges->ranges.size() > 1)
            co_return formatMultiRange(source, fileLabel, false, ranges->ranges, raw).text;
        auto const window = singleRangeWindow(call.selector, source.count, call.offset, call.limit);
        if (!window)
            co_return window.error();
        auto const selected
            = selectAndTruncate(source, fileLabel, raw, window->offset, window->limit, false, call.filePath);
        if (!selected)
            co_return std::unexpected(failure(selected.error()));
        co_return selected->text;
    }

    QString tooLargeText(QString const& path, qint64 size)
    {
        return QStringLiteral("File '%1' is %2 (%3 bytes), above the %4-byte limit for reading a file whole. Read a "
                              "line window instead (%1:1-2000, or offset and limit), or use bash: sed -n '1,2000p' %1")
            .arg(path, formatToolSize(size))
            .arg(size)
            .arg(maxWholeReadBytes);
    }

    // The worker's lambda is made outside any coroutine: g++ 12 destroys the captures of a
    // lambda made inside a coroutine body twice.
    QFuture<std::expected<InlineImageResult, QString>> prepareInBackground(QByteArray const& bytes, ImageFormat format)
    {
        return QtConcurrent::run([bytes, format] { return processImage(bytes, format); });
    }

    QCoro::Task<ToolOutcome> readImage(ReadCall const& call, QByteArray bytes, ImageFormat format)
    {
        if (!isNoSelector(call.selector))
            co_return std::unexpected(failure(QStringLiteral("Line selectors (:N, :A-B, :raw) apply to text files; '")
                + call.filePath + QStringLiteral("' is an image.")));
        // Decoding and re-encoding a large picture is work for a worker thread.
        QFuture<std::expected<InlineImageResult, QString>> work = prepareInBackground(bytes, format);
        auto const prepared = co_await work;
        if (!prepared)
            co_return std::unexpected(failure(prepared.error()));
        ToolExecutionResult result;
        result.content.push_back(TextContent { imageNoteHeader(call.filePath, *prepared) });
        result.content.push_back(ImageContent { prepared->data, prepared->mimeType });
        co_return result;
    }

    // What the file part of a call gave: the text to shape, or a finished result (an image,
    // a streamed window).
    using Loaded = std::expected<std::variant<QString, ToolExecutionResult>, ToolFailure>;

    std::expected<std::optional<QString>, ToolFailure> builtinText(QString const& path)
    {
        if (!path.startsWith(QString::fromLatin1(builtinSkillsPrefix)))
            return std::optional<QString> {};
        std::optional<QString> text = builtinSkillTextAt(path);
        if (text && text->isEmpty())
            text = builtinSkillTextAt(path);
        if (text && text->isEmpty())
            return std::unexpected(failure(QStringLiteral("read ") + path
                + QStringLiteral(": builtin resource resolved empty after retry — the compiled-in skill content is "
                                 "missing; report this as a harness defect")));
        return text;
    }

    QCoro::Task<Loaded> followPointer(ReadCall const& call, FileError readError)
    {
        auto const pointerText = co_await call.env->readTextFile(skillPointerPath(call.filePath));
        auto const pointer
            = followSkillPointer(call.filePath, pointerText ? std::optional(*pointerText) : std::optional<QString> {});
        if (auto const* resolved = std::get_if<SkillPointerResolved>(&pointer))
            co_return resolved->text;
        if (auto const* refused = std::get_if<SkillPointerRefused>(&pointer))
            co_return std::unexpected(failure(QStringLiteral("read ") + call.filePath
                + QStringLiteral(": skill pointer refused: ") + refused->reason));
        co_return std::unexpected(readError.toToolFailure());
    }

    // The file's bytes offered to the image and video readers, else its text.
    QCoro::Task<Loaded> fromBytes(ReadCall const& call, QByteArray bytes)
    {
        auto const format = detectImageFormat(bytes);
        if (format) {
            auto image = co_await readImage(call, bytes, *format);
            if (!image)
                co_return std::unexpected(image.error());
            co_return std::move(*image);
        }
        if (hasVideoExtension(call.filePath) && !isNoSelector(call.selector))
            co_return std::unexpected(failure(QStringLiteral("Line selectors (:N, :A-B, :raw) apply to text files; '")
                + call.filePath + QStringLiteral("' is a video.")));
        // Video files have no reader here: the read goes on as a text read.
        auto decoded = decodeFileText(bytes, call.env->absolutePath(call.filePath));
        if (!decoded)
            co_return std::unexpected(decoded.error().toToolFailure());
        co_return std::move(*decoded);
    }

    QCoro::Task<Loaded> loadFile(ReadCall const& call)
    {
        auto const builtin = builtinText(call.filePath);
        if (!builtin)
            co_return std::unexpected(builtin.error());
        if (*builtin)
            co_return **builtin;
        auto const size = co_await call.env->fileSize(call.filePath);
        if (!size) {
            Loaded followed = co_await followPointer(call, size.error());
            co_return followed;
        }
        if (*size > maxWholeReadBytes) {
            if (!namesLineWindow(call))
                co_return std::unexpected(failure(tooLargeText(call.filePath, *size)));
            auto const text = co_await readStreamedWindow(call);
            if (!text)
                co_return std::unexpected(text.error());
            co_return ToolExecutionResult::text(*text);
        }
        auto read = co_await call.env->readBinaryFile(call.filePath);
        if (!read) {
            Loaded followed = co_await followPointer(call, read.error());
            co_return followed;
        }
        if (auto cancelled = cancellationOf(call.token))
            co_return std::unexpected(*cancelled);
        Loaded loaded = co_await fromBytes(call, std::move(read->bytes));
        co_return loaded;
    }

    QCoro::Task<TargetOutcome> readExtendedTarget(ReadCall const& call, QString argument)
    {
        auto archive = co_await tryReadArchive(call.env, argument, call.token);
        if (!archive || *archive)
            co_return archive;
        auto sqlite = co_await tryReadSqlite(call.env, argument);
        if (sqlite && *sqlite) {
            if (auto cancelled = cancellationOf(call.token))
                co_return std::unexpected(*cancelled);
        }
        co_return sqlite;
    }

    // The call lives on the heap: the coroutines below keep references to it across their
    // waits, and an aggregate moved into a coroutine frame is where g++ 12 miscompiles.
    QCoro::Task<ToolOutcome> execute(
        std::shared_ptr<ReadCall const> held, QString argument, std::optional<QString> notice, bool literalWon)
    {
        ReadCall const& call = *held;
        if (!literalWon) {
            auto extended = co_await readExtendedTarget(call, argument);
            if (!extended)
                co_return std::unexpected(extended.error());
            if (*extended)
                co_return withNotice(std::move(**extended), notice);
        }
        auto loaded = co_await loadFile(call);
        if (!loaded)
            co_return std::unexpected(loaded.error());
        if (auto* done = std::get_if<ToolExecutionResult>(&*loaded))
            co_return withNotice(std::move(*done), notice);
        if (auto cancelled = cancellationOf(call.token))
            co_return std::unexpected(*cancelled);
        auto content = readTextContent(call, std::get<QString>(*loaded));
        if (!content)
            co_return std::unexpected(content.error());
        co_return withNotice(ToolExecutionResult::text(*content), notice);
    }

} // namespace

QString readDescription()
{
    QStringList const lines {
        QStringLiteral("Read the contents of a text file or image. Text output is truncated to 2000 lines or 50KB "
                       "(whichever is hit first). Use offset/limit for large text files. Images are returned as base64 "
                       "content. Video files route to a video-capable model when one is available (the bytes are "
                       "attached or described with attribution); otherwise a note names how to configure video "
                       "reading."),
        QString(),
        QStringLiteral("## Path selectors"),
        QString(),
        QStringLiteral("Append a trailing selector to `path` to read exactly the lines you need:"),
        QString(),
        QStringLiteral("- `:N` — start at line N (1-indexed), through end of file. `:N-` is the same."),
        QStringLiteral("- `:A-B` — inclusive line range (`:A..B` works too)."),
        QStringLiteral("- `:A+C` — C lines starting at A."),
        QStringLiteral("- `:R1,R2,…` — multiple ranges, sorted and merged (`:5-16,960-973`); blocks are joined with a "
                       "`…` separator and ranges past end of file are reported as skipped."),
        QStringLiteral("- `:raw` — verbatim content: no line numbers, no hashline header, no notices. Combine as "
                       "`:raw:50-100` or `:50-100:raw`."),
        QString(),
        QStringLiteral("Do not combine `offset`/`limit` with a path selector. Selectors only apply to text files (not "
                       "images)."),
        QString(),
        QStringLiteral("## Archives"),
        QString(),
        QStringLiteral("Read inside `.zip`, `.tar`, `.tar.gz`/`.tgz` files: `archive.zip` lists the root, "
                       "`archive.zip:dir/` lists a directory, `archive.zip:inner/file.txt` reads a member (selectors "
                       "apply, e.g. `archive.zip:inner/file.txt:50-60`). Binary members return a note."),
        QString(),
        QStringLiteral("## Hashline mode"),
        QString(),
        QStringLiteral("Set hashline=true to prefix lines with line numbers and a [path#TAG] content-hash header for "
                       "anchoring hashline edit patches (line numbers stay correct on ranged reads). Suppressed by "
                       "`:raw`."),
    };
    return lines.join(u'\n');
}

std::optional<QString> readWindowCoercionNotice(
    bool hasSelector, std::optional<qint64> limit, std::optional<qint64> offset)
{
    if (!hasSelector || (!offset && !limit))
        return std::nullopt;
    QStringList ignored;
    if (offset)
        ignored << QStringLiteral("offset");
    if (limit)
        ignored << QStringLiteral("limit");
    return QStringLiteral("Note: offset/limit cannot be combined with a path selector; the harness honored the "
                          "selector and IGNORED ")
        + ignored.join(QStringLiteral(" and "))
        + QStringLiteral(". Example: read(\"file.qorl:50-100\") for a line window, or read(\"file.qorl\", offset: "
                         "50, limit: 50) -- never both.");
}

AgentToolPtr readFileTool(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots)
{
    if (!snapshots)
        snapshots = toolSetSnapshots(env);
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("read");
    tool->label = QStringLiteral("read");
    tool->tier = ApprovalTier::read;
    tool->description = readDescription();
    tool->parameters = Json {
        { "type", "object" },
        { "properties",
            Json {
                { "path",
                    Json { { "type", "string" },
                        { "description",
                            "Path to the file to read (relative or absolute). May end with a trailing selector such as "
                            ":50-100 or :raw, address an archive member (archive.zip:inner/file), or address a SQLite "
                            "database (data.db:table?limit=20)" } } },
                { "offset",
                    Json {
                        { "type", "integer" }, { "description", "Line number to start reading from (1-indexed)" } } },
                { "limit", Json { { "type", "integer" }, { "description", "Maximum number of lines to read" } } },
                { "hashline",
                    Json { { "type", "boolean" },
                        { "description",
                            "Prefix each line with its line number and prepend a [path#TAG] content-hash header for "
                            "anchoring hashline edit patches (default: false)" } } },
            } },
        { "required", Json::array({ "path" }) },
    };
    tool->execute
        = [env, snapshots](Json args, CancelTokenPtr token, std::optional<ToolProgress>) -> QCoro::Task<ToolOutcome> {
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        QString const argument = textArgument(args, "path").value_or(QString());
        auto held = std::make_shared<ReadCall>();
        ReadCall& call = *held;
        call.env = env;
        call.snapshots = snapshots;
        call.offset = integerArgument(args, "offset");
        call.limit = integerArgument(args, "limit");
        call.hashline = flagArgument(args, "hashline");
        call.token = token;
        SplitReadPath const split = co_await splitPathAndSelPreferringLiteral(argument, *env);
        auto parsed = parseSel(split.selector);
        if (!parsed)
            co_return std::unexpected(failure(parsed.error()));
        call.filePath = split.path;
        call.selector = *parsed;
        std::optional<QString> const notice
            = readWindowCoercionNotice(!isNoSelector(call.selector), call.limit, call.offset);
        // When an entry named like "notes.txt:0" exists, it is the file read, and no archive
        // or database inside the argument is looked for.
        bool const literalWon = !split.selector && splitPathAndSel(argument).selector.has_value();
        co_return co_await execute(std::move(held), argument, notice, literalWon);
    };
    return tool;
}

} // namespace tessarin::agent_harness
