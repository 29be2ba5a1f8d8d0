// The patcher's texts that show the model lines of a file: line ranges, the context of a
// stale section and the no-change answer.

#include "app/packages/agent_harness/hashline/patcher.h"

#include <set>

namespace tessarin::agent_harness {

QString noChangeDiagnostic(QString const& path)
{
    return QStringLiteral("Edits to ") + path
        + QStringLiteral(" parsed and applied cleanly, but produced no change: your body row(s) are byte-identical to "
                         "the file at the targeted lines. The bug is somewhere else \u2014 re-read the file before "
                         "issuing another edit. Do NOT widen the payload or add lines; verify the anchor first.");
}

QString formatLineRanges(std::vector<qint64> lines)
{
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    QStringList runs;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t last = i;
        while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1)
            ++last;
        runs << (last == i ? QString::number(lines[i])
                           : QString::number(lines[i]) + u'-' + QString::number(lines[last]));
        i = last + 1;
    }
    return runs.join(QStringLiteral(", "));
}

QString formatAnchoredContext(QString const& text, std::vector<qint64> const& anchors)
{
    QStringList const lines = text.split(u'\n');
    qint64 const count = lines.size();
    std::set<qint64> const starred(anchors.begin(), anchors.end());
    std::set<qint64> shown;
    for (qint64 const anchor : starred) {
        if (anchor < 1 || anchor > count)
            continue;
        for (qint64 n = std::max<qint64>(1, anchor - 2); n <= std::min(count, anchor + 2); ++n)
            shown.insert(n);
    }
    QStringList rows;
    std::optional<qint64> previous;
    for (qint64 const n : shown) {
        if (previous && n != *previous + 1)
            rows << QStringLiteral("...");
        rows << (starred.contains(n) ? u'*' : u' ') + QString::number(n) + u':' + lines[n - 1];
        previous = n;
    }
    return rows.join(u'\n');
}

} // namespace tessarin::agent_harness
