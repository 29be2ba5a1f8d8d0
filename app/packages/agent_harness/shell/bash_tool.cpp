#include "app/packages/agent_harness/shell/bash_tool.h"

#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/one_shot.h"
#include "app/packages/agent_harness/shell/bash_texts.h"
#include "app/packages/agent_harness/shell/redaction.h"

#include <QDateTime>
#include <QTimer>
#include <cmath>
#include <qcoro/qcorotimer.h>

namespace tessarin::agent_harness {

namespace {

    constexpr int attempts = 3;
    constexpr qint64 maxTimeoutMs = 2147483647;
    constexpr std::chrono::seconds autoBackgroundThreshold { 30 };
    constexpr qint64 handbackLines = 20;

    enum class JobOutcome { settled, unwound, converted };

    // What one call carries through its steps.
    struct BashCall {
        ExecutionEnvPtr env;
        ShellJobRegistryPtr registry;
        BashToolSettings settings;
        QString command;
        std::optional<QString> notice;
        std::optional<QString> stdin;
        std::optional<std::chrono::milliseconds> timeout;
        std::optional<double> timeoutArgument;
        CancelTokenPtr token;

        // The notice and a line feed, when there is a notice.
        QString noticePrefix() const { return notice ? *notice + u'\n' : QString(); }
        ShellExecOptions options() const { return ShellExecOptions { env->cwd(), timeout, nullptr, stdin }; }
    };

    ToolOutcome fail(QString message) { return std::unexpected(ToolFailure::other(std::move(message))); }
    ToolOutcome text(QString message) { return ToolExecutionResult::text(std::move(message)); }

    QString joinedPrefix(QStringList const& lines) { return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n'; }

    QString bashOutput(ShellExecResult const& result)
    {
        QStringList parts;
        if (!result.stdout.isEmpty())
            parts << result.stdout;
        if (!result.stderr.isEmpty())
            parts << result.stderr;
        return tailWithNote(parts.join(u'\n'), result.stdoutDroppedLines + result.stderrDroppedLines);
    }

    QString failureWithCapture(ExecutionError const& error, QString const& status)
    {
        QStringList pieces;
        if (!error.stdout.isEmpty())
            pieces << QStringLiteral("--- partial stdout ---\n") + tailWithNote(error.stdout);
        if (!error.stderr.isEmpty())
            pieces << QStringLiteral("--- partial stderr ---\n") + tailWithNote(error.stderr);
        return pieces.isEmpty() ? status : status + u'\n' + pieces.join(u'\n');
    }

    QString bashFailure(
        ExecutionError const& error, QStringList const& noticeLines, std::optional<double> timeoutArgument)
    {
        switch (error.code) {
        case ExecutionErrorCode::aborted:
            // The notice lines open every failure after the command started, this one too.
            return failureWithCapture(
                error, appendStatus(joinedPrefix(noticeLines), QStringLiteral("Command aborted")));
        case ExecutionErrorCode::timeout:
            return failureWithCapture(error,
                appendStatus(
                    joinedPrefix(noticeLines), bashTimeoutStatus(timeoutArgument, std::nullopt, error.message)));
        case ExecutionErrorCode::spawnError:
        case ExecutionErrorCode::decodeError:
            break;
        }
        return joinedPrefix(noticeLines) + error.text();
    }

    QCoro::Task<ToolOutcome> runForeground(BashCall call)
    {
        QStringList noticeLines;
        if (call.notice)
            noticeLines << *call.notice;
        std::optional<ShellExecResult> result;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            ShellExecOptions options = call.options();
            options.cancelToken = call.token;
            Result<ShellExecResult, ExecutionError> outcome = co_await call.env->shell()->exec(call.command, options);
            if (outcome) {
                result = std::move(*outcome);
                break;
            }
            ExecutionError const& error = outcome.error();
            if (error.code == ExecutionErrorCode::timeout && attempt < attempts && call.timeoutArgument) {
                noticeLines << QStringLiteral("[bash attempt %1/%2 timed out after %3s — retrying]")
                                   .arg(attempt)
                                   .arg(attempts)
                                   .arg(formatTimeoutSeconds(*call.timeoutArgument));
                co_await QCoro::sleepFor(call.settings.retryPause);
                continue;
            }
            co_return fail(bashFailure(error, noticeLines, call.timeoutArgument));
        }
        QString const prefix = joinedPrefix(noticeLines);
        QString const output = bashOutput(*result);
        if (result->exitCode == 0)
            co_return text(prefix + (output.isEmpty() ? QStringLiteral("(no output)") : output));
        co_return fail(appendStatus(
            prefix + output, QStringLiteral("Command exited with code ") + QString::number(result->exitCode)));
    }

    QCoro::Task<std::expected<StartedJobEntry, ToolFailure>> startJob(BashCall const& call)
    {
        co_return co_await call.registry->start(call.command, call.options());
    }

    QCoro::Task<ToolOutcome> settledInline(BashCall call, ShellJobEntryPtr entry)
    {
        auto const content = co_await call.env->readTextFile(entry->job->logPath());
        QString log = content ? *content : QString();
        if (log.endsWith(u'\n'))
            log.chop(1);
        QString body = withSuspensionNote(tailWithNote(log, 0, false), *entry->job);
        body = call.noticePrefix() + body;
        std::optional<QString> const& reason = entry->stopReason();
        if (reason == QStringLiteral("timeout"))
            co_return fail(appendStatus(body, bashTimeoutStatus(call.timeoutArgument, entry->timeout)));
        if (reason == QStringLiteral("cancelled"))
            co_return fail(appendStatus(body, QStringLiteral("Command aborted")));
        int const code = entry->exitCode().value_or(-1);
        if (code == 0)
            co_return text(body.isEmpty() ? QStringLiteral("(no output)") : body);
        co_return fail(appendStatus(body, QStringLiteral("Command exited with code ") + QString::number(code)));
    }

    QCoro::Task<ToolOutcome> handBack(BashCall call, ShellJobEntryPtr entry)
    {
        auto const lines = co_await call.registry->tail(entry->id(), handbackLines);
        QString const tail = lines ? *lines : QString();
        co_return text(call.noticePrefix() + stuckBackgroundHandbackText(entry->id(), entry->job->logPath(), tail));
    }

    // Waits for the first of: the job's settle, the run's cancel token or the yield token,
    // and the auto-background timer. The job is never stopped here.
    QCoro::Task<JobOutcome> awaitJobOutcome(ShellJobEntryPtr entry, CancelTokenPtr token, CancelTokenPtr yield,
        std::optional<std::chrono::milliseconds> delay)
    {
        OneShot<JobOutcome> first;
        entry->job->whenSettled([first] { first.set(JobOutcome::settled); });
        if (token)
            token->addCallback([first] { first.set(JobOutcome::unwound); });
        if (yield)
            yield->addCallback([first] { first.set(JobOutcome::unwound); });
        QTimer timer;
        timer.setSingleShot(true);
        // A coarse timer may fire a little early, and the hand-over text names whole seconds.
        timer.setTimerType(Qt::PreciseTimer);
        if (delay) {
            QObject::connect(&timer, &QTimer::timeout, &timer, [first] { first.set(JobOutcome::converted); });
            timer.start(*delay);
        }
        JobOutcome const outcome = co_await first;
        timer.stop();
        co_return outcome;
    }

    QCoro::Task<ToolOutcome> runViaJob(
        BashCall call, std::optional<std::chrono::milliseconds> delay, CancelTokenPtr yield)
    {
        auto started = co_await startJob(call);
        if (!started)
            co_return fail(call.noticePrefix() + started.error().message);
        ShellJobEntryPtr const entry = started->entry;
        switch (co_await awaitJobOutcome(entry, call.token, yield, delay)) {
        case JobOutcome::settled:
            co_return co_await settledInline(call, entry);
        case JobOutcome::unwound:
            co_return co_await handBack(call, entry);
        case JobOutcome::converted:
            break;
        }
        auto const elapsed = std::chrono::milliseconds(entry->startedAt.msecsTo(QDateTime::currentDateTime()));
        co_return text(call.noticePrefix()
            + autoBackgroundHandbackText(entry->timeout, elapsed, entry->id(), entry->job->logPath()));
    }

    QCoro::Task<ToolOutcome> startBackground(BashCall call)
    {
        if (!call.registry)
            co_return text(QStringLiteral("Background execution is not supported in this environment — run the "
                                          "command in the foreground with an explicit timeout."));
        auto started = co_await startJob(call);
        if (!started)
            co_return fail(call.noticePrefix() + started.error().message);
        ShellJobEntryPtr const entry = started->entry;
        co_return text(call.noticePrefix() + QStringLiteral("Started background job ") + entry->id()
            + QStringLiteral(".\nLog: ") + entry->job->logPath()
            + QStringLiteral("\nYou will be notified when it finishes; check progress with bash_job (action: status | "
                             "output | stop)."));
    }

    std::expected<std::optional<std::chrono::milliseconds>, ToolFailure> resolveTimeout(std::optional<double> seconds)
    {
        if (!seconds)
            return std::nullopt;
        if (!std::isfinite(*seconds) || *seconds <= 0)
            return std::unexpected(
                ToolFailure::other(QStringLiteral("Invalid timeout: must be a finite number of seconds")));
        double const ms = std::round(*seconds * 1000);
        if (ms > double(maxTimeoutMs))
            return std::unexpected(
                ToolFailure::other(QStringLiteral("Invalid timeout: maximum is 2147483.647 seconds")));
        return std::chrono::milliseconds(qint64(ms));
    }

    std::optional<double> numberArgument(Json const& args, char const* key)
    {
        auto const it = args.find(key);
        if (it == args.end() || !it->is_number())
            return std::nullopt;
        return it->get<double>();
    }

    QCoro::Task<ToolOutcome> executeShellCall(
        ExecutionEnvPtr env, ShellJobRegistryPtr registry, BashToolSettings settings, Json args, CancelTokenPtr token)
    {
        if (token && token->isCancelled())
            co_return std::unexpected(ToolFailure::cancelled(token->reason()));
        auto const commandIt = args.find("command");
        if (commandIt == args.end() || !commandIt->is_string())
            co_return std::unexpected(ToolFailure::validation(QStringLiteral("command must be a string")));
        QString const original = QString::fromStdString(commandIt->get<std::string>());
        std::optional<double> const timeoutArgument = numberArgument(args, "timeout");
        auto const backgroundIt = args.find("background");
        bool const background = backgroundIt != args.end() && backgroundIt->is_boolean() && backgroundIt->get<bool>();
        auto const stdinIt = args.find("stdin");
        std::optional<QString> const stdin = stdinIt != args.end() && stdinIt->is_string()
            ? std::optional(QString::fromStdString(stdinIt->get<std::string>()))
            : std::nullopt;

        BashCall call { env, registry, settings, original, std::nullopt, stdin, std::nullopt, timeoutArgument, token };
        if (auto rewrite = redactBashCommandSecretShapes(original)) {
            call.command = rewrite->command;
            call.notice = rewrite->notice();
        }
        auto const timeout = resolveTimeout(timeoutArgument);
        if (!timeout)
            co_return std::unexpected(timeout.error());
        call.timeout = *timeout;

        bool const backgroundSupported = registry != nullptr;
        if (background)
            co_return co_await startBackground(call);
        if (!call.timeout) {
            if (auto denial = foregroundSleepDenial(original, backgroundSupported))
                co_return text(*denial);
        }
        bool const autoBackground = backgroundSupported && (!call.timeout || *call.timeout > autoBackgroundThreshold);
        CancelTokenPtr const yield = settings.yieldToken ? settings.yieldToken() : nullptr;
        if (backgroundSupported && (yield || autoBackground)) {
            std::optional<std::chrono::milliseconds> const delay
                = autoBackground ? std::optional(settings.autoBackgroundDelay) : std::nullopt;
            co_return co_await runViaJob(call, delay, yield);
        }
        co_return co_await runForeground(call);
    }

    Json parameters()
    {
        return Json {
            { "type", "object" },
            { "properties",
                Json {
                    { "command", Json { { "type", "string" }, { "description", "The bash command to execute" } } },
                    { "timeout",
                        Json { { "type", "number" },
                            { "description", "Timeout in seconds (optional, no default timeout)" } } },
                    { "background",
                        Json { { "type", "boolean" },
                            { "description",
                                "Run detached and return the job id immediately (optional, default false). Use for "
                                "long-running commands." } } },
                    { "stdin",
                        Json { { "type", "string" },
                            { "description",
                                "Optional text written to the command's stdin right after start (a password/passphrase "
                                "the USER supplied via the ask tool, or \"y\\n\"). Use when the command prompts for "
                                "input, e.g. ssh-add or sudo. Never invent secrets — ask first." } } },
                } },
            { "required", Json::array({ "command" }) },
        };
    }

} // namespace

AgentToolPtr shellTool(ExecutionEnvPtr env, ShellJobRegistryPtr registry, BashToolSettings settings)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("bash");
    tool->label = QStringLiteral("bash");
    tool->tier = ApprovalTier::exec;
    tool->description = QStringLiteral(
        "Execute a bash command in the working directory; returns stdout and stderr, truncated to the last 2000 lines "
        "or 50KB. Timeouts you set are retried automatically (3 attempts total) as [bash attempt N]; "
        "environment-default timeouts fail once with the partial output. For long-running commands (builds, servers, "
        "watchers) pass background: true — you get the job id immediately and a notice when it finishes; check "
        "progress with bash_job. A foreground command still running when the user sends a message is moved to a "
        "background job untouched (never killed). A command still running after 30s is moved to a background job "
        "automatically (never restarted); carried timeouts are NOT auto-retried — retry if the completion notice "
        "reports a timeout.");
    tool->parameters = parameters();
    tool->execute = [env, registry, settings](Json args, CancelTokenPtr token, std::optional<ToolProgress>) {
        return executeShellCall(env, registry, settings, std::move(args), std::move(token));
    };
    return tool;
}

} // namespace tessarin::agent_harness
