#include "host/services/host_channels.h"

#include "app/platform/channels/channels.h"
#include "host/services/open_with_bridge.h"
#include "host/services/trash.h"

#include <QPointer>

namespace tessarin::host {

using channels::MethodCall;
using channels::MethodResponse;

void attachHostChannels(channels::ChannelMessenger& messenger, OpenWithBridge* bridge)
{
    QPointer<OpenWithBridge> weak(bridge);
    messenger.setMethodHandler(QString::fromLatin1(kOpenWithChannel), [weak](MethodCall const& call) {
        if (call.method != QLatin1String("takeInitialFiles"))
            return MethodResponse::notImplemented();
        return MethodResponse::success(weak ? weak->takeInitialFiles() : QVariantList {});
    });

    channels::StreamHandler events;
    events.onListen = [weak](QVariant const&, std::shared_ptr<channels::EventSink> sink) {
        if (weak)
            weak->listen([sink](QVariantList const& batch) { sink->success(batch); });
    };
    events.onCancel = [weak](QVariant const&) {
        if (weak)
            weak->cancel();
    };
    messenger.setStreamHandler(QString::fromLatin1(kOpenWithEventsChannel), std::move(events));

    messenger.setMethodHandler(QString::fromLatin1(kTrashChannel), [](MethodCall const& call) {
        if (call.method != QLatin1String("trash"))
            return MethodResponse::notImplemented();
        TrashOutcome const outcome = trashItem(call.arguments);
        if (outcome.ok())
            return MethodResponse::success();
        return MethodResponse::error(*outcome.errorCode, outcome.errorMessage);
    });
}

}
