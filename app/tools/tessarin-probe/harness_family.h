#pragma once

// The parts of the harness family that live in files of their own.

#include "app/packages/agent_harness/conversation.h"

#include <QStringList>
#include <optional>

namespace tessarin::probe {

// A conversation message from its JSON form (user, assistant and tool-result messages);
// none, with the reason, for anything else.
std::optional<agent_harness::Message> messageFromJson(agent_harness::Json const& json, QString* error);

// tessarin-probe harness hashline …
int runHashline(QStringList const& args);

// tessarin-probe harness env …, selector …, window …
int runEnv(QStringList args);
int runSelector(QStringList const& args);
int runWindow(QStringList args);

// tessarin-probe harness skill …, sqlite-selector …
int runSkill(QStringList const& args);
int runSqliteSelector(QStringList const& args);

// tessarin-probe harness exec …, guard, ceiling …, redact …
int runExec(QStringList args);
int runGuard(QStringList const& args);
int runCeiling(QStringList args);
int runRedact(QStringList const& args);

} // namespace tessarin::probe
