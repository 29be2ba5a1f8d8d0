#include "app/packages/agent_harness/openai_completions.h"

#include "app/packages/agent_harness/openai_stream.h"
#include "app/packages/agent_harness/pipeline.h"
#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness {

namespace {

struct OpenAICompletionsSession : std::enable_shared_from_this<OpenAICompletionsSession> {
    Model model;
    Context context;
    OpenAICompletionsOptions options;
    AssistantMessageEventStreamPtr stream;
    std::shared_ptr<ProviderStreamState> state;
    ProviderHttpClientPtr client;

    QCoro::Task<ProviderReplyPtr> startRequest(std::optional<std::vector<Message>> messages)
    {
        auto const compat = openai::getCompat(model);
        Context const* used = &context;
        Context replaced;
        if (messages) {
            replaced = context;
            replaced.messages = std::move(*messages);
            used = &replaced;
        }
        Json body = openai::buildParams(model, *used, options, compat);
        body = co_await applyPayloadHook(std::move(body), model, options.payloadHook);
        if (options.cancelToken)
            options.cancelToken->throwIfCancelled();
        ProviderRequest request;
        request.url = openai::endpointUrl(model);
        request.headers = openai::buildHeaders(model, options);
        request.body = QByteArray::fromStdString(body.dump());
        co_return co_await startProviderResponse(stream, state, client, std::move(request), options.cancelToken);
    }

    QCoro::Task<void> run()
    {
        auto self = shared_from_this();
        ProviderReplyPtr reply;
        bool retryWithoutImages = false;
        try {
            reply = co_await startRequest(std::nullopt);
        } catch (ProviderHttpError const& e) {
            if (e.statusCode != 400 || !OpenAIStreamReader::isImageContentRejection(e.body)
                || !messagesContainImages(context.messages))
                throw;
            retryWithoutImages = true;
        }
        if (retryWithoutImages)
            reply = co_await startRequest(downgradeAllImages(context.messages));

        OpenAIStreamReader reader(*stream, *state);
        auto events = createSseIterator(reply, options.cancelToken);
        while (co_await events->moveNext())
            reader.handleEvent(events->current());
        reader.endOfEvents();
        reader.finish(options.cancelToken && options.cancelToken->isCancelled());
    }
};

} // namespace

AssistantMessageEventStreamPtr streamOpenAICompletions(Model model, Context context, OpenAICompletionsOptions options)
{
    auto session = std::make_shared<OpenAICompletionsSession>();
    session->stream = makeAssistantMessageEventStream();
    session->state = std::make_shared<ProviderStreamState>(model);
    session->model = std::move(model);
    session->context = std::move(context);
    session->options = std::move(options);
    session->client = sharedProviderHttpClient();
    auto stream = session->stream;
    runProviderStream(stream, session->state, session->options.cancelToken, [session]() { return session->run(); });
    return stream;
}

} // namespace tessarin::agent_harness
