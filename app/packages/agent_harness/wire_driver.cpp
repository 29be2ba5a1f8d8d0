#include "app/packages/agent_harness/wire_driver.h"

#include "app/packages/agent_harness/image_downgrade.h"
#include "app/packages/agent_harness/pipeline.h"
#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness {

bool ProviderWire::retriesWithoutImages(ProviderHttpError const&, Context const&) const { return false; }

namespace {

    struct WireSession : std::enable_shared_from_this<WireSession> {
        std::shared_ptr<ProviderWire const> wire;
        WireCall call;
        AssistantMessageEventStreamPtr stream;
        std::shared_ptr<ProviderStreamState> state;

        QCoro::Task<ProviderReplyPtr> startRequest(Context const& context)
        {
            ProviderRequest request;
            request.headers = wire->buildHeaders(context);
            Json body = wire->buildParams(context);
            body = co_await applyPayloadHook(std::move(body), call.model, call.payloadHook);
            if (call.cancelToken)
                call.cancelToken->throwIfCancelled();
            request.url = wire->endpointUrl();
            request.body = QByteArray::fromStdString(body.dump());
            co_return co_await startProviderResponse(stream, state, call.runtime, std::move(request), call.cancelToken);
        }

        QCoro::Task<void> run()
        {
            auto self = shared_from_this();
            ProviderReplyPtr reply;
            bool retryWithoutImages = false;
            try {
                reply = co_await startRequest(call.context);
            } catch (ProviderHttpError const& e) {
                if (!wire->retriesWithoutImages(e, call.context))
                    throw;
                retryWithoutImages = true;
            }
            if (retryWithoutImages) {
                Context downgraded = call.context;
                downgraded.messages = downgradeAllImages(call.context.messages);
                reply = co_await startRequest(downgraded);
            }

            auto reader = wire->makeReader(*stream, *state);
            auto events = createSseIterator(reply, call.cancelToken, *call.runtime);
            while (co_await events->moveNext()) {
                reader->handleEvent(events->current());
                // A body that arrives faster than the caller takes the events must not pile
                // them up: let the caller catch up before the next event is decoded.
                if (stream->backlog() >= kMaxEventBacklog)
                    co_await yieldToEventLoop();
            }
            reader->finish(call.cancelToken && call.cancelToken->isCancelled());
        }

        static constexpr std::size_t kMaxEventBacklog = 256;
    };

} // namespace

AssistantMessageEventStreamPtr streamOverWire(std::shared_ptr<ProviderWire const> wire, WireCall call)
{
    auto session = std::make_shared<WireSession>();
    session->stream = makeAssistantMessageEventStream();
    session->state = std::make_shared<ProviderStreamState>(call.model);
    if (!call.runtime)
        call.runtime = defaultProviderRuntime();
    session->wire = std::move(wire);
    session->call = std::move(call);
    auto stream = session->stream;
    runProviderStream(stream, session->state, session->call.cancelToken, [session]() { return session->run(); });
    return stream;
}

} // namespace tessarin::agent_harness
