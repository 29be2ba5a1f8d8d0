#include "app/packages/agent_harness/pipeline.h"

#include "app/packages/agent_harness/conn_trace.h"
#include "app/packages/agent_harness/one_shot.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/platform/values/url_redaction.h"

#include <QTimer>

namespace tessarin::agent_harness {

namespace {

    QCoro::Task<void> runBody(AssistantMessageEventStreamPtr stream, std::shared_ptr<ProviderStreamState> state,
        CancelTokenPtr token, StreamBody body)
    {
        // The client functions return their stream before any request work starts: a caller
        // that cancels right away sends nothing, and the payload hook never runs inside the call.
        co_await yieldToEventLoop();
        std::exception_ptr failure;
        try {
            co_await body();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            try {
                pushStreamErrorEvent(*stream, *state, failure, token);
            } catch (...) {
                // Nothing can be delivered any more; the stream still closes below.
            }
        }
        stream->end();
    }

    enum class SendOutcome { Headers, Failed, Timeout, Cancelled };

    QCoro::Task<SendOutcome> awaitHeaders(ProviderReplyPtr reply, milliseconds window, CancelTokenPtr token)
    {
        if (reply->headersReceived())
            co_return SendOutcome::Headers;
        if (reply->isFinished())
            co_return SendOutcome::Failed;
        if (token && token->isCancelled())
            co_return SendOutcome::Cancelled;
        OneShot<SendOutcome> outcome;
        QObject context;
        auto* r = reply.get();
        QObject::connect(r, &ProviderReply::headersReady, &context, [outcome] { outcome.set(SendOutcome::Headers); });
        QObject::connect(r, &ProviderReply::finished, &context,
            [outcome, r] { outcome.set(r->headersReceived() ? SendOutcome::Headers : SendOutcome::Failed); });
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &context, [outcome] { outcome.set(SendOutcome::Timeout); });
        timer.start(window);
        if (token)
            token->addCallback([outcome] { outcome.set(SendOutcome::Cancelled); });
        co_return co_await outcome;
    }

    QCoro::Task<void> completeWhenDone(QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> result,
        std::shared_ptr<std::function<void()>> notify)
    {
        bool const value = co_await std::move(task);
        *result = value;
        if (*notify)
            (*notify)();
    }

    struct Abandoned {
        int attempt;
        ProviderReplyPtr reply;
    };

    void detachAll(std::vector<Abandoned>& abandoned)
    {
        // Releasing the request also releases its connection; a late answer is never read.
        for (auto& a : abandoned)
            a.reply->abort();
        abandoned.clear();
    }

    // Spends the back-off waiting for a late answer of an earlier attempt.
    QCoro::Task<ProviderReplyPtr> adoptDuringBackoff(
        ProviderRuntime const& runtime, std::vector<Abandoned>& abandoned, milliseconds backoff, CancelTokenPtr token)
    {
        // The sleep runs on a token of its own, cancelled with the request's token and as soon
        // as adoption is decided either way, so that no sleep outlives its back-off.
        auto sleepSource = std::make_shared<CancelTokenSource>();
        if (token) {
            CancelToken* request = token.get();
            std::weak_ptr<CancelTokenSource> weakSleep = sleepSource;
            token->addCallback([request, weakSleep] {
                if (auto sleep = weakSleep.lock())
                    sleep->cancel(request->reason());
            });
        }
        struct CancelOnExit {
            std::shared_ptr<CancelTokenSource> source;
            ~CancelOnExit() { source->cancel(); }
        } const cancelSleepOnExit { sleepSource };
        auto slept = std::make_shared<std::optional<bool>>();
        auto notify = std::make_shared<std::function<void()>>();
        completeWhenDone(runtime.sleeper(backoff, sleepSource->token()), slept, notify);
        for (;;) {
            for (auto it = abandoned.begin(); it != abandoned.end();) {
                if (it->reply->headersReceived()) {
                    auto reply = it->reply;
                    abandoned.erase(it);
                    co_return reply;
                }
                if (it->reply->isFinished())
                    it = abandoned.erase(it);
                else
                    ++it;
            }
            if (slept->has_value()) {
                if (!**slept) {
                    detachAll(abandoned);
                    throw CancelledException(token ? token->reason() : std::nullopt);
                }
                co_return ProviderReplyPtr();
            }
            OneShot<bool> wake;
            *notify = [wake] { wake.set(true); };
            QObject context;
            for (auto const& a : abandoned) {
                QObject::connect(a.reply.get(), &ProviderReply::headersReady, &context, [wake] { wake.set(true); });
                QObject::connect(a.reply.get(), &ProviderReply::finished, &context, [wake] { wake.set(true); });
            }
            co_await wake;
            *notify = nullptr;
        }
    }

    QString timeoutText(QUrl const& url, milliseconds window, qint64 bodyBytes)
    {
        QString text = QStringLiteral("provider stream request to ") + values::redactUrl(url)
            + QStringLiteral(" timed out: no response headers within ") + QString::number(window.count() / 1000)
            + QStringLiteral("s");
        if (bodyBytes > 1'048'576)
            text += QStringLiteral(" (window scaled for a ~%1MB request)")
                        .arg(qRound64(double(bodyBytes) / 1'048'576.0));
        return text + QStringLiteral(" (connect watchdog)");
    }

    bool sameOrigin(QUrl const& a, QUrl const& b)
    {
        auto port = [](QUrl const& u) {
            return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
        };
        return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
            && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
    }

    ProviderRequest reissue(ProviderRequest const& request, QUrl const& url, bool asGet)
    {
        ProviderRequest copy;
        copy.method = asGet ? QByteArray("GET") : request.method;
        copy.url = url;
        copy.body = asGet ? QByteArray() : request.body;
        for (auto const& h : request.headers) {
            if (h.first.compare(QLatin1String("content-length"), Qt::CaseInsensitive) != 0)
                copy.headers.push_back(h);
        }
        return copy;
    }

    QCoro::Task<void> validate(ProviderReplyPtr reply, CancelTokenPtr token)
    {
        int const status = reply->statusCode();
        auto const location = reply->header("location");
        std::optional<QString> locationText;
        if (location)
            locationText = QString::fromLatin1(*location);
        if (status == 200) {
            QString const type = QString::fromLatin1(reply->header("content-type").value_or(QByteArray())).toLower();
            bool const html = type.contains(QLatin1String("text/html"));
            bool const json = type.contains(QLatin1String("application/json"));
            if (!html && !json)
                co_return;
            ProviderHttpError error(status, co_await readBodyText(reply, token), reply->url(), locationText);
            error.isHtmlAnswer = html;
            error.isJsonAnswer = !html && json;
            throw error;
        }
        QString const body = co_await readBodyText(reply, token);
        auto rateLimit = parseRateLimitInfo(body, reply->headers(), status);
        if (rateLimit && rateLimit->rawBody.size() > kMaxRateLimitBodyChars)
            rateLimit->rawBody.truncate(kMaxRateLimitBodyChars);
        throw ProviderHttpError(status, body, reply->url(), locationText, std::move(rateLimit));
    }

} // namespace

QCoro::Task<void> yieldToEventLoop()
{
    OneShot<bool> done;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done] { done.set(true); }, Qt::QueuedConnection);
    co_await done;
}

void runProviderStream(AssistantMessageEventStreamPtr stream, std::shared_ptr<ProviderStreamState> state,
    CancelTokenPtr token, StreamBody body)
{
    runBody(std::move(stream), std::move(state), std::move(token), std::move(body));
}

void pushStreamErrorEvent(AssistantMessageEventStream& stream, ProviderStreamState& state, std::exception_ptr error,
    CancelTokenPtr const& token)
{
    bool aborted = token && token->isCancelled();
    ProviderHttpError const* http = nullptr;
    try {
        std::rethrow_exception(error);
    } catch (AbortedError const&) {
        aborted = true;
    } catch (CancelledException const&) {
        aborted = true;
    } catch (ProviderHttpError const& e) {
        http = &e;
        if (!aborted) {
            state.stopReason = StopReason::error;
            state.errorMessage = formatProviderError(error);
            if (e.rateLimit) {
                state.rateLimit = e.rateLimit;
                if (state.rateLimit->rawBody.size() > kMaxRateLimitBodyChars)
                    state.rateLimit->rawBody.truncate(kMaxRateLimitBodyChars);
            }
        }
    } catch (...) {
    }
    if (aborted) {
        state.stopReason = StopReason::aborted;
        state.errorMessage = QStringLiteral("Request was aborted");
        state.rateLimit.reset();
    } else if (!http) {
        state.stopReason = StopReason::error;
        state.errorMessage = formatProviderError(error);
        state.rateLimit.reset();
    }
    AssistantMessageEvent event;
    event.kind = EventKind::Error;
    event.reason = state.stopReason;
    event.message = state.snapshot(true);
    stream.push(std::move(event));
}

QCoro::Task<ProviderReplyPtr> startProviderResponse(AssistantMessageEventStreamPtr stream,
    std::shared_ptr<ProviderStreamState> state, ProviderRuntimePtr runtime, ProviderRequest request,
    CancelTokenPtr token)
{
    auto reply = co_await sendProviderRequest(std::move(runtime), std::move(request), token);
    co_await yieldToEventLoop();
    state->push(*stream, EventKind::Start);
    co_return reply;
}

QCoro::Task<ProviderReplyPtr> sendProviderRequest(
    ProviderRuntimePtr runtime, ProviderRequest request, CancelTokenPtr token)
{
    int followed = 0;
    for (;;) {
        auto reply = co_await sendWatchedProviderRequest(runtime, request, token);
        int const status = reply->statusCode();
        if (status >= 300 && status <= 399) {
            QString const location = QString::fromLatin1(reply->header("location").value_or(QByteArray()));
            QUrl const reference(location, QUrl::StrictMode);
            if (!location.isEmpty() && reference.isValid()) {
                QUrl const target = request.url.resolved(reference);
                if (followed < kMaxRedirects && sameOrigin(request.url, target)) {
                    co_await readBodyText(reply, token);
                    ++followed;
                    request = reissue(request, target, status == 303);
                    continue;
                }
                QString const body = co_await readBodyText(reply, token);
                throw ProviderHttpError(status, body, request.url, location);
            }
        }
        co_await validate(reply, token);
        co_return reply;
    }
}

QCoro::Task<ProviderReplyPtr> sendWatchedProviderRequest(
    ProviderRuntimePtr runtime, ProviderRequest request, CancelTokenPtr token)
{
    std::vector<Abandoned> abandoned;
    auto const window = scaleStallWindowForPayload(runtime->connectWindow, request.body.size());
    for (int attempt = 0;; ++attempt) {
        ProviderRequest const sent = attempt == 0 ? request : reissue(request, request.url, false);
        auto reply = runtime->client->send(sent);
        auto const outcome = co_await awaitHeaders(reply, window, token);
        if (outcome == SendOutcome::Headers) {
            detachAll(abandoned);
            co_return reply;
        }
        if (outcome == SendOutcome::Cancelled) {
            reply->abort();
            detachAll(abandoned);
            throw AbortedError();
        }
        if (outcome == SendOutcome::Failed) {
            detachAll(abandoned);
            throw NetworkClientError(reply->failure().value_or(QStringLiteral("Connection failed")), request.url);
        }
        runtime->trace->connectWatchdogFired(double(window.count()) / 1000.0, attempt);
        abandoned.push_back({ attempt, reply });
        if (attempt + 1 >= kConnectAttempts) {
            detachAll(abandoned);
            throw TimeoutError(timeoutText(request.url, window, request.body.size()));
        }
        auto const backoff = kProviderConnectRetryBackoff * (1 << attempt);
        runtime->trace->retry(
            attempt + 1, double(backoff.count()) / 1000.0, QStringLiteral("connect stall: no response bytes"));
        if (auto adopted = co_await adoptDuringBackoff(*runtime, abandoned, backoff, token)) {
            detachAll(abandoned);
            co_return adopted;
        }
    }
}

QCoro::Task<QString> readBodyText(ProviderReplyPtr reply, CancelTokenPtr token)
{
    QByteArray body;
    for (;;) {
        body += reply->readBody();
        if (body.size() >= kMaxErrorBodyBytes) {
            body.truncate(kMaxErrorBodyBytes);
            reply->abort();
            break;
        }
        if (reply->isFinished())
            break;
        if (token && token->isCancelled())
            throw AbortedError();
        OneShot<bool> progress;
        QObject context;
        QObject::connect(reply.get(), &ProviderReply::readyRead, &context, [progress] { progress.set(true); });
        QObject::connect(reply.get(), &ProviderReply::finished, &context, [progress] { progress.set(true); });
        if (token)
            token->addCallback([progress] { progress.set(false); });
        co_await progress;
    }
    co_return QString::fromUtf8(body);
}

} // namespace tessarin::agent_harness
