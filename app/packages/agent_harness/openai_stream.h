#pragma once

// Reading an OpenAI Chat Completions event stream into text, thinking and tool-call blocks.
// Endpoints differ in how they stream reasoning (three field names, reasoning details, or
// think tags inside the text) and tool calls (by index, by id, or resent whole); the reader
// gives every answer the same event shape.

#include "app/packages/agent_harness/sse_decoder.h"
#include "app/packages/agent_harness/stream_state.h"
#include "app/packages/agent_harness/wire_driver.h"

#include <map>

namespace tessarin::agent_harness {

class OpenAIStreamReader final : public WireStreamReader {
public:
    OpenAIStreamReader(AssistantMessageEventStream& stream, ProviderStreamState& state);

    void handleEvent(ServerSentEvent const& event) override;
    void handleChunk(Json const& chunk);
    // The response ended: fails when it carried no chunk at all.
    void endOfEvents() const;
    // Fails as endOfEvents does; otherwise ends every block and pushes DoneEvent, or fails
    // with the answer's error.
    void finish(bool cancelled) override;

    static QString dedupeOverlap(QStringView buffer, QStringView incoming);
    static bool isImageContentRejection(QString const& body);

private:
    enum class ThinkTagState { deciding, inThink, plain };

    void applyChunkMetadata(Json const& chunk);
    void routeContent(QString const& content);
    void drainThinkTagBuffer(bool flush);
    void emitText(QString const& text);
    void emitThinking(QString const& text, QString const& signature);
    void handleReasoningText(QString const& text, QString const& signature);
    void handleReasoningDetails(Json const& details);
    void handleToolCall(Json const& element);
    TextStreamingBlock& ensureTextBlock();
    ThinkingStreamingBlock& ensureThinkingBlock(QString const& signature);
    ToolCallStreamingBlock* lastToolCallBlock() const;

    AssistantMessageEventStream& m_stream;
    ProviderStreamState& m_state;
    std::map<qint64, ToolCallStreamingBlock*> m_toolCallsByIndex;
    std::map<QString, ToolCallStreamingBlock*> m_toolCallsById;
    std::map<QString, QString> m_pendingReasoningDetails;
    bool m_sawFinishReason = false;
    TextStreamingBlock* m_textBlock = nullptr;
    ThinkingStreamingBlock* m_thinkingBlock = nullptr;
    ThinkTagState m_thinkTagState = ThinkTagState::deciding;
    QString m_thinkTagBuffer;
    int m_chunks = 0;
};

// The usage object of a chunk with the model's cost.
Usage parseOpenAIChunkUsage(Json const& usage, Model const& model);

} // namespace tessarin::agent_harness
