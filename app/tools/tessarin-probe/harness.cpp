// tessarin-probe harness: the assistant's tool layer from the command line. Runs one tool
// call through the registry (argument validation included), a session of calls in one
// process, the argument check alone, and the check and repair of tool-call pairing. The
// registry offers the built-in file tools and the bash tool over the working folder (--cwd),
// and web_fetch; with --jobs a job registry joins them (with the bash_job tool), and its
// running jobs are stopped when the probe ends.

#include "family.h"
#include "harness_family.h"

#include "app/features/agent/tools/regulation_api_tools.h"
#include "app/packages/agent_harness/agent/tool_pairing.h"
#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/agent/tool_validation.h"
#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/file_tools/tool_set.h"
#include "app/packages/agent_harness/json_text.h"
#include "app/packages/agent_harness/shell/bash_job_tool.h"
#include "app/packages/agent_harness/shell/bash_tool.h"
#include "app/platform/config/outside_addresses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace tessarin::probe {

namespace harness = agent_harness;

namespace {

    // The largest line or argument text a call may carry.
    constexpr qsizetype maxCallChars = 16 * 1024 * 1024;

    std::optional<harness::Json> parseJson(QString const& text, QString* error)
    {
        try {
            return harness::readJsonText(QStringView(text), harness::LoneSurrogates::Replace);
        } catch (std::exception const& e) {
            *error = QString::fromUtf8(e.what());
            return std::nullopt;
        }
    }

    // The tools a probe session offers, over the working folder. Tools join this list as they
    // are built; a call of any other name fails like an unknown tool of a run.
    struct ProbeTools {
        harness::ToolRegistry registry;
        harness::ShellJobRegistryPtr jobs;

        ~ProbeTools()
        {
            // Jobs run in sessions of their own and would outlive the probe.
            if (jobs) {
                for (auto const& entry : jobs->jobs()) {
                    if (entry->isRunning())
                        entry->job->stopNow();
                }
            }
        }
    };

    struct ShellOptions {
        bool jobs = false;
        std::optional<qint64> freeBytes;
    };

    struct ProbeOptions {
        WebProbeOptions web;
        ShellOptions shell;
    };

    std::unique_ptr<ProbeTools> probeRegistry(QString const& cwd, ProbeOptions const& options)
    {
        auto tools = std::make_unique<ProbeTools>();
        std::shared_ptr<harness::Shell> localShell = harness::LocalShell::shared();
        if (options.shell.freeBytes) {
            harness::LocalShellSettings settings;
            settings.freeSpaceProbe = [free = *options.shell.freeBytes](QString const&) { return std::optional(free); };
            localShell = std::make_shared<harness::LocalShell>(settings);
        }
        auto const env
            = std::make_shared<harness::LocalExecutionEnv>(std::make_shared<harness::LocalFileSystem>(cwd), localShell);
        if (options.shell.jobs)
            tools->jobs = std::make_shared<harness::ShellJobRegistry>(env, harness::agentJobLogFolder());
        // The read tool and the edit tool of one environment share one snapshot store.
        auto const files = harness::fileToolSet(env);
        std::vector<harness::AgentToolPtr> list { files.read, files.ls, files.write, files.edit,
            harness::shellTool(env, tools->jobs), probeWebFetchTool(options.web) };
        if (tools->jobs)
            list.push_back(harness::bashJobTool(tools->jobs));
        // The regulation tools ask the REST API named by --url api=URL (or TESSARIN_URL_API),
        // without the user's session token.
        api::ApiClientOptions apiOptions;
        apiOptions.baseUrl = config::outsideAddresses().restApiUrl;
        apiOptions.policy = api::CachePolicy::RefreshAndStore;
        for (auto const& tool :
            agent_tools::buildRegulationApiTools(std::make_shared<agent_tools::RegulationApiService>(
                std::make_shared<api::ApiClient>(std::move(apiOptions)))))
            list.push_back(tool);
        auto registry = harness::ToolRegistry::create(list);
        if (registry)
            tools->registry = std::move(*registry);
        return tools;
    }

    // One call: the result text and true, or the failure's text form and false.
    std::pair<QString, bool> runCall(
        harness::ToolRegistry const& registry, QString const& name, QString const& argsText)
    {
        if (argsText.size() > maxCallChars)
            return { QStringLiteral("arguments larger than %1 characters").arg(maxCallChars), false };
        QString error;
        auto args = parseJson(argsText, &error);
        if (!args)
            return { QStringLiteral("invalid arguments: ") + error, false };
        if (!args->is_object())
            return { QStringLiteral("invalid arguments: a JSON object is expected"), false };
        harness::ToolCall call { QStringLiteral("probe"), name, std::make_shared<harness::Json const>(std::move(*args)),
            {}, {} };
        auto source = std::make_shared<harness::CancelTokenSource>();
        auto outcome = QCoro::waitFor(registry.execute(call, source->token()));
        if (!outcome)
            return { outcome.error().text(), false };
        return { outcome->joinedText(), true };
    }

    int runOne(QString const& cwd, ProbeOptions const& options, QStringList const& args)
    {
        if (args.size() != 2)
            return usageOf("harness");
        auto const tools = probeRegistry(cwd, options);
        auto [text, ok] = runCall(tools->registry, args[0], args[1]);
        printLine(text);
        return ok ? 0 : exitFailed;
    }

    // Name, tier, description and parameter schema of one tool as compact JSON.
    int runSchema(QString const& cwd, ProbeOptions const& options, QStringList const& args)
    {
        if (args.size() != 1)
            return usageOf("harness");
        auto const tools = probeRegistry(cwd, options);
        auto const tool = tools->registry.at(args[0]);
        if (!tool) {
            printLine(tool.error().text());
            return exitFailed;
        }
        harness::Json out { { "name", (*tool)->name.toStdString() },
            { "tier", harness::approvalTierName((*tool)->tier).toStdString() },
            { "description", (*tool)->description.toStdString() }, { "parameters", (*tool)->parameters } };
        printLine(QString::fromStdString(out.dump()));
        return 0;
    }

    int runSession(QString const& cwd, ProbeOptions const& options)
    {
        auto const tools = probeRegistry(cwd, options);
        auto const& registry = tools->registry;
        QTextStream in(stdin);
        in.setEncoding(QStringConverter::Utf8);
        QString line;
        while (in.readLineInto(&line, maxCallChars + 1)) {
            if (line.trimmed().isEmpty())
                continue;
            if (line.trimmed() == u"jobs") {
                if (tools->jobs) {
                    for (auto const& entry : tools->jobs->jobs())
                        printLine(harness::shellJobStatusLine(*entry));
                }
                printLine(QStringLiteral("--- ok"));
                std::fflush(stdout);
                continue;
            }
            qsizetype const space = line.indexOf(u' ');
            QString const name = space < 0 ? line : line.left(space);
            QString const argsText = space < 0 ? QStringLiteral("{}") : line.mid(space + 1);
            auto [text, ok] = runCall(registry, name, argsText);
            printLine(text);
            printLine(ok ? QStringLiteral("--- ok") : QStringLiteral("--- error"));
            std::fflush(stdout);
        }
        // Each call's outcome is on its own line; the session itself succeeded.
        return 0;
    }

    int runValidate(QStringList const& args)
    {
        if (args.size() != 4 || args[0] != u"--name")
            return usageOf("harness");
        auto schemaBytes = readInput(args[2]);
        if (!schemaBytes)
            return exitFailed;
        QString error;
        auto schema = parseJson(QString::fromUtf8(*schemaBytes), &error);
        if (!schema || !schema->is_object())
            return failWith(
                QStringLiteral("invalid schema: ") + (schema ? QStringLiteral("a JSON object is expected") : error));
        auto arguments = parseJson(args[3], &error);
        if (!arguments)
            return failWith(QStringLiteral("invalid arguments: ") + error);
        auto validated = harness::validateToolArguments(*arguments, *schema, args[1]);
        if (!validated) {
            printLine(validated.error().text());
            return exitFailed;
        }
        printLine(harness::compactJson(*validated));
        return 0;
    }

    int runPairing(QStringList const& args)
    {
        if (args.size() > 1)
            return usageOf("harness");
        auto bytes = readInput(args.value(0));
        if (!bytes)
            return exitFailed;
        std::vector<harness::Message> messages;
        int lineNumber = 0;
        for (QByteArray const& raw : bytes->split('\n')) {
            ++lineNumber;
            if (raw.trimmed().isEmpty())
                continue;
            QString error;
            auto json = parseJson(QString::fromUtf8(raw), &error);
            if (!json)
                return failWith(QStringLiteral("line %1: %2").arg(lineNumber).arg(error));
            auto message = messageFromJson(*json, &error);
            if (!message)
                return failWith(QStringLiteral("line %1: %2").arg(lineNumber).arg(error));
            messages.push_back(std::move(*message));
        }
        auto const violations = harness::validateToolPairing(messages);
        printLine(QStringLiteral("violations: %1").arg(violations.size()));
        for (auto const& violation : violations)
            printLine(QStringLiteral("  ") + violation.text());
        auto const rebuilt = harness::repairToolPairing(messages);
        printLine(QStringLiteral("repair: ") + rebuilt.report.text());
        for (auto const& message : rebuilt.messages) {
            harness::Json json = harness::toJson(message);
            // Made-up results and notes carry the time of the run; leave it out so output is stable.
            json.erase("timestamp");
            printLine(harness::compactJson(json));
        }
        return 0;
    }

} // namespace

int runHarness(QStringList const& argsIn)
{
    static int argc = 1;
    static char name[] = "tessarin-probe";
    static char* argv[] = { name, nullptr };
    QCoreApplication app(argc, argv);
    // The application's own data folders, which the file tools refuse, are named after it.
    QCoreApplication::setApplicationName(QStringLiteral("tessarin"));

    QStringList args = argsIn;
    if (args.value(0) == u"validate")
        return runValidate(args.mid(1));
    if (args.value(0) == u"pairing")
        return runPairing(args.mid(1));
    if (args.value(0) == u"hashline")
        return runHashline(args.mid(1));
    if (args.value(0) == u"env")
        return runEnv(args.mid(1));
    if (args.value(0) == u"selector")
        return runSelector(args.mid(1));
    if (args.value(0) == u"window")
        return runWindow(args.mid(1));
    if (args.value(0) == u"skill")
        return runSkill(args.mid(1));
    if (args.value(0) == u"sqlite-selector")
        return runSqliteSelector(args.mid(1));

    if (args.value(0) == u"html2md")
        return runHtml2Md(args.mid(1));
    if (args.value(0) == u"exec")
        return runExec(args.mid(1));
    if (args.value(0) == u"guard")
        return runGuard(args.mid(1));
    if (args.value(0) == u"ceiling")
        return runCeiling(args.mid(1));
    if (args.value(0) == u"redact")
        return runRedact(args.mid(1));
    if (args.value(0) == u"--mcp" && args.size() >= 2)
        return runMcp(args.mid(1));

    QString cwd = QDir::currentPath();
    bool session = false;
    ProbeOptions options;
    WebProbeOptions& web = options.web;
    while (!args.isEmpty() && args.front().startsWith(QStringLiteral("--"))) {
        QString const option = args.takeFirst();
        if (option == u"--session") {
            session = true;
        } else if (option == u"--allow-loopback") {
            web.allowLoopback = true;
        } else if (option == u"--jobs") {
            options.shell.jobs = true;
        } else if (args.isEmpty()) {
            return usageOf("harness");
        } else if (option == u"--cwd") {
            cwd = QDir(args.takeFirst()).absolutePath();
        } else if (option == u"--registry-base" || option == u"--search-base") {
            QUrl const base(args.takeFirst(), QUrl::StrictMode);
            if (!base.isValid() || base.host().isEmpty())
                return failWith(option + QStringLiteral(" needs an absolute URL"));
            (option == u"--registry-base" ? web.registryBase : web.searchBase) = base;
        } else if (option == u"--url") {
            // Only the REST API is reached by the harness's tools.
            QString const value = args.takeFirst();
            QUrl const url(value.mid(4), QUrl::StrictMode);
            if (!value.startsWith(u"api=") || !url.isValid() || url.host().isEmpty())
                return failWith(QStringLiteral("--url takes api=URL with an absolute URL"));
            config::OutsideAddresses addresses = config::outsideAddresses();
            addresses.restApiUrl = url;
            config::setOutsideAddresses(addresses);
        } else if (option == u"--free-bytes") {
            bool ok = false;
            options.shell.freeBytes = args.takeFirst().toLongLong(&ok);
            if (!ok)
                return usageOf("harness");
        } else if (option == u"--fetch-timeout-ms") {
            bool ok = false;
            int const ms = args.takeFirst().toInt(&ok);
            if (!ok || ms < 1)
                return failWith(QStringLiteral("--fetch-timeout-ms takes a positive number"));
            web.fetchTimeout = std::chrono::milliseconds(ms);
        } else {
            return usageOf("harness");
        }
    }
    if (session)
        return args.isEmpty() ? runSession(cwd, options) : usageOf("harness");
    if (args.value(0) == u"lock-demo")
        return runLockDemo(cwd, args.mid(1));
    if (args.value(0) == u"search")
        return runSearch(args.mid(1), web);
    if (args.value(0) == u"schema")
        return runSchema(cwd, options, args.mid(1));
    return runOne(cwd, options, args);
}

} // namespace tessarin::probe
