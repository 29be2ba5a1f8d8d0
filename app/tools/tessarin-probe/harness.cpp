// tessarin-probe harness: the assistant's tool layer from the command line. Runs one tool
// call through the registry (argument validation included), a session of calls in one
// process, the argument check alone, and the check and repair of tool-call pairing. The
// registry offers the built-in file tools over the working folder (--cwd) and web_fetch.

#include "family.h"
#include "harness_family.h"

#include "app/packages/agent_harness/agent/tool_pairing.h"
#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/agent/tool_validation.h"
#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/file_tools/tool_set.h"
#include "app/packages/agent_harness/json_text.h"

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
    harness::ToolRegistry probeRegistry(QString const& cwd, WebProbeOptions const& web)
    {
        // The read tool and the edit tool of one environment share one snapshot store.
        auto const files = harness::fileToolSet(harness::LocalExecutionEnv::create(cwd));
        auto registry
            = harness::ToolRegistry::create({ files.read, files.ls, files.write, files.edit, probeWebFetchTool(web) });
        return registry ? std::move(*registry) : harness::ToolRegistry {};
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

    int runOne(QString const& cwd, WebProbeOptions const& web, QStringList const& args)
    {
        if (args.size() != 2)
            return usageOf("harness");
        auto [text, ok] = runCall(probeRegistry(cwd, web), args[0], args[1]);
        printLine(text);
        return ok ? 0 : exitFailed;
    }

    int runSession(QString const& cwd, WebProbeOptions const& web)
    {
        auto const registry = probeRegistry(cwd, web);
        QTextStream in(stdin);
        in.setEncoding(QStringConverter::Utf8);
        QString line;
        while (in.readLineInto(&line, maxCallChars + 1)) {
            if (line.trimmed().isEmpty())
                continue;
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

    QString cwd = QDir::currentPath();
    bool session = false;
    WebProbeOptions web;
    while (!args.isEmpty() && args.front().startsWith(QStringLiteral("--"))) {
        QString const option = args.takeFirst();
        if (option == u"--session") {
            session = true;
        } else if (option == u"--allow-loopback") {
            web.allowLoopback = true;
        } else if (args.isEmpty()) {
            return usageOf("harness");
        } else if (option == u"--cwd") {
            cwd = QDir(args.takeFirst()).absolutePath();
        } else if (option == u"--registry-base" || option == u"--search-base") {
            QUrl const base(args.takeFirst(), QUrl::StrictMode);
            if (!base.isValid() || base.host().isEmpty())
                return failWith(option + QStringLiteral(" needs an absolute URL"));
            (option == u"--registry-base" ? web.registryBase : web.searchBase) = base;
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
        return args.isEmpty() ? runSession(cwd, web) : usageOf("harness");
    if (args.value(0) == u"lock-demo")
        return runLockDemo(cwd, args.mid(1));
    if (args.value(0) == u"search")
        return runSearch(args.mid(1), web);
    return runOne(cwd, web, args);
}

} // namespace tessarin::probe
