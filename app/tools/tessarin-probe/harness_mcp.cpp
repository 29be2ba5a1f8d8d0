// tessarin-probe harness --mcp: one MCP server through the manager, as the assistant would
// meet it. "list" prints the adapted tools, "call" runs one through its adapter, and "watch"
// prints the manager's state changes with the time since the start.

#include "family.h"
#include "harness_family.h"

#include "app/packages/agent_harness/agent/tool_validation.h"
#include "app/packages/agent_harness/json_text.h"
#include "app/packages/agent_harness/mcp/mcp_manager.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>

namespace tessarin::probe {

namespace harness = agent_harness;
namespace mcp = agent_harness::mcp;

namespace {

    // Runs the event loop until the condition holds or the time is up.
    bool runUntil(std::function<bool()> const& condition, std::chrono::milliseconds limit)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() >= limit.count())
                return false;
            QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(10)));
        }
        return true;
    }

    QString stateText(mcp::McpServerState const& state)
    {
        QString text = mcp::mcpServerStatusName(state.status);
        if (state.error)
            text += QStringLiteral(": ") + *state.error;
        return text;
    }

    // Waits for the end of the first attempt; the failure text when it failed.
    std::optional<QString> firstAttempt(mcp::McpManager& manager)
    {
        bool const settled = runUntil(
            [&] {
                auto const states = manager.states();
                return !states.empty() && states.front().second.status != mcp::McpServerStatus::connecting;
            },
            mcp::McpClient::defaultRequestLimit * 3);
        if (!settled)
            return QStringLiteral("the server did not answer");
        auto const state = manager.states().front().second;
        if (state.status == mcp::McpServerStatus::failed)
            return state.error.value_or(QString());
        return std::nullopt;
    }

} // namespace

int runMcp(QStringList args)
{
    mcp::McpHttpServerConfig entry;
    entry.url = args.takeFirst();
    entry.name = QStringLiteral("probe");
    double watchSeconds = 5;
    while (!args.isEmpty() && args.front().startsWith(QStringLiteral("--"))) {
        QString const option = args.takeFirst();
        if (option == u"--sse") {
            entry.transport = mcp::McpHttpTransportKind::sse;
        } else if (args.isEmpty()) {
            return usageOf("harness");
        } else if (option == u"--name") {
            entry.name = args.takeFirst();
        } else if (option == u"--header") {
            QString const header = args.takeFirst();
            qsizetype const colon = header.indexOf(u':');
            if (colon <= 0)
                return failWith(QStringLiteral("--header takes 'NAME: VALUE'"));
            entry.headers[header.left(colon).trimmed()] = header.mid(colon + 1).trimmed();
        } else {
            return usageOf("harness");
        }
    }
    QUrl const url(entry.url, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return failWith(QStringLiteral("--mcp needs an absolute http(s) URL"));
    QString const command = args.value(0);
    if (command == u"watch") {
        args.removeFirst();
        if (args.size() == 2 && args[0] == u"--for") {
            bool ok = false;
            watchSeconds = args[1].toDouble(&ok);
            if (!ok || watchSeconds <= 0)
                return failWith(QStringLiteral("--for takes a positive number of seconds"));
            args.clear();
        }
        if (!args.isEmpty())
            return usageOf("harness");
    } else if (!(command == u"list" && args.size() == 1) && !(command == u"call" && args.size() == 3)) {
        return usageOf("harness");
    }

    mcp::McpManagerOptions options;
    // A developer points the probe at servers on this machine; a system proxy must not
    // carry those requests.
    options.network.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    QElapsedTimer clock;
    clock.start();
    mcp::McpManager* watched = nullptr;
    auto onChange = [&] {
        if (command != u"watch" || !watched)
            return;
        for (auto const& [name, state] : watched->states())
            printLine(QStringLiteral("%1ms %2 %3").arg(clock.elapsed()).arg(name, stateText(state)));
    };
    mcp::McpManager manager(mcp::McpConfig { { entry } }, onChange, options);
    watched = &manager;
    manager.start();

    if (command == u"watch") {
        runUntil([] { return false; }, std::chrono::milliseconds(qint64(watchSeconds * 1000)));
        QCoro::waitFor(manager.dispose());
        return 0;
    }
    int status = 0;
    if (auto failed = firstAttempt(manager)) {
        status = failWith(*failed);
    } else if (command == u"list") {
        for (auto const& tool : manager.tools())
            printLine(
                tool->name + u'\t' + tool->label.value_or(QString()) + u'\t' + harness::compactJson(tool->parameters));
    } else {
        QString error;
        harness::Json arguments;
        try {
            arguments = harness::readJsonText(QStringView(args[2]), harness::LoneSurrogates::Replace);
        } catch (std::exception const& e) {
            error = QString::fromUtf8(e.what());
        }
        auto const tools = manager.tools();
        auto const tool = std::ranges::find_if(tools, [&](auto const& t) { return t->name == args[1]; });
        if (!error.isEmpty()) {
            status = failWith(QStringLiteral("bad arguments: ") + error);
        } else if (tool == tools.end()) {
            status = failWith(QStringLiteral("no MCP tool named ") + args[1]);
        } else {
            auto const outcome = QCoro::waitFor((*tool)->execute(arguments, {}, std::nullopt));
            if (outcome)
                printLine(outcome->joinedText());
            else
                status = failWith(outcome.error().text());
        }
    }
    QCoro::waitFor(manager.dispose());
    return status;
}

} // namespace tessarin::probe
