#pragma once

// What the model is sent for a run:
//   system_prompt.h  AgentHarnessRunner (buildDirectSystemPrompt, projectInstructionsSection,
//                    isDocumentAttachment, assistantHistoryMessage), ProjectInstructions,
//                    loadProjectInstructions, DirectSystemPromptInputs
//   image_payload.h  buildAgentUserMessage, imageContentsForAttachments, downscaleForModel
//   drop_intake.h    IoAgentDropService (process), AgentDroppedFile, AgentDropResult

#include "app/features/agent/prompt/drop_intake.h"
#include "app/features/agent/prompt/image_payload.h"
#include "app/features/agent/prompt/system_prompt.h"
