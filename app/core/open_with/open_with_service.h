#pragma once
// The App's side of the open-with channels: the bridge to the host and the service that
// de-duplicates and holds batches until somebody listens.

#include "app/core/open_with/open_with_request.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tessarin::open_with {

// The App's side of the host's open-with channels: the files the application was
// launched with, and a stream of later requests.
class PlatformOpenWithBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // "takeInitialFiles"; a channel error is thrown.
    virtual QCoro::Task<OpenWithBatch> takeInitial() = 0;
    // Starts delivering later requests through the signals below; a failure to subscribe
    // is thrown.
    virtual void subscribe() = 0;

signals:
    void requests(tessarin::open_with::OpenWithBatch const& batch);
    void requestError(QString const& error);
};

// Turns what the host sends into de-duplicated batches, and holds them until somebody
// listens. Started once, by the gate, after the first frame.
class OpenWithService : public QObject {
    Q_OBJECT
public:
    explicit OpenWithService(PlatformOpenWithBridge* bridge, QObject* parent = nullptr);

    // A listener of the batch stream. Dropping the handle stops listening; batches that
    // arrive while nobody listens are kept and handed over as one batch to the next one.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&&) noexcept = default;
        ~Subscription();
        void cancel();
        explicit operator bool() const { return static_cast<bool>(m_token); }

    private:
        friend class OpenWithService;
        QPointer<OpenWithService> m_service;
        std::shared_ptr<int> m_token;
    };
    [[nodiscard]] Subscription listen(std::function<void(OpenWithBatch const&)> onBatch);

    QCoro::Task<> start();
    bool isStarted() const { return m_started; }
    qsizetype bufferedCount() const { return m_buffer.size(); }

private:
    void emitBatch(OpenWithBatch const& batch);
    void flushBuffered();
    static OpenWithBatch dedupe(OpenWithBatch const& batch);

    QPointer<PlatformOpenWithBridge> m_bridge;
    std::vector<std::pair<std::weak_ptr<int>, std::function<void(OpenWithBatch const&)>>> m_listeners;
    OpenWithBatch m_buffer;
    bool m_started = false;
};

}
