// provider-replay: sends one conversation to a model endpoint and prints the answer's events
// as JSON lines, or with --dump-request the body it would send, or with --models the models
// the endpoint lists (one JSON line each, with the reported limits and the vision guess).
//
//   provider-replay --api openai|anthropic --base-url URL [--key KEY | --key-env NAME]
//                   [--model ID] [--context FILE] [--reasoning-effort LEVEL] [--max-tokens N]
//                   [--dump-request | --models]
//
// The context file holds the JSON form of a conversation: {"systemPrompt", "messages", "tools"}.
// A key given with --key is visible to other users in the process list; --key-env reads it
// from an environment variable instead.

#include "app/packages/agent_harness/agent_harness.h"
#include "app/packages/agent_harness/one_shot.h"
#include "app/platform/files/regular_file.h"
#include "app/platform/values/url_redaction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace tessarin::agent_harness;
namespace files = tessarin::files;

namespace {

constexpr qint64 kMaxContextBytes = 64 * 1024 * 1024;
// A model list is a few hundred entries; a larger answer is not one.
constexpr qsizetype kMaxModelsBytes = 16 * 1024 * 1024;

int fail(QString const& message)
{
    std::fprintf(stderr, "provider-replay: %s\n", qPrintable(message));
    return 2;
}

void printLine(Json const& json)
{
    std::fprintf(stdout, "%s\n", json.dump().c_str());
    std::fflush(stdout);
}

// The model list of the endpoint: GET <base>/models (OpenAI format) or <base>/v1/models
// (Anthropic format), with the key as the chat requests send it.
QCoro::Task<int> listModels(bool openaiFormat, QString baseUrl, std::optional<QString> key)
{
    ProviderRequest request;
    request.method = "GET";
    request.url = QUrl(baseUrl + (openaiFormat ? QStringLiteral("/models") : QStringLiteral("/v1/models")));
    if (key && !key->isEmpty()) {
        if (openaiFormat) {
            request.headers.emplace_back(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *key);
        } else {
            request.headers.emplace_back(QStringLiteral("x-api-key"), *key);
            request.headers.emplace_back(QStringLiteral("anthropic-version"), QStringLiteral("2023-06-01"));
        }
    }
    QString const shown = tessarin::values::redactUrl(request.url);
    auto runtime = defaultProviderRuntime();
    auto reply = runtime->client->send(request);
    QByteArray body;
    for (;;) {
        body += reply->readBody();
        if (body.size() > kMaxModelsBytes) {
            reply->abort();
            break;
        }
        if (reply->isFinished())
            break;
        OneShot<bool> progress;
        QObject context;
        QObject::connect(reply.get(), &ProviderReply::readyRead, &context, [progress] { progress.set(true); });
        QObject::connect(reply.get(), &ProviderReply::finished, &context, [progress] { progress.set(true); });
        co_await progress;
    }
    if (body.size() > kMaxModelsBytes)
        co_return fail(QStringLiteral("the model list of %1 is larger than 16 MiB").arg(shown));
    if (auto const failure = reply->failure())
        co_return fail(QStringLiteral("%1: %2").arg(shown, *failure));
    if (reply->statusCode() != 200)
        co_return fail(QStringLiteral("%1 answered %2: %3")
                           .arg(shown)
                           .arg(reply->statusCode())
                           .arg(QString::fromUtf8(body.left(500)).trimmed()));
    ModelsResponse models;
    try {
        models = parseModelsResponse(QString::fromUtf8(body));
    } catch (ProviderFailure const& e) {
        co_return fail(QStringLiteral("the model list of %1 is not JSON: %2").arg(shown, e.message()));
    }
    for (auto const& id : models.ids) {
        Json line = Json::object();
        line["id"] = id.toStdString();
        if (auto it = models.contextWindows.find(id); it != models.contextWindows.end())
            line["contextWindow"] = *it;
        if (auto it = models.outputLimits.find(id); it != models.outputLimits.end())
            line["maxTokens"] = *it;
        Json input = Json::array();
        for (auto const& modality : inputModalitiesFor(id))
            input.push_back(modality.toStdString());
        line["input"] = input;
        printLine(line);
    }
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Streams one request to a model endpoint and prints its events."));
    parser.addHelpOption();
    parser.addOptions({
        { "api", "Wire format: openai or anthropic.", "api" },
        { "base-url", "Endpoint base URL (OpenAI format: with the version path, e.g. .../v1).", "url" },
        { "key", "API key.", "key" },
        { "key-env", "Name of an environment variable holding the API key.", "name" },
        { "model", "Model id.", "id", "gpt-4o-mini" },
        { "context", "JSON file with the conversation.", "file" },
        { "reasoning-effort", "Reasoning effort or thinking level.", "level" },
        { "max-tokens", "Maximum output tokens.", "n" },
        { "dump-request", "Print the request body instead of sending it." },
        { "models", "List the models of the endpoint instead of sending a conversation." },
    });
    parser.process(app);
    // A context file given without --context would otherwise be ignored and an empty
    // conversation sent.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument %1 (the conversation file goes after --context)")
                        .arg(parser.positionalArguments().constFirst()));

    QString const api = parser.value("api");
    if (api != QLatin1String("openai") && api != QLatin1String("anthropic"))
        return fail(QStringLiteral("--api must be openai or anthropic"));
    if (!parser.isSet("base-url"))
        return fail(QStringLiteral("--base-url is required"));

    Context context;
    if (parser.isSet("context")) {
        QString const path = parser.value("context");
        auto const read = files::readRegularFile(path, kMaxContextBytes);
        if (!read.ok())
            return fail(QStringLiteral("%1 %2").arg(path, files::describeFileRead(read, kMaxContextBytes)));
        Json json;
        try {
            json = parseJsonStrict(QByteArrayView(read.bytes));
        } catch (FormatError const& e) {
            return fail(QStringLiteral("%1 is not JSON: %2").arg(path, e.message()));
        }
        QString error;
        auto parsed = contextFromJson(json, &error);
        if (!parsed)
            return fail(QStringLiteral("%1: %2").arg(path, error));
        context = std::move(*parsed);
    }

    std::optional<QString> key;
    if (parser.isSet("key"))
        key = parser.value("key");
    else if (parser.isSet("key-env"))
        key = qEnvironmentVariable(parser.value("key-env").toLocal8Bit().constData());

    if (parser.isSet("models")) {
        if (parser.isSet("dump-request") || parser.isSet("context"))
            return fail(QStringLiteral("--models lists the models; it takes no conversation"));
        int exitCode = 0;
        auto run = [&]() -> QCoro::Task<void> {
            exitCode = co_await listModels(api == QLatin1String("openai"), parser.value("base-url"), key);
            QCoreApplication::exit(exitCode);
        };
        QMetaObject::invokeMethod(
            &app, [&] { run(); }, Qt::QueuedConnection);
        app.exec();
        return exitCode;
    }

    Model model;
    model.id = parser.value("model");
    model.api = QString::fromLatin1(api == QLatin1String("openai") ? kApiOpenAICompletions : kApiAnthropicMessages);
    model.provider = api == QLatin1String("openai") ? QStringLiteral("openai") : QStringLiteral("anthropic");
    model.baseUrl = parser.value("base-url");
    model.input = inputModalitiesFor(model.id);
    model.maxTokens = 8192;
    std::optional<QString> effort;
    if (parser.isSet("reasoning-effort")) {
        effort = parser.value("reasoning-effort");
        model.reasoning = true;
    }
    std::optional<std::int64_t> maxTokens;
    if (parser.isSet("max-tokens")) {
        bool ok = false;
        maxTokens = parser.value("max-tokens").toLongLong(&ok);
        if (!ok || *maxTokens <= 0)
            return fail(QStringLiteral("--max-tokens must be a positive number"));
    }

    AssistantMessageEventStreamPtr stream;
    try {
        if (api == QLatin1String("openai")) {
            OpenAICompletionsOptions options;
            options.apiKey = key;
            options.reasoningEffort = effort;
            options.maxTokens = maxTokens;
            if (parser.isSet("dump-request")) {
                printLine(openai::buildParams(model, context, options, openai::getCompat(model)));
                return 0;
            }
            stream = streamOpenAICompletions(model, context, options);
        } else {
            AnthropicOptions options;
            options.apiKey = key;
            options.thinkingEnabled = effort ? std::optional(true) : std::nullopt;
            options.thinkingLevel = effort;
            options.maxTokens = maxTokens;
            if (parser.isSet("dump-request")) {
                printLine(anthropic::buildParams(model, context, options));
                return 0;
            }
            stream = streamAnthropic(model, context, options);
        }
    } catch (ProviderFailure const& e) {
        return fail(e.message());
    }

    int exitCode = 0;
    stream->listen(
        [&](AssistantMessageEvent const& event) {
            printLine(eventToJson(event));
            if (event.kind == EventKind::Error)
                exitCode = 1;
        },
        [&] { QCoreApplication::exit(exitCode); });
    return app.exec();
}
