#include "app/packages/agent_harness/hashline/apply.h"

#include <map>

namespace tessarin::agent_harness {

namespace {

    struct LineBucketPlan {
        QStringList before;
        QStringList replacement;
        QStringList after;
        bool deleted = false;
        bool isNoop() const { return before.isEmpty() && replacement.isEmpty() && after.isEmpty() && !deleted; }
    };

    qint64 anchorOf(HashlineEdit const& edit)
    {
        return edit.kind == HashlineEdit::Kind::remove ? edit.anchor : edit.cursor.line;
    }

    bool isAnchored(HashlineEdit const& edit)
    {
        return edit.kind == HashlineEdit::Kind::remove || edit.cursor.kind == HashlineCursorKind::before
            || edit.cursor.kind == HashlineCursorKind::after;
    }

} // namespace

std::expected<HashlineApplyResult, ToolFailure> applyHashlineEdits(
    QString const& text, std::vector<HashlineEdit> const& input)
{
    if (input.empty())
        return HashlineApplyResult { text, std::nullopt, {} };
    QStringList lines = text.split(u'\n');
    qint64 const count = lines.size();

    // Deleting the empty line after a final line break would remove that line break.
    std::vector<HashlineEdit> edits;
    bool const phantom = count >= 2 && lines.back().isEmpty();
    for (auto const& edit : input)
        if (!(phantom && edit.kind == HashlineEdit::Kind::remove && edit.anchor == count))
            edits.push_back(edit);

    for (auto const& edit : edits) {
        if (!isAnchored(edit))
            continue;
        qint64 const anchor = anchorOf(edit);
        if (anchor < 1 || anchor > count)
            return std::unexpected(ToolFailure::hashline(
                QStringLiteral("Line %1 does not exist (file has %2 lines)").arg(anchor).arg(count)));
    }

    QStringList head;
    QStringList tail;
    std::map<qint64, std::vector<HashlineEdit const*>> buckets;
    for (auto const& edit : edits) {
        if (edit.kind == HashlineEdit::Kind::insert && edit.cursor.kind == HashlineCursorKind::bof)
            head << edit.text;
        else if (edit.kind == HashlineEdit::Kind::insert && edit.cursor.kind == HashlineCursorKind::eof)
            tail << edit.text;
        else
            buckets[anchorOf(edit)].push_back(&edit);
    }

    std::optional<qint64> firstChanged;
    auto report = [&](qint64 line) { firstChanged = firstChanged ? std::min(*firstChanged, line) : line; };
    for (auto it = buckets.rbegin(); it != buckets.rend(); ++it) {
        LineBucketPlan plan;
        for (HashlineEdit const* edit : it->second) {
            if (edit->kind == HashlineEdit::Kind::remove)
                plan.deleted = true;
            else if (edit->repl)
                plan.replacement << edit->text;
            else if (edit->cursor.kind == HashlineCursorKind::after)
                plan.after << edit->text;
            else
                plan.before << edit->text;
        }
        if (plan.isNoop())
            continue;
        qsizetype const index = qsizetype(it->first - 1);
        QStringList replacement = plan.before + plan.replacement;
        if (!plan.deleted)
            replacement << lines[index];
        replacement += plan.after;
        lines.remove(index);
        for (qsizetype i = 0; i < replacement.size(); ++i)
            lines.insert(index + i, replacement[i]);
        report(it->first);
    }

    auto isEmptyFile = [&] { return lines.size() == 1 && lines.front().isEmpty(); };
    if (!head.isEmpty()) {
        if (isEmptyFile())
            lines = head;
        else
            lines = head + lines;
        report(1);
    }
    if (!tail.isEmpty()) {
        qint64 position;
        if (isEmptyFile()) {
            lines = tail;
            position = 1;
        } else if (text.endsWith(u'\n')) {
            qsizetype const at = lines.size() - 1;
            for (qsizetype i = 0; i < tail.size(); ++i)
                lines.insert(at + i, tail[i]);
            position = at + 1;
        } else {
            position = lines.size() + 1;
            lines += tail;
        }
        report(position);
    }
    return HashlineApplyResult { lines.join(u'\n'), firstChanged, {} };
}

std::expected<HashlineApplyResult, ToolFailure> applyHashlineEditsToFileText(
    QString const& fileText, std::vector<HashlineEdit> const& edits)
{
    auto [bom, body] = stripBom(fileText);
    LineEnding const ending = detectLineEnding(body);
    auto applied = applyHashlineEdits(normalizeToLF(body), edits);
    if (!applied)
        return applied;
    applied->text = bom + restoreLineEndings(applied->text, ending);
    return applied;
}

} // namespace tessarin::agent_harness
