#include "app/packages/agent_harness/openai_completions.h"

#include "app/packages/agent_harness/image_downgrade.h"
#include "app/packages/agent_harness/openai_stream.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/packages/agent_harness/wire_driver.h"

namespace tessarin::agent_harness {

namespace {

    class OpenAICompletionsWire final : public ProviderWire {
    public:
        OpenAICompletionsWire(Model model, OpenAICompletionsOptions options)
            : m_model(std::move(model))
            , m_options(std::move(options))
            , m_compat(openai::getCompat(m_model))
        {
        }

        QUrl endpointUrl() const override { return openai::endpointUrl(m_model); }
        ProviderHeaders buildHeaders(Context const&) const override { return openai::buildHeaders(m_model, m_options); }
        Json buildParams(Context const& context) const override
        {
            return openai::buildParams(m_model, context, m_options, m_compat);
        }
        // Endpoints without image input refuse the whole request; the same conversation with
        // placeholders is sent once more.
        bool retriesWithoutImages(ProviderHttpError const& error, Context const& context) const override
        {
            return error.statusCode == 400 && OpenAIStreamReader::isImageContentRejection(error.body)
                && messagesContainImages(context.messages);
        }
        std::unique_ptr<WireStreamReader> makeReader(
            AssistantMessageEventStream& stream, ProviderStreamState& state) const override
        {
            return std::make_unique<OpenAIStreamReader>(stream, state);
        }

    private:
        Model m_model;
        OpenAICompletionsOptions m_options;
        ResolvedCompat m_compat;
    };

} // namespace

AssistantMessageEventStreamPtr streamOpenAICompletions(Model model, Context context, OpenAICompletionsOptions options)
{
    WireCall call;
    call.model = model;
    call.context = std::move(context);
    call.cancelToken = options.cancelToken;
    call.payloadHook = options.payloadHook;
    call.runtime = options.runtime;
    return streamOverWire(
        std::make_shared<OpenAICompletionsWire>(std::move(model), std::move(options)), std::move(call));
}

} // namespace tessarin::agent_harness
