#include "app/features/agent/model/tool_activity.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace tessarin::agent::model {

namespace {

    constexpr std::array<std::pair<AgentToolStatus, char const*>, 6> statusNames { {
        { AgentToolStatus::streaming, "streaming" },
        { AgentToolStatus::running, "running" },
        { AgentToolStatus::needsApproval, "needsApproval" },
        { AgentToolStatus::completed, "completed" },
        { AgentToolStatus::error, "error" },
        { AgentToolStatus::denied, "denied" },
    } };

} // namespace

QString agentToolStatusName(AgentToolStatus status)
{
    for (auto const& [value, name] : statusNames)
        if (value == status)
            return QString::fromLatin1(name);
    return QStringLiteral("running");
}

std::optional<AgentToolStatus> agentToolStatusNamed(QString const& name)
{
    for (auto const& [value, text] : statusNames)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

AgentToolStatus AgentToolActivity::effectiveStatus() const
{
    if (status == AgentToolStatus::running && ok)
        return *ok ? AgentToolStatus::completed : AgentToolStatus::error;
    return status;
}

bool AgentToolActivity::isRunning() const
{
    auto const effective = effectiveStatus();
    return effective == AgentToolStatus::running || effective == AgentToolStatus::streaming;
}

bool AgentToolActivity::isWrite() const
{
    static QStringList const writers { QStringLiteral("docx_edit"), QStringLiteral("docx_insert"),
        QStringLiteral("docx_replace"), QStringLiteral("docx_delete"), QStringLiteral("docx_batch"),
        QStringLiteral("docx_manage"), QStringLiteral("pdf_merge"), QStringLiteral("pdf_split"),
        QStringLiteral("pdf_compress"), QStringLiteral("write"), QStringLiteral("edit") };
    return writers.contains(tool);
}

std::optional<std::int64_t> AgentToolActivity::durationMs() const
{
    if (!createdAt || !completedAt)
        return std::nullopt;
    return createdAt->msecsTo(*completedAt);
}

QString AgentToolActivity::durationLabel() const
{
    auto const ms = durationMs();
    if (!ms)
        return QString();
    QString const lead = QStringLiteral("· ");
    if (*ms < 1000)
        return lead + QString::number(*ms) + QStringLiteral("ms");
    double const seconds = double(*ms) / 1000.0;
    if (seconds >= 60)
        return lead + QString::number(std::int64_t(seconds / 60)) + QStringLiteral("m ")
            + QString::number(std::fmod(seconds, 60.0), 'f', 0) + u's';
    return lead + QString::number(seconds, 'f', 1) + u's';
}

AgentToolActivity AgentToolActivity::copyWith(AgentToolStatus newStatus, AgentToolActivityChanges const& changes) const
{
    AgentToolActivity copy = *this;
    copy.status = newStatus;
    if (changes.argsFull)
        copy.argsFull = *changes.argsFull;
    if (changes.ok)
        copy.ok = *changes.ok;
    if (changes.resultPreview)
        copy.resultPreview = *changes.resultPreview;
    if (changes.resultFull)
        copy.resultFull = *changes.resultFull;
    if (changes.error)
        copy.error = *changes.error;
    if (changes.completedAt)
        copy.completedAt = *changes.completedAt;
    if (changes.tierLabel)
        copy.tierLabel = *changes.tierLabel;
    if (changes.critical)
        copy.critical = *changes.critical;
    return copy;
}

AgentToolActivity AgentToolActivity::settleForRunEnd(
    QDateTime const& now, QString const& approvalReason, QString const& interruptedReason) const
{
    if (!isApproval() && !isRunning())
        return *this;
    AgentToolActivityChanges changes;
    changes.ok = std::optional<bool>(false);
    changes.error = isApproval() ? approvalReason : interruptedReason;
    changes.completedAt = completedAt.value_or(now);
    return copyWith(isApproval() ? AgentToolStatus::denied : AgentToolStatus::error, changes);
}

} // namespace tessarin::agent::model
