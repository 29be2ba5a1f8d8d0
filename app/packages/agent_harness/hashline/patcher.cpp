#include "app/packages/agent_harness/hashline/patcher.h"

#include "app/packages/agent_harness/file_tools/path_lock.h"
#include "app/platform/errors/try.h"

#include <set>

namespace tessarin::agent_harness {

namespace {

    // How many unseen lines an unseen-lines refusal shows, and how much of each.
    constexpr qsizetype maxPreviewLines = 40;
    constexpr qsizetype maxPreviewChars = 512;

    QString const byteOrderMark = QString(QChar(0xFEFF));

    QString baseName(QString path)
    {
        if (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        qsizetype const slash = path.lastIndexOf(u'/');
        return slash < 0 ? path : path.mid(slash + 1);
    }

    QString staleHeadTailWarning()
    {
        return QStringLiteral("Applied the `INS.HEAD:`/`INS.TAIL:` edit despite a stale snapshot tag (file changed "
                              "since your read) \u2014 head/tail position is content-independent. Re-read if the drift "
                              "was unexpected.");
    }

    struct Preview {
        QStringList rows;
        std::vector<qint64> lines;
        bool truncated = false;
    };

    Preview revealUnseenLines(QString const& text, std::vector<qint64> const& unseen)
    {
        QStringList const lines = text.split(u'\n');
        Preview preview;
        for (qsizetype i = 0; i < qsizetype(unseen.size()) && i < maxPreviewLines; ++i) {
            qint64 const n = unseen[i];
            if (n < 1 || n > lines.size())
                continue;
            QString shown = lines[n - 1];
            if (shown.size() > maxPreviewChars) {
                shown = shown.left(maxPreviewChars) + u'\u2026';
                preview.truncated = true;
            }
            preview.rows << QStringLiteral("  ") + QString::number(n) + u':' + shown;
            preview.lines.push_back(n);
        }
        if (preview.lines.size() < unseen.size())
            preview.truncated = true;
        return preview;
    }

    QString joinedPaths(std::vector<HashlinePreparedSection> const& prepared, std::size_t from, std::size_t to)
    {
        QStringList paths;
        for (std::size_t i = from; i < to; ++i)
            paths << prepared[i].section.path();
        return paths.join(QStringLiteral(", "));
    }

    // The environment's absolute paths keep "." and ".." segments; two spellings of one file
    // must still count as one, or the later section would overwrite the earlier one's edit
    // with content prepared before it.
    bool sameFile(QString const& a, QString const& b) { return normalizeLockKey(a) == normalizeLockKey(b); }

} // namespace

HashlinePatcher::HashlinePatcher(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots)
    : m_env(std::move(env))
    , m_snapshots(std::move(snapshots))
{
}

QString HashlinePatcher::canonicalPath(QString const& path) const
{
    QString const absolute = m_env->absolutePath(path);
    return absolute.isEmpty() ? path : absolute;
}

QCoro::Task<std::expected<HashlinePatcher::ReadOutcome, ToolFailure>> HashlinePatcher::tryRead(QString path)
{
    auto read = co_await m_env->readTextFile(path);
    if (read)
        co_return ReadOutcome { true, std::move(*read) };
    if (read.error().code == FileErrorCode::notFound)
        co_return ReadOutcome { false, QString() };
    co_return std::unexpected(ToolFailure::state(read.error().text()));
}

QCoro::Task<QString> HashlinePatcher::readBinaryBom(QString path)
{
    auto bytes = co_await m_env->readBinaryFile(path);
    if (bytes && bytes->bytes.startsWith("\xEF\xBB\xBF"))
        co_return byteOrderMark;
    co_return QString();
}

std::optional<QString> HashlinePatcher::recoverSectionPathFromTag(
    HashlinePatchSection const& section, QString const& canonical)
{
    if (!section.tag())
        return std::nullopt;
    QString const name = baseName(section.path());
    std::set<QString> candidates;
    for (HashlineSnapshot const& snapshot : m_snapshots->findByHash(*section.tag()))
        if (snapshot.path != canonical && baseName(snapshot.path) == name)
            candidates.insert(snapshot.path);
    if (candidates.size() != 1)
        return std::nullopt;
    return *candidates.begin();
}

QCoro::Task<PreparedOutcome> HashlinePatcher::prepare(HashlinePatchSection section)
{
    auto const& parsed = section.parse();
    if (!parsed)
        co_return std::unexpected(parsed.error());
    QStringList warnings = parsed->warnings;
    if (!section.tag())
        co_return std::unexpected(ToolFailure::state(QStringLiteral("Missing hashline snapshot tag for ")
            + section.path() + QStringLiteral("; use `[") + section.path()
            + QStringLiteral(
                "#tag]` from your latest hashline read output. To create a new file, use the write tool.")));

    QString canonical = canonicalPath(section.path());
    auto read = co_await tryRead(section.path());
    if (!read)
        co_return std::unexpected(read.error());
    if (!read->found) {
        if (auto matched = recoverSectionPathFromTag(section, canonical)) {
            warnings << QStringLiteral("Path \"") + section.path()
                    + QStringLiteral("\" does not exist; matched its "
                                     "filename and snapshot tag #")
                    + *section.tag() + QStringLiteral(" to ") + *matched
                    + QStringLiteral(" (read earlier this session). Anchor future edits on [") + *matched
                    + QStringLiteral("#TAG].");
            section = section.withPath(*matched);
            canonical = canonicalPath(section.path());
            read = co_await tryRead(section.path());
            if (!read)
                co_return std::unexpected(read.error());
        }
    }
    if (!read->found)
        co_return std::unexpected(ToolFailure::state(QStringLiteral("File not found: ") + section.path()
            + QStringLiteral(". Use the write tool to create new files.")));

    auto [bom, rest] = stripBom(read->text);
    if (bom.isEmpty())
        bom = co_await readBinaryBom(section.path());
    HashlinePreparedSection prepared { section, canonical, read->text, bom, detectLineEnding(rest), normalizeToLF(rest),
        {}, warnings };
    auto guarded = applyWithGuards(prepared);
    if (!guarded)
        co_return std::unexpected(guarded.error());
    co_return prepared;
}

std::expected<void, ToolFailure> HashlinePatcher::applyWithGuards(HashlinePreparedSection& prepared)
{
    HashlinePatchSection const& section = prepared.section;
    QString const current = computeFileHash(prepared.oldText);
    bool stale = current != *section.tag();
    if (!stale) {
        TRY(assertSeenLines(prepared));
    } else if (section.hasAnchorScopedEdit()) {
        return std::unexpected(mismatchError(prepared));
    }
    prepared.result = TRY(applyHashlineEdits(prepared.oldText, section.parse()->edits));
    if (stale)
        prepared.result.warnings.prepend(staleHeadTailWarning());
    return {};
}

std::expected<void, ToolFailure> HashlinePatcher::assertSeenLines(HashlinePreparedSection const& prepared)
{
    auto const snapshot = m_snapshots->byContent(prepared.canonicalPath, prepared.oldText);
    if (!snapshot || !snapshot->seenLines || snapshot->seenLines->empty())
        return {};
    std::vector<qint64> unseen;
    for (qint64 const line : prepared.section.collectAnchorLines())
        if (!snapshot->seenLines->contains(line))
            unseen.push_back(line);
    if (unseen.empty())
        return {};

    Preview const preview = revealUnseenLines(prepared.oldText, unseen);
    // Once the model has been shown every line it anchors on, the same edit may pass.
    if (!preview.truncated)
        m_snapshots->record(prepared.canonicalPath, prepared.oldText, preview.lines);

    QString const& path = prepared.section.path();
    QString message = QStringLiteral("This edit anchors to lines ") + formatLineRanges(unseen) + QStringLiteral(" of ")
        + path + QStringLiteral(" that [") + path + u'#' + *prepared.section.tag()
        + QStringLiteral("] never displayed (it showed a partial range or a truncated prefix).");
    if (preview.rows.isEmpty()) {
        message += QStringLiteral(" Re-read those lines first with `read` (use offset/limit for the range) to mint a "
                                  "fresh tag, then re-issue the edit.");
    } else if (preview.truncated) {
        message += QStringLiteral(" Preview of the actual file content at the first ")
            + QString::number(preview.rows.size()) + QStringLiteral(" unseen line(s):\n") + preview.rows.join(u'\n')
            + QStringLiteral("\nThe range exceeds the inline preview cap \u2014 re-read the remainder with `read` "
                             "(offset/limit) before re-issuing the edit.");
    } else {
        message += QStringLiteral(" Actual file content at those lines:\n") + preview.rows.join(u'\n')
            + QStringLiteral("\nVerify the content matches what you intend to touch, then re-issue the edit with the "
                             "same [path#tag] header \u2014 a straight retry now succeeds without a re-read. If the "
                             "content does NOT match, fix your line numbers.");
    }
    return std::unexpected(ToolFailure::state(message));
}

ToolFailure HashlinePatcher::mismatchError(HashlinePreparedSection const& prepared)
{
    // Remembering the current content makes a retry with its tag pass the tag test.
    QString const current = m_snapshots->record(prepared.canonicalPath, prepared.oldText);
    QString const& path = prepared.section.path();
    QString const& tag = *prepared.section.tag();
    bool const known = m_snapshots->byHash(prepared.canonicalPath, tag).has_value();
    QStringList lines;
    if (known) {
        lines << QStringLiteral("Edit rejected for ") + path + QStringLiteral(": file changed between read and edit.")
              << QStringLiteral("Section is bound to #") + tag + QStringLiteral(", but the current file hashes to #")
                + current
                + QStringLiteral(". If a prior edit in this session modified this file, copy the [path#newhash] header "
                                 "from that edit's response; otherwise re-read the file with `read` (hashline mode) to "
                                 "refresh the tag before retrying.");
    } else {
        lines << QStringLiteral("Edit rejected for ") + path + QStringLiteral(": hash #") + tag
                + QStringLiteral(" is not from this session.")
              << QStringLiteral("The current file hashes to #") + current
                + QStringLiteral(". Re-read the file with `read` (hashline mode) to copy a current [path#tag] header "
                                 "\u2014 never invent the tag and never reuse one from a prior session.");
    }
    QString const context = formatAnchoredContext(prepared.oldText, prepared.section.collectAnchorLines());
    if (!context.isEmpty())
        lines << QString() << context;
    return ToolFailure::other(lines.join(u'\n'));
}

QCoro::Task<SectionOutcome> HashlinePatcher::commit(HashlinePreparedSection const& prepared)
{
    HashlineSectionResult result;
    result.path = prepared.section.path();
    result.warnings = prepared.warnings + prepared.result.warnings;
    if (prepared.result.text == prepared.oldText) {
        QString const tag = m_snapshots->record(prepared.canonicalPath, prepared.oldText);
        result.op = HashlineSectionOp::noop;
        result.header = formatHashlineHeader(result.path, tag);
        co_return result;
    }
    QString const content = prepared.bom + restoreLineEndings(prepared.result.text, prepared.lineEnding);
    auto written = co_await m_env->writeFile(prepared.section.path(), content);
    if (!written)
        co_return std::unexpected(ToolFailure::state(written.error().text()));
    QString const tag = m_snapshots->record(prepared.canonicalPath, prepared.result.text);
    result.op = HashlineSectionOp::update;
    result.header = formatHashlineHeader(result.path, tag);
    result.firstChangedLine = prepared.result.firstChangedLine;
    co_return result;
}

QCoro::Task<PatchOutcome> HashlinePatcher::apply(HashlinePatch const& patch)
{
    std::vector<HashlinePreparedSection> prepared;
    for (HashlinePatchSection const& section : patch.sections) {
        auto one = co_await prepare(section);
        if (!one)
            co_return std::unexpected(one.error());
        prepared.push_back(std::move(*one));
    }
    if (prepared.size() > 1) {
        for (std::size_t later = 1; later < prepared.size(); ++later)
            for (std::size_t earlier = 0; earlier < later; ++earlier)
                if (sameFile(prepared[earlier].canonicalPath, prepared[later].canonicalPath))
                    co_return std::unexpected(ToolFailure::state(
                        QStringLiteral("Multiple hashline sections resolve to the same file (")
                        + prepared[earlier].section.path() + QStringLiteral(" and ") + prepared[later].section.path()
                        + QStringLiteral("). Merge their ops under one header before applying.")));
        for (auto const& section : prepared)
            if (section.result.text == section.oldText)
                co_return std::unexpected(ToolFailure::state(noChangeDiagnostic(section.section.path())));
    }
    PatchOutcome committed = co_await commitAll(prepared);
    co_return committed;
}

QCoro::Task<PatchOutcome> HashlinePatcher::commitAll(std::vector<HashlinePreparedSection> const& prepared)
{
    HashlinePatcherApplyResult results;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        auto one = co_await commit(prepared[i]);
        if (one) {
            results.sections.push_back(std::move(*one));
            continue;
        }
        if (prepared.size() == 1)
            co_return std::unexpected(one.error());
        QString message = QStringLiteral("Failed to write ") + prepared[i].section.path() + QStringLiteral(": ")
            + one.error().text();
        if (i > 0)
            message += QStringLiteral(" Sections already written: ") + joinedPaths(prepared, 0, i) + u'.';
        if (i + 1 < prepared.size())
            message += QStringLiteral(" Sections not written: ") + joinedPaths(prepared, i + 1, prepared.size()) + u'.';
        co_return std::unexpected(ToolFailure::state(message));
    }
    co_return results;
}

} // namespace tessarin::agent_harness
