#pragma once

// The mutable side of a streamed answer: the blocks a client accumulates while deltas
// arrive, and the per-request state whose snapshot every event carries.

#include "app/packages/agent_harness/events.h"
#include "app/packages/agent_harness/rate_limit.h"

#include <memory>
#include <vector>

namespace tessarin::agent_harness {

class StreamingBlock {
public:
    virtual ~StreamingBlock() = default;
    virtual ContentBlock toContentBlock(bool finalize) const = 0;
};

class TextStreamingBlock final : public StreamingBlock {
public:
    TextBuffer text;
    ContentBlock toContentBlock(bool finalize) const override;
};

class ThinkingStreamingBlock final : public StreamingBlock {
public:
    explicit ThinkingStreamingBlock(QString signature, bool redacted = false, QString const& initialText = {});
    QString signature;
    bool redacted = false;
    TextBuffer text;
    ContentBlock toContentBlock(bool finalize) const override;
};

class ToolCallStreamingBlock final : public StreamingBlock {
public:
    ToolCallStreamingBlock(QString id, QString name, std::optional<qint64> streamIndex = std::nullopt,
        std::optional<QString> thoughtSignature = std::nullopt, std::optional<Json> initialArguments = std::nullopt);

    QString id;
    QString name;
    std::optional<qint64> streamIndex;
    std::optional<QString> thoughtSignature;
    std::optional<Json> initialArguments;
    TextBuffer argumentText;
    std::shared_ptr<Json const> arguments;
    bool finished = false;

    void finish();
    ContentBlock toContentBlock(bool finalize) const override;

private:
    std::shared_ptr<Json const> parsedArguments() const;
};

using StreamingBlockPtr = std::shared_ptr<StreamingBlock>;

struct ProviderStreamState {
    explicit ProviderStreamState(Model model);

    Model model;
    std::vector<StreamingBlockPtr> blocks;
    QDateTime timestamp;
    Usage usage;
    StopReason stopReason = StopReason::stop;
    std::optional<QString> rawStopReason;
    std::optional<QString> errorMessage;
    std::optional<RateLimitInfo> rateLimit;
    std::optional<QString> responseId;
    std::optional<QString> responseModel;

    std::shared_ptr<AssistantMessage const> snapshot(bool finalize = false) const;
    // Pushes an event of `kind` carrying a fresh snapshot.
    void push(AssistantMessageEventStream& stream, EventKind kind, QString delta = {}) const;

private:
    // The rate-limit record is shared by every snapshot that carries it.
    mutable std::shared_ptr<RateLimitInfo const> m_sharedRateLimit;
};

// Ends one block: text and thinking blocks as they are, tool calls after their arguments
// are parsed. A block that is not in `blocks` does nothing.
void pushBlockEndEvent(AssistantMessageEventStream& stream, ProviderStreamState& state, StreamingBlock* block);

} // namespace tessarin::agent_harness
