#pragma once

// Platform channels between the host executable and the App: named method channels (a
// method name and a QVariant argument, answered with a value, an error with a snake_case
// code and a message, or "not implemented") and event channels (streams of QVariant values
// that start when the first listener subscribes and stop when the last one leaves).
//
// Values are QVariant: null, bool, numbers, QString, QByteArray, QVariantList, QVariantMap.
// Handlers run on the messenger's thread; event sinks may be used from any thread, and their
// events reach listeners on a later turn of the messenger's event loop.

#include "app/platform/errors/errors.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace tessarin::channels {

struct MethodCall {
    QString method;
    QVariant arguments;
};

class MethodResponse {
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodResponse success(QVariant value = {});
    static MethodResponse error(QString code, QString message, QVariant details = {});
    static MethodResponse notImplemented();

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Success; }
    QVariant const& value() const { return m_value; }
    QString const& code() const { return m_code; }
    QString const& message() const { return m_message; }
    QVariant const& details() const { return m_details; }

private:
    Kind m_kind = Kind::NotImplemented;
    QVariant m_value;
    QString m_code;
    QString m_message;
    QVariant m_details;
};

// An error answer, raised by MethodChannel::invokeMethod.
class ChannelError : public errors::AppError {
public:
    ChannelError(QString code, QString message, QVariant details = {});
    QString const& code() const { return m_code; }
    QVariant const& details() const { return m_details; }
    QString displayText() const override;

private:
    QString m_code;
    QVariant m_details;
};

// No handler answers the method on the channel.
class NotImplementedError : public errors::AppError {
public:
    NotImplementedError(QString channel, QString method);
    QString displayText() const override;
};

using MethodHandler = std::function<MethodResponse(MethodCall const&)>;

// The host's end of an event stream for one listening session. After the session ends
// (the last listener left) further events are dropped.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void success(QVariant event) = 0;
    virtual void error(QString code, QString message, QVariant details = {}) = 0;
    virtual void endOfStream() = 0;
};

struct StreamHandler {
    std::function<void(QVariant const& arguments, std::shared_ptr<EventSink> sink)> onListen;
    std::function<void(QVariant const& arguments)> onCancel;
};

class EventSubscription;

// Routes calls and events by channel name. One per process (instance()); tests make their own.
class ChannelMessenger : public QObject {
    Q_OBJECT

public:
    explicit ChannelMessenger(QObject* parent = nullptr);
    ~ChannelMessenger() override;
    static ChannelMessenger& instance();

    // An empty handler removes the channel's handler.
    void setMethodHandler(QString const& channel, MethodHandler handler);
    void setStreamHandler(QString const& channel, StreamHandler handler);

    // Dispatches at once. A handler that throws answers the error code "error" with the
    // failure's text; a channel or method without a handler answers not-implemented.
    MethodResponse send(QString const& channel, MethodCall const& call) const;

    std::unique_ptr<EventSubscription> listen(QString const& channel, QVariant const& arguments);

    // One channel's listeners and its listening session (private to the implementation).
    struct Stream;

private:
    friend class EventSubscription;
    void unsubscribe(QString const& channel, EventSubscription* subscription);

    QHash<QString, MethodHandler> m_methodHandlers;
    QHash<QString, std::shared_ptr<Stream>> m_streams;
};

// The App's end of an event stream. Destroying it (or cancel()) leaves the stream.
class EventSubscription : public QObject {
    Q_OBJECT

public:
    ~EventSubscription() override;
    void cancel();
    bool isActive() const { return m_active; }

signals:
    void event(QVariant const& value);
    void error(QString const& code, QString const& message, QVariant const& details);
    void done();

private:
    friend class ChannelMessenger;
    EventSubscription(ChannelMessenger* messenger, QString channel);
    QPointer<ChannelMessenger> m_messenger;
    QString m_channel;
    bool m_active = true;
};

class MethodChannel {
public:
    explicit MethodChannel(QString name, ChannelMessenger& messenger = ChannelMessenger::instance());

    QString const& name() const { return m_name; }
    void setMethodCallHandler(MethodHandler handler) const;
    MethodResponse call(QString const& method, QVariant const& arguments = {}) const;
    // The success value; raises ChannelError or NotImplementedError otherwise.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

private:
    QString m_name;
    ChannelMessenger* m_messenger;
};

class EventChannel {
public:
    explicit EventChannel(QString name, ChannelMessenger& messenger = ChannelMessenger::instance());

    QString const& name() const { return m_name; }
    void setStreamHandler(StreamHandler handler) const;
    std::unique_ptr<EventSubscription> listen(QVariant const& arguments = {}) const;

private:
    QString m_name;
    ChannelMessenger* m_messenger;
};

} // namespace tessarin::channels
