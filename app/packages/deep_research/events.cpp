#include "app/packages/deep_research/events.h"

#include "app/packages/deep_research/errors.h"

namespace tessarin::deep_research {

using Json = nlohmann::ordered_json;

void DeepResearchCancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    auto const callbacks = std::exchange(m_callbacks, {});
    for (auto const& callback : callbacks)
        callback();
}

void DeepResearchCancelToken::onCancel(std::function<void()> callback)
{
    if (!m_cancelled)
        m_callbacks.append(std::move(callback));
}

namespace {

    std::string s(QString const& text) { return text.toStdString(); }

    struct EventJson {
        Json operator()(DeepResearchStageStarted const& e) const
        {
            return { { "type", "stageStarted" }, { "stage", s(e.stage) }, { "message", s(e.message) } };
        }
        Json operator()(DeepResearchStageCompleted const& e) const
        {
            return { { "type", "stageCompleted" }, { "stage", s(e.stage) }, { "summary", s(e.summary) } };
        }
        Json operator()(DeepResearchSpecReady const&) const { return { { "type", "specReady" } }; }
        Json operator()(DeepResearchProgress const& e) const
        {
            return { { "type", "progress" }, { "message", s(e.message) }, { "completed", e.completed },
                { "total", e.total } };
        }
        Json operator()(DeepResearchReportUpdated const& e) const
        {
            return { { "type", "reportUpdated" }, { "markdown", s(e.markdown) } };
        }
        Json operator()(DeepResearchToolStarted const& e) const
        {
            return { { "type", "toolStarted" }, { "callId", s(e.callId) }, { "toolName", s(e.toolName) },
                { "arguments", e.arguments } };
        }
        Json operator()(DeepResearchToolCompleted const& e) const
        {
            return { { "type", "toolCompleted" }, { "callId", s(e.callId) }, { "toolName", s(e.toolName) },
                { "ok", e.ok }, { "summary", s(e.summary) }, { "content", s(e.content) } };
        }
        Json operator()(DeepResearchArtifactWritten const& e) const
        {
            return { { "type", "artifactWritten" }, { "name", s(e.name) }, { "length", e.length } };
        }
        Json operator()(DeepResearchWarning const& e) const
        {
            return { { "type", "warning" }, { "message", s(e.message) } };
        }
        Json operator()(DeepResearchCompleted const& e) const
        {
            return { { "type", "completed" }, { "markdown", s(e.result.markdown) } };
        }
        Json operator()(DeepResearchFailed const& e) const
        {
            return { { "type", "failed" }, { "message", s(e.message) }, { "stage", s(e.stage) } };
        }
    };

} // namespace

Json eventToJson(DeepResearchEvent const& event) { return std::visit(EventJson {}, event); }

void DeepResearchEventChannel::push(DeepResearchEvent event)
{
    if (m_closed)
        return;
    if (m_listener)
        m_listener(event);
    else
        m_buffer.push_back(std::move(event));
}

void DeepResearchEventChannel::close() { m_closed = true; }

void DeepResearchEventChannel::listen(std::function<void(DeepResearchEvent const&)> listener)
{
    m_listener = std::move(listener);
    while (!m_buffer.empty()) {
        DeepResearchEvent event = std::move(m_buffer.front());
        m_buffer.pop_front();
        m_listener(event);
    }
}

EmitFn DeepResearchEventChannel::emitter()
{
    return [weak = weak_from_this()](DeepResearchEvent event) {
        if (auto channel = weak.lock())
            channel->push(std::move(event));
    };
}

QCoro::Task<> MemoryArtifactStore::write(QString name, QString content)
{
    for (auto& file : m_files) {
        if (file.first == name) {
            file.second = std::move(content);
            co_return;
        }
    }
    m_files.append({ std::move(name), std::move(content) });
}

QMap<QString, QString> MemoryArtifactStore::snapshot() const
{
    QMap<QString, QString> copy;
    for (auto const& [name, content] : m_files)
        copy.insert(name, content);
    return copy;
}

CompositeArtifactStore::CompositeArtifactStore(QList<std::shared_ptr<DeepResearchArtifactStore>> stores)
    : m_stores(std::move(stores))
{
}

QCoro::Task<> CompositeArtifactStore::write(QString name, QString content)
{
    for (auto const& store : m_stores) {
        try {
            co_await store->write(name, content);
        } catch (...) {
            // A mirror that cannot be written must not cost the run its other copies.
        }
    }
}

QCoro::Task<> writeArtifact(DeepResearchArtifactStore& store, EmitFn emitEvent, QString name, QString content)
{
    qsizetype const length = content.size();
    std::exception_ptr failure;
    try {
        co_await store.write(name, std::move(content));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        emitEvent(DeepResearchWarning {
            QStringLiteral("Could not write artifact ") + name + QStringLiteral(": ") + errorText(failure) });
    else
        emitEvent(DeepResearchArtifactWritten { name, length });
}

} // namespace tessarin::deep_research
