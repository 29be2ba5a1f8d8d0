// What MCP servers send, from arbitrary bytes: the event-stream parser in chunks cut where the
// first byte says, the bounded JSON reader, and the conversion of a tool result for the
// model. Nothing may crash, and a converted result stays within its character budget.

#include "app/packages/agent_harness/mcp/mcp_manager.h"
#include "app/packages/agent_harness/mcp/sse_parser.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;
using namespace tessarin::agent_harness::mcp;

namespace {

void convert(Json const& result)
{
    if (!result.is_object())
        return;
    auto const outcome = mcpResultToToolResult(result);
    if (!outcome)
        return;
    qsizetype chars = 0;
    for (auto const& block : outcome->content)
        if (auto const* text = std::get_if<TextContent>(&block))
            chars += text->text.toString().size();
    // The budget, the note after a cut and a line feed.
    if (chars > mcpResultBudget + 200) {
        std::fprintf(stderr, "mcp fuzz: a converted result passed its budget\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0)
        return 0;
    std::size_t const chunk = data[0] % 16 + 1;
    QByteArrayView const bytes(reinterpret_cast<char const*>(data) + 1, qsizetype(size - 1));
    SseParser parser;
    for (qsizetype at = 0; at < bytes.size(); at += qsizetype(chunk))
        for (auto const& event : parser.push(bytes.sliced(at, std::min(qsizetype(chunk), bytes.size() - at))))
            if (auto message = parseMcpJson(event.data.toUtf8()))
                convert(*message);
    if (auto whole = parseMcpJson(bytes)) {
        convert(*whole);
        if (whole->is_object() && whole->contains("result"))
            convert((*whole)["result"]);
    }
    return 0;
}
