#pragma once

// The parts of the harness family that live in files of their own.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/conversation.h"

#include <QUrl>
#include <chrono>

#include <QStringList>
#include <optional>

namespace tessarin::probe {

// A conversation message from its JSON form (user, assistant and tool-result messages);
// none, with the reason, for anything else.
std::optional<agent_harness::Message> messageFromJson(agent_harness::Json const& json, QString* error);

// tessarin-probe harness --mcp URL … list|call|watch
int runMcp(QStringList args);

// tessarin-probe harness hashline …
int runHashline(QStringList const& args);

// tessarin-probe harness env …, selector …, window …
int runEnv(QStringList args);
int runSelector(QStringList const& args);
int runWindow(QStringList args);

// tessarin-probe harness skill …, sqlite-selector …
int runSkill(QStringList const& args);
int runSqliteSelector(QStringList const& args);

// Where the web tools of a probe run go: developer options that no model input reaches.
struct WebProbeOptions {
    std::optional<QUrl> registryBase;
    std::optional<QUrl> searchBase;
    bool allowLoopback = false;
    std::optional<std::chrono::milliseconds> fetchTimeout;
};
agent_harness::AgentToolPtr probeWebFetchTool(WebProbeOptions const& options);

// tessarin-probe harness html2md FILE [--base URL], search QUERY [--count N]
int runHtml2Md(QStringList const& args);
int runSearch(QStringList args, WebProbeOptions const& options);

// tessarin-probe harness [--cwd DIR] lock-demo PATH…
int runLockDemo(QString const& cwd, QStringList const& paths);
// tessarin-probe harness exec …, guard, ceiling …, redact …
int runExec(QStringList args);
int runGuard(QStringList const& args);
int runCeiling(QStringList args);
int runRedact(QStringList const& args);

} // namespace tessarin::probe
