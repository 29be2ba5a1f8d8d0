#pragma once

// The assistant's records as every part of the agent feature shares them, free of widgets.
//
// Offers:
//   token_usage.h      AgentTokenUsage (fromHarness, toJson, encode, tryParse, percentUsed,
//                      newTokens), formatAgentTokensCompact, formatAgentTokens, formatAgentCost
//   tool_activity.h    AgentToolStatus, AgentToolActivity (effective status, duration label,
//                      copyWith, settleForRunEnd)
//   message_mention.h  AgentMessageMention
//   file_attachment.h  AgentFileAttachment (fromPersisted, fileContextBlock, isImageFile,
//                      isHeicFile, formatBytes, parseBinaryHeader,
//                      fromPath, mimeForFile), AgentAttachmentKind
//   agent_turn.h       AgentTurn (copyWith, assistantStreaming), AgentTurnStatus,
//                      AgentRetryState, AgentSubagentActivity, summarizeAgentUsage
//   agent_mode.h       AgentMode (plan, write, yolo)
//   agent_folder_service.h  AgentFolderService (attach), AgentFolderResult, buildFolderManifest
//   io_agent_image_store.h  IoAgentImageStore (storeBytes, storeFile), StoredAgentImage

#include "app/features/agent/model/agent_folder_service.h"
#include "app/features/agent/model/agent_mode.h"
#include "app/features/agent/model/agent_turn.h"
#include "app/features/agent/model/file_attachment.h"
#include "app/features/agent/model/io_agent_image_store.h"
#include "app/features/agent/model/message_mention.h"
#include "app/features/agent/model/token_usage.h"
#include "app/features/agent/model/tool_activity.h"
