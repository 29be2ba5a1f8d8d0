#include "app/platform/channels/channels.h"

#include <QMetaObject>

#include <atomic>
#include <vector>

namespace tessarin::channels {

MethodResponse MethodResponse::success(QVariant value)
{
    MethodResponse response;
    response.m_kind = Kind::Success;
    response.m_value = std::move(value);
    return response;
}

MethodResponse MethodResponse::error(QString code, QString message, QVariant details)
{
    MethodResponse response;
    response.m_kind = Kind::Error;
    response.m_code = std::move(code);
    response.m_message = std::move(message);
    response.m_details = std::move(details);
    return response;
}

MethodResponse MethodResponse::notImplemented() { return {}; }

ChannelError::ChannelError(QString code, QString message, QVariant details)
    : AppError(std::move(message))
    , m_code(std::move(code))
    , m_details(std::move(details))
{
}

QString ChannelError::displayText() const { return QStringLiteral("ChannelError(%1, %2)").arg(m_code, message()); }

NotImplementedError::NotImplementedError(QString channel, QString method)
    : AppError(QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel))
{
}

QString NotImplementedError::displayText() const { return message(); }

// One channel's listeners and the current listening session.
struct ChannelMessenger::Stream {
    StreamHandler handler;
    std::vector<QPointer<EventSubscription>> listeners;
    QVariant listenArguments;
    // Bumped when a session starts or ends, so sinks of ended sessions fall silent.
    std::shared_ptr<std::atomic<quint64>> session = std::make_shared<std::atomic<quint64>>(0);
};

namespace {

    class QueuedSink final : public EventSink {
    public:
        using Deliver = std::function<void(EventSubscription*)>;

        QueuedSink(QPointer<ChannelMessenger> messenger, std::weak_ptr<ChannelMessenger::Stream> stream,
            std::shared_ptr<std::atomic<quint64>> session)
            : m_messenger(std::move(messenger))
            , m_stream(std::move(stream))
            , m_session(std::move(session))
            , m_taken(m_session->load())
        {
        }

        void success(QVariant event) override
        {
            post([event](EventSubscription* s) { emit s->event(event); });
        }
        void error(QString code, QString message, QVariant details) override
        {
            post([code, message, details](EventSubscription* s) { emit s->error(code, message, details); });
        }
        void endOfStream() override
        {
            post([](EventSubscription* s) { emit s->done(); });
        }

    private:
        void post(Deliver deliver)
        {
            auto messenger = m_messenger.data();
            if (!messenger || m_session->load() != m_taken)
                return;
            QMetaObject::invokeMethod(
                messenger,
                [stream = m_stream, session = m_session, taken = m_taken, deliver = std::move(deliver)] {
                    auto alive = stream.lock();
                    if (!alive || session->load() != taken)
                        return;
                    // Copied: a listener may cancel (or subscribe) while receiving.
                    auto const listeners = alive->listeners;
                    for (auto const& listener : listeners) {
                        if (listener && listener->isActive())
                            deliver(listener.data());
                    }
                },
                Qt::QueuedConnection);
        }

        QPointer<ChannelMessenger> m_messenger;
        std::weak_ptr<ChannelMessenger::Stream> m_stream;
        std::shared_ptr<std::atomic<quint64>> m_session;
        quint64 m_taken;
    };

} // namespace

ChannelMessenger::ChannelMessenger(QObject* parent)
    : QObject(parent)
{
}

ChannelMessenger::~ChannelMessenger() = default;

ChannelMessenger& ChannelMessenger::instance()
{
    static ChannelMessenger messenger;
    return messenger;
}

void ChannelMessenger::setMethodHandler(QString const& channel, MethodHandler handler)
{
    if (handler)
        m_methodHandlers.insert(channel, std::move(handler));
    else
        m_methodHandlers.remove(channel);
}

void ChannelMessenger::setStreamHandler(QString const& channel, StreamHandler handler)
{
    auto& stream = m_streams[channel];
    if (!stream)
        stream = std::make_shared<Stream>();
    stream->handler = std::move(handler);
}

MethodResponse ChannelMessenger::send(QString const& channel, MethodCall const& call) const
{
    auto const it = m_methodHandlers.constFind(channel);
    if (it == m_methodHandlers.constEnd())
        return MethodResponse::notImplemented();
    MethodHandler const handler = *it; // the handler may replace itself while running
    try {
        return handler(call);
    } catch (...) {
        return MethodResponse::error(QStringLiteral("error"), errors::errorText(std::current_exception()));
    }
}

std::unique_ptr<EventSubscription> ChannelMessenger::listen(QString const& channel, QVariant const& arguments)
{
    auto& slot = m_streams[channel];
    if (!slot)
        slot = std::make_shared<Stream>();
    auto stream = slot;
    std::unique_ptr<EventSubscription> subscription(new EventSubscription(this, channel));
    stream->listeners.emplace_back(subscription.get());
    if (stream->listeners.size() == 1) {
        ++*stream->session;
        stream->listenArguments = arguments;
        if (stream->handler.onListen) {
            auto sink = std::make_shared<QueuedSink>(QPointer<ChannelMessenger>(this), stream, stream->session);
            stream->handler.onListen(arguments, std::move(sink));
        }
    }
    return subscription;
}

void ChannelMessenger::unsubscribe(QString const& channel, EventSubscription* subscription)
{
    auto const it = m_streams.constFind(channel);
    if (it == m_streams.constEnd())
        return;
    auto stream = *it;
    std::erase_if(stream->listeners, [subscription](auto const& l) { return !l || l.data() == subscription; });
    if (stream->listeners.empty()) {
        ++*stream->session;
        if (stream->handler.onCancel)
            stream->handler.onCancel(stream->listenArguments);
    }
}

EventSubscription::EventSubscription(ChannelMessenger* messenger, QString channel)
    : m_messenger(messenger)
    , m_channel(std::move(channel))
{
}

EventSubscription::~EventSubscription() { cancel(); }

void EventSubscription::cancel()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_messenger)
        m_messenger->unsubscribe(m_channel, this);
}

MethodChannel::MethodChannel(QString name, ChannelMessenger& messenger)
    : m_name(std::move(name))
    , m_messenger(&messenger)
{
}

void MethodChannel::setMethodCallHandler(MethodHandler handler) const
{
    m_messenger->setMethodHandler(m_name, std::move(handler));
}

MethodResponse MethodChannel::call(QString const& method, QVariant const& arguments) const
{
    return m_messenger->send(m_name, MethodCall { method, arguments });
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    MethodResponse response = call(method, arguments);
    switch (response.kind()) {
    case MethodResponse::Kind::Success:
        co_return response.value();
    case MethodResponse::Kind::Error:
        throw ChannelError(response.code(), response.message(), response.details());
    case MethodResponse::Kind::NotImplemented:
        break;
    }
    throw NotImplementedError(m_name, method);
}

EventChannel::EventChannel(QString name, ChannelMessenger& messenger)
    : m_name(std::move(name))
    , m_messenger(&messenger)
{
}

void EventChannel::setStreamHandler(StreamHandler handler) const
{
    m_messenger->setStreamHandler(m_name, std::move(handler));
}

std::unique_ptr<EventSubscription> EventChannel::listen(QVariant const& arguments) const
{
    return m_messenger->listen(m_name, arguments);
}

} // namespace tessarin::channels
