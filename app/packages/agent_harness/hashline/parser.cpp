#include "app/packages/agent_harness/hashline/parser.h"

#include <QRegularExpression>
#include <map>
#include <set>

namespace tessarin::agent_harness {

namespace {

    QString const space = QString::fromLatin1(hashlineWhiteClass);

    QString const autoPrefixWarning
        = QStringLiteral("Auto-prefixed bare body row(s) with `+`. Body rows must be `+TEXT` literal lines.");
    QString const delBodyMessage
        = QStringLiteral("`DEL N.=M` does not take body rows. Remove the body, or use `SWAP N.=M:`.");

    QRegularExpression const& prefixPattern()
    {
        static QRegularExpression const pattern(QStringLiteral("^%1*(?:>>>|>>)?%1*(?:[+*-]%1*)?\\d+:").arg(space));
        return pattern;
    }

    QString quoted(QString const& line) { return QLatin1Char('"') + line + QLatin1Char('"'); }

    QString quotedCut(QString const& line) { return quoted(line.size() > 48 ? line.left(48) + QChar(0x2026) : line); }

    // A raw line that another patch dialect would have written; the model gets told how to
    // write it in this one.
    std::optional<QString> detectContamination(QString const& raw)
    {
        static QRegularExpression const unified(
            QStringLiteral("^@@%1+[-+]?\\d+,\\d+%1+[-+]?\\d+,\\d+%1+@@").arg(space));
        static QRegularExpression const delColon(
            QStringLiteral("^DEL%1+[1-9]\\d*(?:%1*(?:\\.\\.|\\.=|-|\u2026|%1)%1*[1-9]\\d*)?%1*:").arg(space));
        static QRegularExpression const bareNumber(QStringLiteral("^([1-9]\\d*%1*)$").arg(space));
        static QRegularExpression const bareRange(
            QStringLiteral("^([1-9]\\d*)%1*[-. \u2026=]+%1*([1-9]\\d*)%1*:?$").arg(space));
        QString const line = trimHashlineWhiteStart(raw);
        if (line.isEmpty())
            return std::nullopt;
        for (auto const* sentinel : { "*** Update File:", "*** Add File:", "*** Delete File:", "*** Move to:" })
            if (line.startsWith(QLatin1String(sentinel)))
                return QStringLiteral("apply_patch sentinel ") + quotedCut(line)
                    + QStringLiteral(
                        " is not valid in hashline. File sections start with `[path#HASH]` (no `Update File:` "
                        "/ `Add File:` keyword). Use `SWAP N.=M:`, `DEL N.=M`, or `INS.PRE|POST|HEAD|TAIL:` ops.");
        if (unified.match(line).hasMatch())
            return QStringLiteral(
                "unified-diff hunk header (`@@ -N,M +N,M @@`) is not valid in hashline. Use `SWAP N.=M:`, "
                "`DEL N.=M`, or `INS.PRE|POST|HEAD|TAIL:` ops.");
        if (line.startsWith(u"@@"))
            return QStringLiteral("`@@`-bracketed hunk header ") + quotedCut(line)
                + QStringLiteral(
                    " is not valid in hashline. Drop the `@@ ... @@` brackets and write a verb header such as "
                    "`SWAP N.=M:`.");
        if (delColon.match(line).hasMatch())
            return QStringLiteral("`DEL N.=M` has no colon and no body. Remove the colon and body rows.");
        if (auto m = bareNumber.match(line); m.hasMatch()) {
            QString const t = m.captured(1);
            return QStringLiteral("hunk headers need a verb. Use `SWAP ") + t + QStringLiteral(".=") + t
                + QStringLiteral(":` to replace, or `DEL ") + t + QStringLiteral("` to delete.");
        }
        if (auto m = bareRange.match(line); m.hasMatch())
            return QStringLiteral("bare range hunk header ") + quoted(line)
                + QStringLiteral(" is not valid. Hunk headers need a verb: write `SWAP ") + m.captured(1)
                + QStringLiteral(".=") + m.captured(2) + QStringLiteral(":` or `DEL ") + m.captured(1)
                + QStringLiteral(".=") + m.captured(2) + QStringLiteral("`.");
        return std::nullopt;
    }

    bool isBareLiteralValue(QString const& text)
    {
        static QRegularExpression const pattern(
            QStringLiteral("^%1*(?:\"[^\"]*\"|'[^']*'|[+-]?\\d+(?:\\.\\d+)?),?%1*$").arg(space));
        return pattern.match(text).hasMatch();
    }

    struct PayloadRow {
        QString text;
        bool bare = false;
    };

    struct Pending {
        HashlineTarget target;
        qint64 line;
        std::vector<PayloadRow> rows;
        std::vector<PayloadRow> deferredBlanks;
    };

    class HashlineParser {
    public:
        // False once the parse failed.
        bool feed(HashlineToken const& token)
        {
            if (m_done || m_error)
                return !m_error;
            switch (token.kind) {
            case HashlineTokenKind::raw:
                if (!m_pending && trimHashlineWhiteStart(token.text).startsWith(u'#')) {
                    m_comments.push_back({ token.line, token.text });
                    break;
                }
                consumeComments();
                rawRow(token.text, token.line);
                break;
            case HashlineTokenKind::op:
                m_comments.clear();
                hunkHeader(*token.target, token.line);
                break;
            case HashlineTokenKind::abort:
                m_done = true;
                break;
            default:
                consumeComments();
                if (token.kind == HashlineTokenKind::envelopeEnd)
                    m_done = true;
                else if (token.kind == HashlineTokenKind::header)
                    closeHunk();
                else if (token.kind == HashlineTokenKind::blank)
                    blankRow(QString());
                else if (token.kind == HashlineTokenKind::payload)
                    literalRow(token.text, token.line);
                break;
            }
            return !m_error;
        }

        std::expected<HashlineParseResult, ToolFailure> end()
        {
            consumeComments();
            closeHunk();
            if (!m_error)
                checkOverlappingDeletes();
            if (m_error)
                return std::unexpected(ToolFailure::hashline(*m_error));
            return HashlineParseResult { std::move(m_edits), std::move(m_warnings) };
        }

    private:
        void fail(QString message)
        {
            if (!m_error)
                m_error = std::move(message);
        }

        void warn(QString const& warning)
        {
            if (!m_warnings.contains(warning))
                m_warnings << warning;
        }

        void consumeComments()
        {
            auto comments = std::move(m_comments);
            m_comments.clear();
            for (auto const& [line, text] : comments)
                if (!m_error)
                    rawRow(text, line);
        }

        void hunkHeader(HashlineTarget const& target, qint64 line)
        {
            switch (target.kind) {
            case HashlineTargetKind::move:
                return fail(QStringLiteral("`MV` (move/rename) is not supported by this hashline port; use line ops "
                                           "(`SWAP`/`DEL`/`INS`) or the bash tool."));
            case HashlineTargetKind::rem:
                return fail(
                    QStringLiteral("`REM` (whole-file delete) is not supported by this hashline port; use line ops "
                                   "(`SWAP`/`DEL`/`INS`) or the bash tool."));
            case HashlineTargetKind::block:
            case HashlineTargetKind::deleteBlock:
            case HashlineTargetKind::insertAfterBlock:
                return fail(
                    QStringLiteral("`SWAP.BLK`/`DEL.BLK`/`INS.BLK.POST` are not available here (no block resolver "
                                   "configured). Use a concrete line range."));
            case HashlineTargetKind::replace:
            case HashlineTargetKind::remove:
                if (target.end < target.start)
                    return fail(QStringLiteral("line %1: range %2.=%3 ends before it starts.")
                                    .arg(line)
                                    .arg(target.start)
                                    .arg(target.end));
                break;
            default:
                break;
            }
            closeHunk();
            m_pending = Pending { target, line, {}, {} };
        }

        void rawRow(QString const& text, qint64 line)
        {
            if (auto finding = detectContamination(text))
                return fail(QStringLiteral("line %1: ").arg(line) + *finding);
            if (m_pending)
                return bareRow(text);
            if (trimHashlineWhite(text).isEmpty())
                return;
            fail(QStringLiteral("line %1: payload line has no preceding hunk header. Use `SWAP N.=M:`, `DEL N.=M`, or "
                                "`INS.PRE|POST|HEAD|TAIL:` above the body. Got ")
                     .arg(line)
                + quoted(text) + QStringLiteral("."));
        }

        void bareRow(QString const& text)
        {
            if (trimHashlineWhite(text).isEmpty())
                return blankRow(text);
            if (m_pending->target.kind == HashlineTargetKind::remove)
                return fail(delBodyMessage);
            if (trimHashlineWhiteStart(text).startsWith(u'-'))
                return fail(
                    QStringLiteral("`-` rows are not valid; the range already names the lines being changed. For "
                                   "Markdown bullets or other literal `-` lines, prefix the literal row with `+`: "
                                   "`+- item`."));
            warn(autoPrefixWarning);
            commitBlanks();
            m_pending->rows.push_back({ text, true });
        }

        void literalRow(QString const& text, qint64 line)
        {
            if (!m_pending)
                return fail(QStringLiteral("line %1: payload line has no preceding hunk header. Got ").arg(line)
                    + quoted(QLatin1Char('+') + text) + QStringLiteral("."));
            if (m_pending->target.kind == HashlineTargetKind::remove)
                return fail(delBodyMessage);
            commitBlanks();
            m_pending->rows.push_back({ text, false });
        }

        void blankRow(QString const& text)
        {
            if (m_pending && m_pending->target.kind != HashlineTargetKind::remove && !m_pending->rows.empty())
                m_pending->deferredBlanks.push_back({ text, true });
        }

        void commitBlanks()
        {
            if (m_pending->deferredBlanks.empty())
                return;
            for (auto& row : m_pending->deferredBlanks)
                m_pending->rows.push_back(std::move(row));
            m_pending->deferredBlanks.clear();
            warn(autoPrefixWarning);
        }

        static void stripBarePrefixesIfUniform(std::vector<PayloadRow>& rows)
        {
            bool any = false;
            bool allLiteral = true;
            for (auto const& row : rows) {
                if (!row.bare || trimHashlineWhite(row.text).isEmpty())
                    continue;
                any = true;
                auto match = prefixPattern().match(row.text);
                if (!match.hasMatch())
                    return;
                allLiteral = allLiteral && isBareLiteralValue(row.text.mid(match.capturedLength()));
            }
            if (!any || allLiteral)
                return;
            for (auto& row : rows)
                if (row.bare && !trimHashlineWhite(row.text).isEmpty())
                    row.text = stripOneLeadingHashlinePrefix(row.text);
        }

        void closeHunk()
        {
            if (!m_pending || m_error)
                return;
            Pending hunk = std::move(*m_pending);
            m_pending.reset();
            stripBarePrefixesIfUniform(hunk.rows);
            auto deletes = [&] {
                for (qint64 l = hunk.target.start; l <= hunk.target.end; ++l)
                    m_edits.push_back({ HashlineEdit::Kind::remove, {}, {}, false, l, hunk.line });
            };
            auto inserts = [&](HashlineCursor cursor, bool repl) {
                for (auto const& row : hunk.rows)
                    m_edits.push_back({ HashlineEdit::Kind::insert, cursor, row.text, repl, 0, hunk.line });
            };
            switch (hunk.target.kind) {
            case HashlineTargetKind::remove:
                deletes();
                return;
            case HashlineTargetKind::replace:
                inserts({ HashlineCursorKind::before, hunk.target.start }, true);
                deletes();
                return;
            default:
                break;
            }
            if (hunk.rows.empty())
                return fail(QStringLiteral("`INS` needs at least one `+TEXT` body row."));
            switch (hunk.target.kind) {
            case HashlineTargetKind::insertBefore:
                return inserts({ HashlineCursorKind::before, hunk.target.start }, false);
            case HashlineTargetKind::insertAfter:
                return inserts({ HashlineCursorKind::after, hunk.target.start }, false);
            case HashlineTargetKind::bof:
                return inserts({ HashlineCursorKind::bof }, false);
            default:
                return inserts({ HashlineCursorKind::eof }, false);
            }
        }

        void checkOverlappingDeletes()
        {
            std::vector<qint64> order;
            std::map<qint64, std::set<qint64>> hunksByAnchor;
            for (auto const& edit : m_edits) {
                if (edit.kind != HashlineEdit::Kind::remove)
                    continue;
                auto [it, fresh] = hunksByAnchor.try_emplace(edit.anchor);
                if (fresh)
                    order.push_back(edit.anchor);
                it->second.insert(edit.hunkLine);
            }
            for (qint64 anchor : order) {
                auto const& hunks = hunksByAnchor[anchor];
                if (hunks.size() < 2)
                    continue;
                qint64 const first = *hunks.begin();
                qint64 const second = *std::next(hunks.begin());
                return fail(
                    QStringLiteral("line %1: anchor line %2 is already targeted by another hunk on line %3. Issue ONE "
                                   "hunk per range; payload is only the final desired content, never a "
                                   "before/after pair.")
                        .arg(second)
                        .arg(anchor)
                        .arg(first));
            }
        }

        std::vector<HashlineEdit> m_edits;
        QStringList m_warnings;
        std::optional<Pending> m_pending;
        bool m_done = false;
        std::vector<std::pair<qint64, QString>> m_comments;
        std::optional<QString> m_error;
    };

} // namespace

QString HashlineCursor::text() const
{
    switch (kind) {
    case HashlineCursorKind::bof:
        return QStringLiteral("bof");
    case HashlineCursorKind::eof:
        return QStringLiteral("eof");
    case HashlineCursorKind::before:
        return QStringLiteral("before(%1)").arg(line);
    case HashlineCursorKind::after:
        break;
    }
    return QStringLiteral("after(%1)").arg(line);
}

QString HashlineEdit::describe() const
{
    if (kind == Kind::remove)
        return QStringLiteral("delete(%1)").arg(anchor);
    return QStringLiteral("insert(") + cursor.text() + QStringLiteral(", \"") + text + QStringLiteral("\", repl=")
        + (repl ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

QString stripOneLeadingHashlinePrefix(QString const& text)
{
    auto match = prefixPattern().match(text);
    return match.hasMatch() ? text.mid(match.capturedLength()) : text;
}

std::expected<HashlineParseResult, ToolFailure> parseHashlinePatch(QString const& body)
{
    HashlineParser parser;
    for (auto const& token : tokenizeHashline(body))
        if (!parser.feed(token))
            break;
    return parser.end();
}

} // namespace tessarin::agent_harness
