#include "app/packages/agent_harness/mcp/mcp_client.h"

#include <QLoggingCategory>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tessarin::agent_harness::mcp {

namespace {
    Q_LOGGING_CATEGORY(lcMcp, "agent_harness.mcp")

    QString textOf(Json const& value)
    {
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>());
        return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    std::optional<QString> textField(Json const& object, char const* key)
    {
        auto const found = object.find(key);
        if (found == object.end() || !found->is_string())
            return std::nullopt;
        return QString::fromStdString(found->get<std::string>());
    }
} // namespace

std::shared_ptr<McpClient> McpClient::create(
    QString serverName, std::unique_ptr<McpTransport> transport, std::chrono::milliseconds requestLimit)
{
    std::shared_ptr<McpClient> client(new McpClient(std::move(serverName), std::move(transport), requestLimit));
    McpClient* self = client.get();
    self->m_transport->setListener([self](Json const& message) { self->dispatch(message); });
    auto closed = self->m_transport->closed();
    if (closed->given())
        self->teardown(u"MCP connection closed"_s);
    else
        self->m_closedConnection = QObject::connect(closed.get(), &CompletionSignal::fired, self->m_done.get(),
            [self] { self->teardown(u"MCP connection closed"_s); });
    return client;
}

McpClient::McpClient(
    QString serverName, std::unique_ptr<McpTransport> transport, std::chrono::milliseconds requestLimit)
    : m_serverName(std::move(serverName))
    , m_transport(std::move(transport))
    , m_requestLimit(requestLimit)
{
}

McpClient::~McpClient()
{
    QObject::disconnect(m_closedConnection);
    m_transport->setListener({});
    teardown(u"MCP client closed"_s);
}

QCoro::Task<McpResult<McpValue<Json>>> McpClient::request(
    QString method, Json params, std::optional<std::chrono::milliseconds> limit)
{
    if (m_status == McpClientStatus::closed)
        co_return std::unexpected(McpError::request(u"MCP connection is closed ("_s + method + u')'));
    auto const self = shared_from_this();
    std::int64_t const id = ++m_lastId;
    auto waiter = std::make_shared<Waiter>();
    m_pending[id] = waiter;
    m_transport->send(Json {
        { "jsonrpc", "2.0" }, { "id", id }, { "method", method.toStdString() }, { "params", std::move(params) } });
    auto const ms = limit.value_or(m_requestLimit);
    std::weak_ptr<McpClient> weak = self;
    // The timer belongs to the waiter's signal, so it goes away with the request.
    QTimer::singleShot(ms, waiter->settled.get(), [weak, id, method, ms] {
        if (auto client = weak.lock())
            client->expire(id, method, ms);
    });
    co_await waitFor(waiter->settled, std::nullopt);
    co_return std::move(*waiter->outcome);
}

void McpClient::expire(std::int64_t id, QString const& method, std::chrono::milliseconds limit)
{
    auto const found = m_pending.find(id);
    if (found == m_pending.end())
        return;
    auto waiter = found->second;
    m_pending.erase(found);
    settle(waiter,
        std::unexpected(McpError::request(u"MCP request "_s + method + u" to server \""_s + m_serverName
            + u"\" timed out after "_s + QString::number(limit.count())
            + u"ms. The server may be hung; consider raising mcp.toolCallTimeoutMs."_s)));
}

void McpClient::settle(std::shared_ptr<Waiter> const& waiter, McpResult<McpValue<Json>> outcome)
{
    if (waiter->outcome)
        return;
    waiter->outcome = std::move(outcome);
    waiter->settled->give();
}

void McpClient::dispatch(Json const& message)
{
    if (!message.is_object())
        return;
    auto const id = message.find("id");
    bool const hasId = id != message.end() && !id->is_null();
    if (auto method = textField(message, "method")) {
        // This client offers no methods to servers; notifications need no answer.
        if (hasId)
            m_transport->send(mcpErrorAnswer(*id, -32601, u"Method not found: "_s + *method));
        return;
    }
    if (!hasId || !id->is_number_integer())
        return;
    auto const found = m_pending.find(id->get<std::int64_t>());
    if (found == m_pending.end())
        return;
    auto waiter = found->second;
    m_pending.erase(found);
    auto const error = message.find("error");
    if (error != message.end() && error->is_object()) {
        auto const text = error->find("message");
        QString const reason = text == error->end() ? QString() : textOf(*text);
        settle(waiter, std::unexpected(McpError::request(u"MCP error: "_s + reason)));
        return;
    }
    auto const result = message.find("result");
    settle(waiter, McpValue<Json> { result == message.end() ? Json() : *result });
}

void McpClient::teardown(QString const& reason)
{
    if (m_status != McpClientStatus::closed) {
        m_status = McpClientStatus::closed;
        // Failing a waiter resumes its caller at once, which may start new requests; the
        // map is emptied before anyone runs.
        auto pending = std::exchange(m_pending, {});
        for (auto const& [id, waiter] : pending)
            settle(waiter, std::unexpected(McpError::request(reason)));
    }
    m_done->give();
}

QCoro::Task<McpResult<McpInitializeResult>> McpClient::initialize()
{
    auto const self = shared_from_this();
    Json params { { "protocolVersion", mcpProtocolVersion }, { "capabilities", Json::object() },
        { "clientInfo", Json { { "name", mcpClientName }, { "version", "0.1.0" } } } };
    auto result = co_await request(u"initialize"_s, std::move(params), defaultRequestLimit);
    if (!result)
        co_return std::unexpected(result.error());
    if (!result->value.is_object())
        co_return std::unexpected(McpError::request(u"Failed to initialize MCP: no response"_s));
    if (m_status == McpClientStatus::connecting)
        m_status = McpClientStatus::ready;
    notify();
    McpInitializeResult info;
    auto const server = result->value.find("serverInfo");
    if (server != result->value.end() && server->is_object()) {
        info.name = textField(*server, "name");
        info.version = textField(*server, "version");
    }
    co_return info;
}

void McpClient::notify()
{
    if (m_status == McpClientStatus::closed)
        return;
    m_transport->send(
        Json { { "jsonrpc", "2.0" }, { "method", "notifications/initialized" }, { "params", Json::object() } });
}

QCoro::Task<McpResult<std::vector<McpToolInfo>>> McpClient::listTools()
{
    auto const self = shared_from_this();
    std::vector<McpToolInfo> tools;
    std::optional<std::string> cursor;
    for (int page = 0;; ++page) {
        if (page == maxToolPages || tools.size() >= maxTools) {
            qCWarning(lcMcp) << "MCP server" << m_serverName << "kept paging tools/list; keeping the first"
                             << tools.size() << "tools";
            break;
        }
        Json params = cursor ? Json { { "cursor", *cursor } } : Json::object();
        auto result = co_await request(u"tools/list"_s, std::move(params));
        if (!result)
            co_return std::unexpected(result.error());
        Json const& answer = result->value;
        if (!answer.is_object())
            break;
        auto const list = answer.find("tools");
        if (list != answer.end() && list->is_array()) {
            for (auto const& entry : *list) {
                if (tools.size() >= maxTools)
                    break;
                if (!entry.is_object())
                    continue;
                auto name = textField(entry, "name");
                if (!name || name->isEmpty())
                    continue;
                McpToolInfo tool { *name, textField(entry, "description"), std::nullopt };
                auto const schema = entry.find("inputSchema");
                if (schema != entry.end() && schema->is_object()) {
                    if (schema->dump(-1, ' ', false, Json::error_handler_t::replace).size() > maxSchemaBytes) {
                        qCWarning(lcMcp) << "MCP server" << m_serverName << "offered tool" << *name
                                         << "with an input schema over 1 MiB; it is left out";
                        continue;
                    }
                    tool.inputSchema = *schema;
                }
                tools.push_back(std::move(tool));
            }
        }
        auto const next = answer.find("nextCursor");
        if (next == answer.end() || !next->is_string() || next->get<std::string>().empty())
            break;
        cursor = next->get<std::string>();
    }
    co_return tools;
}

QCoro::Task<McpResult<McpValue<Json>>> McpClient::callTool(QString toolName, Json arguments)
{
    auto const self = shared_from_this();
    // Built before the await: the compiler cannot keep brace-initialised temporaries with
    // string literals alive across a suspension.
    Json params = Json::object();
    params["name"] = toolName.toStdString();
    params["arguments"] = std::move(arguments);
    auto result = co_await request(u"tools/call"_s, std::move(params));
    if (!result)
        co_return std::unexpected(result.error());
    if (!result->value.is_object())
        result->value = Json::object();
    co_return std::move(*result);
}

QCoro::Task<> McpClient::close()
{
    auto const self = shared_from_this();
    teardown(u"MCP client closed"_s);
    QObject::disconnect(m_closedConnection);
    m_transport->close();
    m_transport->setListener({});
    co_return;
}

} // namespace tessarin::agent_harness::mcp
