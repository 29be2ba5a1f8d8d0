#pragma once

// The model-provider streaming clients of the agent harness. A caller builds a Model and a
// Context and calls streamOpenAICompletions or streamAnthropic (chosen by the model's
// `api`); the returned stream delivers the answer as events and always ends with one
// DoneEvent or ErrorEvent whose message is the final answer. Requests are cancelled
// through a CancelToken; failures never reach the caller as exceptions.
//
// Also offered: the assistant's tool type, its registry with argument validation, the
// check and repair of tool-call pairing, the hashline view, snapshot store and patch
// language, the execution environment over the local file system (with the application's
// own data refused), the read selectors, line windows and truncation, archive members,
// inline images and database paths of the read tool, skill manifests and the built-in
// skills, the `read` and `ls` tools, the local shell with its guard (process groups, tree
// stops, the kill prelude and the pkill/killall shims), background jobs with bounded logs and
// their registry, the `bash` and `bash_job` tools and the command secret-shape redaction,
// the event and conversation types, the server-sent-event decoder and the JSON repair
// helpers, rate-limit texts, connection tracing (switched on by the environment), the
// runtime a request runs on (client, sleeper, windows, trace) with the process-wide timeouts
// override of its default, and the model-list parser with the vision guess.

#include "app/packages/agent_harness/agent/harness_errors.h"
#include "app/packages/agent_harness/agent/tool_pairing.h"
#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/agent/tool_validation.h"
#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/anthropic_messages.h"
#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/conn_trace.h"
#include "app/packages/agent_harness/conversation.h"
#include "app/packages/agent_harness/env/execution_env.h"
#include "app/packages/agent_harness/env/file_error.h"
#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/env/protected_paths.h"
#include "app/packages/agent_harness/events.h"
#include "app/packages/agent_harness/file_tools/ls_tool.h"
#include "app/packages/agent_harness/file_tools/read_tool.h"
#include "app/packages/agent_harness/hashline/apply.h"
#include "app/packages/agent_harness/hashline/format.h"
#include "app/packages/agent_harness/hashline/input.h"
#include "app/packages/agent_harness/hashline/snapshots.h"
#include "app/packages/agent_harness/image_downgrade.h"
#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/models_endpoint.h"
#include "app/packages/agent_harness/openai_completions.h"
#include "app/packages/agent_harness/payload_hook.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/packages/agent_harness/provider_headers.h"
#include "app/packages/agent_harness/provider_runtime.h"
#include "app/packages/agent_harness/rate_limit.h"
#include "app/packages/agent_harness/read/archive_reader.h"
#include "app/packages/agent_harness/read/inline_image.h"
#include "app/packages/agent_harness/read/line_window.h"
#include "app/packages/agent_harness/read/selectors.h"
#include "app/packages/agent_harness/read/sqlite_target.h"
#include "app/packages/agent_harness/shell/bash_job_tool.h"
#include "app/packages/agent_harness/shell/bash_tool.h"
#include "app/packages/agent_harness/shell/local_shell.h"
#include "app/packages/agent_harness/shell/redaction.h"
#include "app/packages/agent_harness/shell/shell_job_registry.h"
#include "app/packages/agent_harness/skills/builtin_skills.h"
#include "app/packages/agent_harness/skills/frontmatter.h"
#include "app/packages/agent_harness/skills/skill_manifest.h"
#include "app/packages/agent_harness/sse_decoder.h"
