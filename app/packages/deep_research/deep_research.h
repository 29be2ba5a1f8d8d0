#pragma once

// Deep research: the runtime every stage runs on (model and tool interfaces, usage, the
// research agent, bounded parallelism, options), its events, cancel token and artifacts,
// the research plan format, and the report text operations.

#include "app/packages/deep_research/errors.h"
#include "app/packages/deep_research/events.h"
#include "app/packages/deep_research/llm.h"
#include "app/packages/deep_research/map_concurrent.h"
#include "app/packages/deep_research/options.h"
#include "app/packages/deep_research/plan_format.h"
#include "app/packages/deep_research/report_text.h"
#include "app/packages/deep_research/research_agent.h"
#include "app/packages/deep_research/section_spec.h"
