#include "app/packages/agent_harness/mcp/mcp_manager.h"

#include <QElapsedTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tessarin::agent_harness::mcp {

McpServerConfig const* McpConfig::find(QString const& name) const
{
    auto const found = std::ranges::find_if(servers, [&](auto const& entry) { return serverName(entry) == name; });
    return found == servers.end() ? nullptr : &*found;
}

QString mcpServerStatusName(McpServerStatus status)
{
    switch (status) {
    case McpServerStatus::connecting:
        return u"connecting"_s;
    case McpServerStatus::connected:
        return u"connected"_s;
    case McpServerStatus::failed:
        return u"failed"_s;
    }
    return {};
}

// One connection loop of one server entry. A replace marks the old loop as stopping and
// starts a new one, so the mark never reaches the new entry's loop.
struct ServerLoop {
    bool stopping = false;
    std::shared_ptr<CompletionSignal> wake;
};

struct McpManager::Impl : std::enable_shared_from_this<McpManager::Impl> {
    McpConfig config;
    std::function<void()> onChange;
    McpManagerOptions options;
    std::vector<std::pair<QString, McpServerState>> states;
    std::map<QString, std::shared_ptr<McpClient>> clients;
    // In the order the tools were stored.
    std::vector<std::pair<QString, std::vector<AgentToolPtr>>> tools;
    std::map<QString, std::shared_ptr<ServerLoop>> loops;
    bool disposed = false;
    bool started = false;

    void changed()
    {
        if (onChange)
            onChange();
    }

    void setState(QString const& name, McpServerState state)
    {
        if (disposed)
            return;
        auto found = std::ranges::find(states, name, &std::pair<QString, McpServerState>::first);
        if (found == states.end())
            states.emplace_back(name, std::move(state));
        else
            found->second = std::move(state);
        changed();
    }

    bool eraseState(QString const& name)
    {
        return std::erase_if(states, [&](auto const& entry) { return entry.first == name; }) > 0;
    }

    bool eraseTools(QString const& name)
    {
        return std::erase_if(tools, [&](auto const& entry) { return entry.first == name; }) > 0;
    }

    std::shared_ptr<McpClient> takeClient(QString const& name)
    {
        auto found = clients.find(name);
        if (found == clients.end())
            return nullptr;
        auto client = found->second;
        clients.erase(found);
        return client;
    }

    void startLoop(McpServerConfig entry)
    {
        auto loop = std::make_shared<ServerLoop>();
        loops[serverName(entry)] = loop;
        runServer(shared_from_this(), std::move(entry), loop);
    }

    McpCallTool boundCallTool()
    {
        std::weak_ptr<Impl> weak = weak_from_this();
        return [weak](QString server, QString tool, Json arguments) {
            return callToolOf(weak, std::move(server), std::move(tool), std::move(arguments));
        };
    }

    static QCoro::Task<std::expected<McpValue<Json>, ToolFailure>> callToolOf(
        std::weak_ptr<Impl> weak, QString server, QString tool, Json arguments)
    {
        auto self = weak.lock();
        if (!self)
            co_return std::unexpected(notConnected(server, u"MCP client closed"_s));
        co_return co_await self->callTool(std::move(server), std::move(tool), std::move(arguments));
    }

    static ToolFailure notConnected(QString const& server, QString const& reason)
    {
        return ToolFailure::state(u"MCP server \""_s + server + u"\" is not connected ("_s + reason
            + u"). It reconnects automatically — try again shortly."_s);
    }

    QCoro::Task<std::expected<McpValue<Json>, ToolFailure>> callTool(QString server, QString tool, Json arguments)
    {
        auto const self = shared_from_this();
        auto const found = clients.find(server);
        if (found != clients.end() && found->second->status() == McpClientStatus::ready) {
            auto client = found->second;
            auto result = co_await client->callTool(std::move(tool), std::move(arguments));
            if (!result)
                co_return std::unexpected(ToolFailure::state(result.error().message));
            co_return std::move(*result);
        }
        QString reason = u"still connecting"_s;
        auto const state = std::ranges::find(states, server, &std::pair<QString, McpServerState>::first);
        if (state != states.end() && state->second.error)
            reason = *state->second.error;
        co_return std::unexpected(notConnected(server, reason));
    }

    // One attempt: nothing on a clean end (a session that ended, or an attempt given up for
    // a disposal or a replace), else the error's text.
    static QCoro::Task<std::optional<QString>> connectAndServe(
        std::shared_ptr<Impl> self, McpServerConfig entry, std::shared_ptr<ServerLoop> loop)
    {
        auto const* http = std::get_if<McpHttpServerConfig>(&entry);
        if (!http)
            co_return u"stdio MCP servers are not supported on this host"_s;
        QString const name = http->name;
        auto transport = co_await httpMcpTransport(*http, self->options.network);
        if (!transport)
            co_return transport.error().message;
        auto client = McpClient::create(name, std::move(transport->value), self->options.requestLimit);
        auto initialized = co_await client->initialize();
        if (!initialized) {
            co_await client->close();
            co_return initialized.error().message;
        }
        auto listed = co_await client->listTools();
        if (!listed) {
            co_await client->close();
            co_return listed.error().message;
        }
        if (self->disposed || loop->stopping) {
            co_await client->close();
            co_return std::nullopt;
        }
        self->clients[name] = client;
        std::vector<AgentToolPtr> adapted;
        auto const call = self->boundCallTool();
        for (auto const& info : *listed)
            adapted.push_back(mcpAgentTool(call, name, info));
        self->eraseTools(name);
        self->tools.emplace_back(name, std::move(adapted));
        self->setState(name, McpServerState { McpServerStatus::connected, std::nullopt });
        co_await waitFor(client->done(), std::nullopt);
        co_return std::nullopt;
    }

    static QCoro::Task<> runServer(std::shared_ptr<Impl> self, McpServerConfig entry, std::shared_ptr<ServerLoop> loop)
    {
        QString const name = serverName(entry);
        int failures = 0;
        for (;;) {
            if (self->disposed || loop->stopping)
                co_return;
            self->setState(name, McpServerState { McpServerStatus::connecting, std::nullopt });
            QElapsedTimer attempt;
            attempt.start();
            auto const error = co_await connectAndServe(self, entry, loop);
            if (self->disposed || loop->stopping)
                co_return;
            if (auto client = self->takeClient(name))
                co_await client->close();
            self->eraseTools(name);
            self->setState(name, McpServerState { McpServerStatus::failed, error.value_or(u"connection lost"_s) });
            int const exponent = std::clamp(error ? failures : 0, 0, 20);
            failures = exponent + 1;
            auto const delay = std::min(self->options.initialBackoff * (std::int64_t(1) << exponent),
                std::chrono::duration_cast<std::chrono::milliseconds>(self->options.maxBackoff));
            auto const remaining = delay - std::chrono::milliseconds(attempt.elapsed());
            if (remaining <= std::chrono::milliseconds(0))
                continue;
            auto wake = std::make_shared<CompletionSignal>();
            loop->wake = wake;
            co_await waitFor(wake, remaining);
            if (loop->wake == wake)
                loop->wake.reset();
        }
    }

    QCoro::Task<> replaceServer(QString name, std::optional<McpServerConfig> entry)
    {
        auto const self = shared_from_this();
        if (auto found = loops.find(name); found != loops.end()) {
            auto loop = found->second;
            loops.erase(found);
            loop->stopping = true;
            if (auto wake = loop->wake)
                wake->give();
        }
        bool had = false;
        if (auto client = takeClient(name)) {
            had = true;
            co_await client->close();
        }
        had = eraseTools(name) || had;
        had = eraseState(name) || had;
        if (had)
            changed();
        if (entry)
            startLoop(std::move(*entry));
    }
};

McpManager::McpManager(McpConfig config, std::function<void()> onChange, McpManagerOptions options)
    : m(std::make_shared<Impl>())
{
    m->config = std::move(config);
    m->onChange = std::move(onChange);
    m->options = std::move(options);
}

McpManager::~McpManager()
{
    // Loops hold the state they share and end at their next check; closing the clients and
    // waking the waits lets them get there now.
    m->disposed = true;
    m->onChange = nullptr;
    auto clients = std::exchange(m->clients, {});
    m->tools.clear();
    for (auto const& [name, client] : clients)
        client->close();
    for (auto const& [name, loop] : std::exchange(m->loops, {}))
        if (loop->wake)
            loop->wake->give();
}

void McpManager::start()
{
    if (m->started || m->disposed)
        return;
    m->started = true;
    for (auto const& entry : m->config.servers)
        m->startLoop(entry);
}

QCoro::Task<> McpManager::applyConfig(McpConfig config)
{
    auto const self = m;
    McpConfig const old = std::exchange(self->config, std::move(config));
    for (auto const& entry : old.servers) {
        QString const name = serverName(entry);
        auto const* replacement = self->config.find(name);
        if (replacement && *replacement == entry)
            continue;
        // Copied before the await: a conditional temporary does not survive a suspension
        // with this compiler, and the configuration may change while the replace runs.
        std::optional<McpServerConfig> next;
        if (replacement)
            next = *replacement;
        co_await self->replaceServer(name, std::move(next));
    }
    for (auto const& entry : self->config.servers)
        if (!old.find(serverName(entry)))
            self->startLoop(entry);
}

QCoro::Task<> McpManager::dispose()
{
    auto const self = m;
    if (self->disposed)
        co_return;
    self->disposed = true;
    auto clients = std::exchange(self->clients, {});
    self->tools.clear();
    for (auto const& [name, client] : clients)
        co_await client->close();
    // Loops waiting out a back-off end now rather than at their next wake-up.
    for (auto const& [name, loop] : self->loops)
        if (auto wake = loop->wake)
            wake->give();
}

std::vector<AgentToolPtr> McpManager::tools() const
{
    std::vector<AgentToolPtr> result;
    QSet<QString> names;
    for (auto const& [server, list] : m->tools)
        for (auto const& tool : list)
            if (!names.contains(tool->name)) {
                names.insert(tool->name);
                result.push_back(tool);
            }
    return result;
}

std::vector<std::pair<QString, McpServerState>> McpManager::states() const { return m->states; }

QCoro::Task<std::expected<McpValue<Json>, ToolFailure>> McpManager::callTool(
    QString server, QString tool, Json arguments)
{
    return m->callTool(std::move(server), std::move(tool), std::move(arguments));
}

} // namespace tessarin::agent_harness::mcp
