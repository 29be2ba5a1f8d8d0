#include "app/packages/agent_harness/shell/bash_texts.h"

#include "app/packages/agent_harness/agent/tool_registry.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace tessarin::agent_harness {

namespace {

    QString formatSeconds(double seconds)
    {
        if (seconds == std::floor(seconds) && std::abs(seconds) < 1e15)
            return QString::number(qint64(seconds));
        return QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    }

    // The end of a line that alone exceeds the byte limit, starting on a character.
    QString lastBytesOf(QStringView line, qint64 maxBytes)
    {
        QByteArray const bytes = line.toUtf8();
        qsizetype cut = bytes.size() - maxBytes;
        while (cut < bytes.size() && (uchar(bytes[cut]) & 0xC0) == 0x80)
            ++cut;
        return QString::fromUtf8(bytes.sliced(cut));
    }

} // namespace

std::optional<double> bareForegroundSleepSeconds(QString const& command)
{
    static QRegularExpression const duration(
        QStringLiteral("^(\\d+(?:\\.\\d+)?)([smhd]?)$"), QRegularExpression::CaseInsensitiveOption);
    static QRegularExpression const spaces(QStringLiteral("\\s+"));
    QStringList const words = command.trimmed().split(spaces, Qt::SkipEmptyParts);
    if (words.size() < 2 || words.front() != QStringLiteral("sleep"))
        return std::nullopt;
    double total = 0;
    for (qsizetype i = 1; i < words.size(); ++i) {
        QRegularExpressionMatch const match = duration.match(words[i]);
        if (!match.hasMatch())
            return std::nullopt;
        double value = match.captured(1).toDouble();
        QString const unit = match.captured(2).toLower();
        if (unit == u"m")
            value *= 60;
        else if (unit == u"h")
            value *= 3600;
        else if (unit == u"d")
            value *= 86400;
        total += value;
    }
    return total;
}

std::optional<QString> foregroundSleepDenial(QString const& command, bool backgroundSupported)
{
    std::optional<double> const seconds = bareForegroundSleepSeconds(command);
    if (!seconds || *seconds <= 60)
        return std::nullopt;
    QString text = QStringLiteral("Denied: a bare foreground sleep of ") + formatSeconds(*seconds)
        + QStringLiteral("s parks the whole turn — owner steering and cancel cannot reach the agent while the call "
                         "stays open. ");
    if (backgroundSupported)
        text
            += QStringLiteral("Re-run it with background: true: the command keeps running as a job, the job id returns "
                              "immediately, and a settle notification wakes you when it finishes; collect progress "
                              "with bash_job (action: output).");
    else
        text += QStringLiteral("Background jobs are not supported in this environment; bound the wait with an explicit "
                               "timeout (seconds) instead — the call unwinds at the cap, so steering and cancel can "
                               "reach you.");
    return text + QStringLiteral(" Never poll in the foreground.");
}

QString formatTimeoutSeconds(double seconds) { return formatSeconds(seconds); }

std::optional<qint64> timeoutSecondsFromMessage(QString const& message)
{
    static QRegularExpression const limit(QStringLiteral("timeout:\\s*(\\d+):(\\d{1,2}):(\\d{1,2})"));
    QRegularExpressionMatch const match = limit.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    qint64 const seconds
        = match.captured(1).toLongLong() * 3600 + match.captured(2).toLongLong() * 60 + match.captured(3).toLongLong();
    return std::max<qint64>(seconds, 1);
}

QString bashTimeoutStatus(std::optional<double> timeoutArgument,
    std::optional<std::chrono::milliseconds> effectiveTimeout, std::optional<QString> const& errorMessage)
{
    QString const head = QStringLiteral("Command timed out after ");
    if (timeoutArgument)
        return head + formatSeconds(*timeoutArgument) + QStringLiteral(" seconds");
    if (effectiveTimeout && *effectiveTimeout >= std::chrono::seconds(1))
        return head + QString::number(std::chrono::duration_cast<std::chrono::seconds>(*effectiveTimeout).count())
            + QStringLiteral(" seconds");
    if (errorMessage) {
        if (auto seconds = timeoutSecondsFromMessage(*errorMessage))
            return head + QString::number(*seconds) + QStringLiteral(" seconds");
    }
    return QStringLiteral("Command timed out");
}

QString autoBackgroundHandbackText(std::optional<std::chrono::milliseconds> timeout, std::chrono::milliseconds elapsed,
    QString const& jobId, QString const& logPath)
{
    QString const cap = timeout ? QStringLiteral("Timeout cap: the job still honors its ")
            + QString::number(std::chrono::duration_cast<std::chrono::seconds>(*timeout).count())
            + QStringLiteral("s timeout.\n")
                                : QString();
    return QStringLiteral("The command is still running and was moved to background job ") + jobId
        + QStringLiteral(" — auto-backgrounded after ")
        + QString::number(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count())
        + QStringLiteral("s at the liveness threshold. The process was NOT restarted; the same process keeps "
                         "running.\nJob: ")
        + jobId + QStringLiteral("\nLog: ") + logPath + u'\n' + cap
        + QStringLiteral("If this duration is unexpected: stop the job (bash_job action: stop, id: ") + jobId
        + QStringLiteral(") and retry with a different approach or a bounded timeout. Otherwise continue other work — "
                         "you will be notified when it finishes, or poll progress with bash_job (action: output, id: ")
        + jobId + QStringLiteral(").");
}

TailCut truncateTail(QString const& text, qint64 droppedLines)
{
    TailCut cut;
    Truncation& out = cut.truncation;
    QList<QStringView> lines;
    if (!text.isEmpty()) {
        lines = QStringView(text).split(u'\n');
        if (text.endsWith(u'\n'))
            lines.removeLast();
    }
    qint64 const total = qint64(lines.size()) + droppedLines;
    qint64 const bytes = utf8Length(text);
    out.totalLines = total;
    if (droppedLines == 0 && total <= bashTailMaxLines && bytes <= bashTailMaxBytes) {
        out.content = text;
        out.outputLines = total;
        return cut;
    }
    out.truncated = true;
    qint64 kept = 0;
    qint64 used = 0;
    out.truncatedBy = TruncatedBy::lines;
    for (qsizetype i = lines.size() - 1; i >= 0 && kept < bashTailMaxLines; --i) {
        qint64 const cost = utf8Length(lines[i]) + (kept > 0 ? 1 : 0);
        if (used + cost > bashTailMaxBytes) {
            out.truncatedBy = TruncatedBy::bytes;
            break;
        }
        used += cost;
        ++kept;
    }
    if (kept == 0 && !lines.isEmpty() && out.truncatedBy == TruncatedBy::bytes) {
        out.content = lastBytesOf(lines.back(), bashTailMaxBytes);
        cut.partialLine = true;
        return cut;
    }
    QStringList keptLines;
    for (qsizetype i = lines.size() - kept; i < lines.size(); ++i)
        keptLines << lines[i].toString();
    out.content = keptLines.join(u'\n');
    out.outputLines = kept;
    if (kept < bashTailMaxLines && out.truncatedBy != TruncatedBy::bytes)
        out.truncatedBy = TruncatedBy::lines;
    return cut;
}

QString tailWithNote(QString const& text, qint64 droppedLines, bool byteWords)
{
    TailCut const cut = truncateTail(text, droppedLines);
    Truncation const& t = cut.truncation;
    if (!t.truncated)
        return t.content;
    if (cut.partialLine) {
        return t.content + QStringLiteral("\n\n[Showing the last ") + formatToolSize(bashTailMaxBytes)
            + QStringLiteral(" of line ") + QString::number(t.totalLines) + QStringLiteral(" of ")
            + QString::number(t.totalLines) + QStringLiteral("]");
    }
    QString note = QStringLiteral("\n\n[Showing lines ") + QString::number(t.totalLines - t.outputLines + 1) + u'-'
        + QString::number(t.totalLines) + QStringLiteral(" of ") + QString::number(t.totalLines);
    if (byteWords && t.truncatedBy == TruncatedBy::bytes)
        note += QStringLiteral(" (") + formatToolSize(bashTailMaxBytes) + QStringLiteral(" limit)");
    return t.content + note + QStringLiteral(".]");
}

QString appendStatus(QString const& text, QString const& status)
{
    return text.isEmpty() ? status : text + QStringLiteral("\n\n") + status;
}

} // namespace tessarin::agent_harness
