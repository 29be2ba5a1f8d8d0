#pragma once

// What a deep research run tells its listener, the cooperative cancel token every stage and
// agent polls, and the named text artifacts every stage writes.

#include "app/packages/deep_research/llm.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <variant>

namespace tessarin::deep_research {

class DeepResearchCancelToken {
public:
    bool isCancelled() const { return m_cancelled; }
    // Sets the flag once and calls each callback once, in the order they were added.
    void cancel();
    // Called at cancel, or never when the token is already cancelled.
    void onCancel(std::function<void()> callback);

private:
    bool m_cancelled = false;
    QList<std::function<void()>> m_callbacks;
};

struct DeepResearchResult {
    QString markdown;
    QMap<QString, QString> artifacts;
    DeepResearchUsage usage;
};

struct DeepResearchStageStarted {
    QString stage;
    QString message;
};
struct DeepResearchStageCompleted {
    QString stage;
    QString summary;
};
struct DeepResearchSpecReady {
    QString spec;
};
struct DeepResearchProgress {
    QString message;
    int completed = 0;
    int total = 0;
};
struct DeepResearchReportUpdated {
    QString markdown;
};
struct DeepResearchToolStarted {
    QString callId;
    QString toolName;
    nlohmann::ordered_json arguments;
};
struct DeepResearchToolCompleted {
    QString callId;
    QString toolName;
    bool ok = true;
    QString summary;
    QString content;
};
struct DeepResearchArtifactWritten {
    QString name;
    qsizetype length = 0;
};
struct DeepResearchWarning {
    QString message;
};
struct DeepResearchCompleted {
    DeepResearchResult result;
};
struct DeepResearchFailed {
    QString message;
    QString stage;
};

using DeepResearchEvent = std::variant<DeepResearchStageStarted, DeepResearchStageCompleted, DeepResearchSpecReady,
    DeepResearchProgress, DeepResearchReportUpdated, DeepResearchToolStarted, DeepResearchToolCompleted,
    DeepResearchArtifactWritten, DeepResearchWarning, DeepResearchCompleted, DeepResearchFailed>;

using EmitFn = std::function<void(DeepResearchEvent)>;

// One event as a JSON object with its kind under "type"; what developer tools print.
nlohmann::ordered_json eventToJson(DeepResearchEvent const& event);

// The run's event stream: one listener, and events buffered until it listens, so that
// nothing emitted before the listener attached is lost. After close, events are dropped.
class DeepResearchEventChannel : public std::enable_shared_from_this<DeepResearchEventChannel> {
public:
    void push(DeepResearchEvent event);
    void close();
    bool isClosed() const { return m_closed; }
    // Delivers the buffered events at once, then every later one as it comes.
    void listen(std::function<void(DeepResearchEvent const&)> listener);
    // An emit function bound to this channel that stays safe after the channel is gone.
    EmitFn emitter();

private:
    bool m_closed = false;
    std::deque<DeepResearchEvent> m_buffer;
    std::function<void(DeepResearchEvent const&)> m_listener;
};

class DeepResearchArtifactStore {
public:
    virtual ~DeepResearchArtifactStore() = default;
    virtual QCoro::Task<> write(QString name, QString content) = 0;
};

// Names in first-write order; a later write of a name replaces its content in place.
class MemoryArtifactStore : public DeepResearchArtifactStore {
public:
    QCoro::Task<> write(QString name, QString content) override;
    QList<std::pair<QString, QString>> const& files() const { return m_files; }
    QMap<QString, QString> snapshot() const;

private:
    QList<std::pair<QString, QString>> m_files;
};

// Writes each member in turn; a member's failure never stops the others or the caller.
class CompositeArtifactStore : public DeepResearchArtifactStore {
public:
    explicit CompositeArtifactStore(QList<std::shared_ptr<DeepResearchArtifactStore>> stores);
    QCoro::Task<> write(QString name, QString content) override;

private:
    QList<std::shared_ptr<DeepResearchArtifactStore>> m_stores;
};

// Never fails: a failed write becomes a warning event and the run goes on.
QCoro::Task<> writeArtifact(DeepResearchArtifactStore& store, EmitFn emitEvent, QString name, QString content);

} // namespace tessarin::deep_research
