#pragma once

// What the model is sent with a run's user message, and what dropped files become (the
// system prompt is built by the run area's AgentHarnessRunner):
//   image_payload.h  buildAgentUserMessage, imageContentsForAttachments, downscaleForModel
//   drop_intake.h    IoAgentDropService (process), AgentDroppedFile, AgentDropResult

#include "app/features/agent/prompt/drop_intake.h"
#include "app/features/agent/prompt/image_payload.h"
