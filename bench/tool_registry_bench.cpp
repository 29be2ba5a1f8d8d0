// The tool registry's argument check and the tool-call pairing repair at the sizes a long
// assistant run reaches.

#include "app/packages/agent_harness/agent/tool_pairing.h"
#include "app/packages/agent_harness/agent/tool_validation.h"

#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

// A 30-property schema of mixed types and arguments that need some coercion.
std::pair<Json, Json> schemaAndArguments()
{
    Json schema = { { "type", "object" }, { "properties", Json::object() }, { "required", Json::array() } };
    Json args = Json::object();
    for (int i = 0; i < 30; ++i) {
        std::string const name = "p" + std::to_string(i);
        switch (i % 5) {
        case 0:
            schema["properties"][name] = { { "type", "integer" } };
            args[name] = std::to_string(i);
            break;
        case 1:
            schema["properties"][name] = { { "type", "boolean" } };
            args[name] = "true";
            break;
        case 2:
            schema["properties"][name] = { { "type", "string" }, { "enum", { "a", "b", "c" } } };
            args[name] = "b";
            break;
        case 3:
            schema["properties"][name] = { { "type", "array" }, { "items", { { "type", "number" } } } };
            args[name] = { 1, "2.5", 3 };
            break;
        default:
            schema["properties"][name] = { { "type", "string" }, { "default", "x" } };
            break;
        }
        schema["required"].push_back(name);
    }
    schema["required"] = Json::array({ "p0", "p1" });
    return { schema, args };
}

void BM_Validate10000Calls(benchmark::State& state)
{
    auto const [schema, args] = schemaAndArguments();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            auto result = validateToolArguments(args, schema, QStringLiteral("tool"));
            benchmark::DoNotOptimize(result);
        }
    }
}
BENCHMARK(BM_Validate10000Calls)->Unit(benchmark::kMillisecond);

// 2,000 messages with 500 tool calls, some of them unanswered, renamed or orphaned.
std::vector<Message> longConversation()
{
    std::vector<Message> messages;
    int calls = 0;
    while (messages.size() < 2000) {
        messages.push_back(UserMessage { QStringLiteral("question"), QDateTime::fromMSecsSinceEpoch(1) });
        if (calls < 500) {
            AssistantMessage assistant;
            QString const id = QStringLiteral("call_%1").arg(calls % 450);
            assistant.content.push_back(
                ToolCall { id, QStringLiteral("read"), std::make_shared<Json const>(Json::object()), {}, {} });
            messages.push_back(assistant);
            if (calls % 7 != 0) {
                ToolResultMessage result;
                result.toolCallId = calls % 11 == 0 ? QStringLiteral("gone_%1").arg(calls) : id;
                result.toolName = QStringLiteral("read");
                result.content.push_back(TextContent { QStringLiteral("ok") });
                messages.push_back(result);
            }
            ++calls;
        } else {
            AssistantMessage assistant;
            assistant.content.push_back(TextContent { QStringLiteral("answer") });
            messages.push_back(assistant);
        }
    }
    return messages;
}

void BM_PairingCheckAndRepair(benchmark::State& state)
{
    auto const messages = longConversation();
    for (auto _ : state) {
        auto violations = validateToolPairing(messages);
        auto rebuilt = repairToolPairing(messages);
        benchmark::DoNotOptimize(violations);
        benchmark::DoNotOptimize(rebuilt);
    }
}
BENCHMARK(BM_PairingCheckAndRepair)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
