#pragma once

// The agent run's vocabulary and policies.
//
// Offers:
//   run_events.h       AgentStreamEvent and its kinds (AgentStart ... AgentDone), AgentRunStream,
//                      AgentRetryReason, WebAccessMode, agentRunOrderViolation
//   retry_policy.h     AgentRetryPolicy: classification, friendly texts, back-off, Retry-After
//   connectivity.h     AgentConnectivity, PlatformAgentConnectivity (waitForOnline),
//                      LinkStatusService, agentConnectivity
//   request_shaping.h  AgentHarnessRunner's request shaping (buildDirectModel, outputLimit,
//                      estimateTokens, withVariantPayload, withAnthropicWebSearch),
//                      goChatHeaders, isMissingGoSessionError, MessageWeightCache, and
//                      its system prompt (buildDirectSystemPrompt, projectInstructionsSection,
//                      isDocumentAttachment, assistantHistoryMessage)
//   system_prompt.h    DirectSystemPromptInputs, ProjectInstructions, loadProjectInstructions
//   direct_config.h    DirectConfig, resolveDirectConfig, resolveContextWindow, the catalog lookups
// Token usage (AgentTokenUsage) is in the agent model library.

#include "app/features/agent/run/connectivity.h"
#include "app/features/agent/run/direct_config.h"
#include "app/features/agent/run/request_shaping.h"
#include "app/features/agent/run/retry_policy.h"
#include "app/features/agent/run/run_events.h"
#include "app/features/agent/run/system_prompt.h"
