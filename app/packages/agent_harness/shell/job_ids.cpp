#include "app/packages/agent_harness/shell/job_ids.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <vector>

namespace tessarin::agent_harness {

namespace {

    // A uniform draw from 0 to 4,294,967,294 from the system's secure random source.
    quint32 secureRandomId()
    {
        constexpr quint64 range = 4294967295ULL;
        // QRandomGenerator::system() reads the operating system's cryptographic source.
        return quint32(QRandomGenerator::system()->bounded(range));
    }

    QString base36(quint64 value) { return QString::number(value, 36); }

    QString codepointSafeSlice(QString const& text, qsizetype start, qsizetype end)
    {
        start = std::clamp<qsizetype>(start, 0, text.size());
        end = std::clamp<qsizetype>(end, start, text.size());
        if (start < end && text[start].isLowSurrogate())
            ++start;
        if (start < end && text[end - 1].isHighSurrogate())
            --end;
        return start < end ? text.mid(start, end - start) : QString();
    }

    QString collapsed(QString const& text) { return text.simplified(); }

} // namespace

QString newShellJobId(qint64 number)
{
    auto const micros
        = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    return QStringLiteral("sh-") + QString::number(number) + u'-' + base36(quint64(micros)) + base36(secureRandomId());
}

std::optional<ShellJobIdParts> parseShellJobIdParts(QString const& id)
{
    static QRegularExpression const shape(
        QStringLiteral("^sh-(\\d*)-(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch const match = shape.match(id);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    qint64 const number = match.captured(1).toLongLong(&ok);
    QString rest = match.captured(2);
    if (!ok || rest.isEmpty())
        return std::nullopt;
    return ShellJobIdParts { number, std::move(rest) };
}

qint64 editDistance(QStringView a, QStringView b)
{
    if (a == b)
        return 0;
    if (a.isEmpty())
        return b.size();
    if (b.isEmpty())
        return a.size();
    std::vector<qint64> row(std::size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[std::size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qint64 diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            qint64 const above = row[std::size_t(j)];
            qint64 const cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[std::size_t(j)] = std::min({ above + 1, row[std::size_t(j - 1)] + 1, diagonal + cost });
            diagonal = above;
        }
    }
    return row[std::size_t(b.size())];
}

qint64 shellJobIdCloseness(QString const& a, QString const& b)
{
    auto const pa = parseShellJobIdParts(a);
    auto const pb = parseShellJobIdParts(b);
    if (pa && pb && pa->number == pb->number)
        return editDistance(pa->rest, pb->rest);
    return editDistance(a, b) + 1048576;
}

QStringList closestShellJobIds(QString const& asked, QStringList const& ids)
{
    std::vector<std::pair<qint64, QString>> scored;
    scored.reserve(std::size_t(ids.size()));
    for (QString const& id : ids)
        scored.emplace_back(shellJobIdCloseness(asked, id), id);
    std::sort(scored.begin(), scored.end());
    QStringList out;
    for (std::size_t i = 0; i < scored.size() && i < 3; ++i)
        out << scored[i].second;
    return out;
}

ShellJobIdMatch matchShellJobId(QString const& asked, QStringList const& retained)
{
    auto const parts = parseShellJobIdParts(asked);
    if (!parts)
        return ShellJobIdNoMatch {};
    QStringList same;
    for (QString const& id : retained) {
        auto const other = parseShellJobIdParts(id);
        if (other && other->number == parts->number)
            same << id;
    }
    std::sort(same.begin(), same.end());
    if (same.size() == 1)
        return ShellJobIdUnique { same.front() };
    if (same.isEmpty())
        return ShellJobIdNoMatch { closestShellJobIds(asked, retained) };
    return ShellJobIdAmbiguous { same.mid(0, 3) };
}

QString shellJobCommandLabel(QString const& command)
{
    QString const text = collapsed(command);
    qsizetype const length = text.size();
    if (length <= 120)
        return text;
    if (command.trimmed().contains(u'\n')) {
        QString const firstLine = codepointSafeSlice(collapsed(command.trimmed().section(u'\n', 0, 0)), 0, 120);
        return firstLine + QStringLiteral(" […") + QString::number(length - firstLine.size())
            + QStringLiteral(" chars…]");
    }
    QString const first = codepointSafeSlice(text, 0, 120);
    QString const last = codepointSafeSlice(text, length - 120, length);
    qsizetype const dropped = length - first.size() - last.size();
    if (dropped <= 0)
        return text;
    return first + QStringLiteral(" […") + QString::number(dropped) + QStringLiteral(" chars…] ") + last;
}

QString shellJobSettledAgo(std::chrono::milliseconds age)
{
    qint64 const s = age.count() / 1000;
    qint64 const m = s / 60;
    qint64 const h = m / 60;
    qint64 const d = h / 24;
    if (s < 1)
        return QStringLiteral("just now");
    if (s < 60)
        return QString::number(s) + QStringLiteral("s ago");
    if (m < 60)
        return QString::number(m) + QStringLiteral("m ago");
    if (h > 23)
        return QString::number(d) + QStringLiteral("d ago");
    return QString::number(h) + QStringLiteral("h ago");
}

QString tailOfContent(QString const& content, qint64 lines)
{
    if (lines <= 0)
        return QString();
    QStringList pieces = content.split(u'\n');
    if (pieces.size() >= 2 && pieces.back().isEmpty())
        pieces.removeLast();
    if (pieces.size() > lines)
        pieces = pieces.mid(pieces.size() - lines);
    QString text = pieces.join(u'\n');
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace tessarin::agent_harness
