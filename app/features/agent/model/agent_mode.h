#pragma once

// How much the assistant may do in a run: plan is read-only, write may change files, yolo
// runs every tool without asking.

#include <QString>

namespace tessarin::agent::model {

enum class AgentMode { plan, write, yolo };

inline QString agentModeName(AgentMode mode)
{
    switch (mode) {
    case AgentMode::plan:
        return QStringLiteral("plan");
    case AgentMode::yolo:
        return QStringLiteral("yolo");
    case AgentMode::write:
        break;
    }
    return QStringLiteral("write");
}

// The mode a stored name restores: only "plan" is kept; every other name, "yolo" included,
// comes back as write, so a restart never resumes with approvals switched off.
inline AgentMode agentModeFromStored(QString const& name)
{
    return name == u"plan" ? AgentMode::plan : AgentMode::write;
}

} // namespace tessarin::agent::model
