#pragma once

// The assistant's chat store.
//
// Offers:
//   chat_repository.h      ChatRepository (chats, messages, attachments, run stamps, rewind,
//                          branches, compaction record, retention), ChatStoreError, RunOutcomes
//   session_compaction.h   SessionCompaction
//   chat_encodings.h       encodeTools/decodeTools, encodeMentions/decodeMentions,
//                          encodeCitations/decodeCitations, turnsFor, attachmentsByMessage,
//                          workspaceIdFromScope
//   chat_titles.h          normalizeSessionTitle, titleFor, isBranchTitle, branchTitleFor
//   agent_image_store.h    AgentImageStore, FolderAgentImageStore
//   active_chat_session.h  ActiveChatSession, activeChatSessionProvider
//   chat_providers.h       userAuthProvider, agentImageStoreProvider, chatRepositoryProvider
//   chat_watches.h         chatSessionByIdProvider, nonEmptyChatSessionsProvider,
//                          allNonEmptyChatSessionsProvider

#include "app/features/agent/data/active_chat_session.h"
#include "app/features/agent/data/agent_image_store.h"
#include "app/features/agent/data/chat_encodings.h"
#include "app/features/agent/data/chat_providers.h"
#include "app/features/agent/data/chat_repository.h"
#include "app/features/agent/data/chat_titles.h"
#include "app/features/agent/data/chat_watches.h"
#include "app/features/agent/data/session_compaction.h"
