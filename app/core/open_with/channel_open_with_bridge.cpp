#include "app/core/open_with/channel_open_with_bridge.h"

#include "app/platform/channels/channels.h"

#include <QLoggingCategory>

namespace tessarin::open_with {

namespace {
    Q_LOGGING_CATEGORY(lcBridge, "open_with")
}

ChannelOpenWithBridge::ChannelOpenWithBridge(channels::ChannelMessenger& messenger, QObject* parent)
    : PlatformOpenWithBridge(parent)
    , m_messenger(messenger)
{
}

ChannelOpenWithBridge::~ChannelOpenWithBridge() = default;

QCoro::Task<OpenWithBatch> ChannelOpenWithBridge::takeInitial()
{
    channels::MethodChannel const channel(QString::fromLatin1(kOpenWithChannel), m_messenger);
    QVariant const answer = co_await channel.invokeMethod(QStringLiteral("takeInitialFiles"));
    DecodedBatch decoded = decodeOpenWithValue(answer);
    for (QString const& error : decoded.errors)
        qCWarning(lcBridge) << "Skipped an open-with entry:" << error;
    co_return decoded.requests;
}

void ChannelOpenWithBridge::subscribe()
{
    channels::EventChannel const channel(QString::fromLatin1(kOpenWithEventsChannel), m_messenger);
    m_subscription = channel.listen();
    if (!m_subscription)
        throw std::runtime_error("the open-with event channel refused the listener");
    connect(m_subscription.get(), &channels::EventSubscription::event, this, &ChannelOpenWithBridge::deliver);
    connect(m_subscription.get(), &channels::EventSubscription::error, this,
        [this](QString const& code, QString const& message, QVariant const&) {
            emit requestError(code + QStringLiteral(": ") + message);
        });
}

void ChannelOpenWithBridge::deliver(QVariant const& value)
{
    DecodedBatch decoded = decodeOpenWithValue(value);
    for (QString const& error : decoded.errors)
        emit requestError(error);
    if (!decoded.requests.isEmpty())
        emit requests(decoded.requests);
}

std::unique_ptr<PlatformOpenWithBridge> createOpenWithBridge(QObject* parent)
{
    return std::make_unique<ChannelOpenWithBridge>(channels::ChannelMessenger::instance(), parent);
}

}
