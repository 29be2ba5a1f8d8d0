#pragma once

// Runs a recorded event stream through a wire reader, the way the pipeline does after the
// answer was accepted, and collects the events as JSON lines.

#include "app/packages/agent_harness/events.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace tessarin::agent_harness::testing {

enum class WireApi { OpenAI, Anthropic };

Model fixtureModel(WireApi api);
// Feeds `bytes` cut at `cuts` (ascending byte offsets).
std::vector<std::string> replayFixture(WireApi api, QByteArray const& bytes, std::vector<qsizetype> const& cuts);
// Collects every event of a stream until it closes (running the event loop meanwhile).
std::vector<AssistantMessageEvent> collectEvents(AssistantMessageEventStreamPtr const& stream, int timeoutMs = 5000);
QString sourceDir();
// Runs the event loop until `done` holds; false when the time ran out first.
bool waitUntil(std::function<bool()> const& done, int timeoutMs = 5000);

} // namespace tessarin::agent_harness::testing
