#include "app/packages/agent_harness/mcp/mcp_manager.h"
#include "app/packages/agent_harness/mcp/sse_parser.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness::mcp {
namespace {

    std::vector<SseEvent> parseInChunks(std::string const& bytes, std::size_t chunk)
    {
        SseParser parser;
        std::vector<SseEvent> events;
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            for (auto& event : parser.push(QByteArrayView(bytes).sliced(at, std::min(chunk, bytes.size() - at))))
                events.push_back(std::move(event));
        return events;
    }

    TEST(McpSseParser, FieldsLinesAndChunks)
    {
        struct Case {
            std::string input;
            std::vector<SseEvent> expected;
        };
        std::vector<Case> const cases {
            { "data: a\n\n", { { "a", "message" } } },
            { "event: endpoint\ndata: /post\r\n\r\n", { { "/post", "endpoint" } } },
            { ": comment\ndata:x\ndata:  y\n\n", { { "x\n y", "message" } } }, { "data\n\n", { { "", "message" } } },
            { "event: e\n\ndata: b\n\n", { { "b", "message" } } }, // an empty event resets the name
            { "id: 7\nretry: 5\ndata: c\n\n", { { "c", "message" } } },
            { "data: \xc3\xa9t\xc3\xa9\n\n", { { u"\u00e9t\u00e9"_qs, "message" } } },
            { "data: cut\n", {} }, // no closing empty line
            { "data: lone\r\rdata: cr\n\n", { { "lone\r\rdata: cr", "message" } } }, // CR alone ends nothing
        };
        for (auto const& c : cases) {
            for (std::size_t chunk : { std::size_t(1), std::size_t(3), c.input.size() }) {
                EXPECT_EQ(parseInChunks(c.input, std::max<std::size_t>(chunk, 1)), c.expected)
                    << c.input << " in chunks of " << chunk;
            }
        }
    }

    TEST(McpSseParser, OversizedLineFailsTheStream)
    {
        SseParser parser;
        std::string const piece(1024 * 1024, 'a');
        for (int i = 0; i < 17; ++i)
            parser.push(QByteArrayView(piece));
        EXPECT_TRUE(parser.overflowed());
        EXPECT_TRUE(parser.push("\n\ndata: b\n\n").empty());
    }

    TEST(McpToolNames, SanitisedAndCut)
    {
        EXPECT_EQ(mcpToolName(u"my server!"_qs, u"read file"_qs), u"mcp__my_server___read_file"_qs);
        EXPECT_EQ(mcpToolName(u"a & b"_qs, u"t"_qs), u"mcp__a_b__t"_qs);
        EXPECT_EQ(mcpToolName(u""_qs, u"\u00e9"_qs), u"mcp__x___"_qs);
        EXPECT_EQ(mcpToolName(QString(100, u's'), u"t"_qs), u"mcp__"_qs + QString(59, u's'));

        McpToolInfo info { u"read file"_qs, u"Reads."_qs, std::nullopt };
        auto const tool = mcpAgentTool({}, u"my server!"_qs, info);
        EXPECT_EQ(tool->label, u"mcp:my server!/read file"_qs);
        EXPECT_EQ(tool->description, u"MCP tool from server 'my server!'. Reads."_qs);
        EXPECT_EQ(tool->parameters, (Json { { "type", "object" }, { "properties", Json::object() } }));
        EXPECT_EQ(tool->tier, ApprovalTier::exec);
    }

    QString textAt(ToolExecutionResult const& result, std::size_t index)
    {
        return std::get<TextContent>(result.content.at(index)).text.toString();
    }

    TEST(McpResults, BudgetCutsTheFirstOverflowingBlock)
    {
        Json content = Json::array();
        for (int i = 0; i < 3; ++i)
            content.push_back(Json { { "type", "text" }, { "text", std::string(60'000, 'a' + i) } });
        content.insert(
            content.begin() + 2, Json { { "type", "image" }, { "data", "AAAA" }, { "mimeType", "image/png" } });
        auto const result = mcpResultToToolResult(Json { { "content", content } });
        ASSERT_TRUE(result);
        ASSERT_EQ(result->content.size(), 4u);
        EXPECT_EQ(textAt(*result, 0).size(), 60'000);
        EXPECT_EQ(textAt(*result, 1), QString(40'000, u'b'));
        EXPECT_TRUE(std::holds_alternative<ImageContent>(result->content[2])) << "images are kept in place";
        EXPECT_EQ(textAt(*result, 3), u"[... truncated: MCP result exceeded the 100000-character budget]"_qs);
    }

    TEST(McpResults, ErrorsEmptyAndStructured)
    {
        auto const failed
            = mcpResultToToolResult(Json::parse(R"({"isError":true,"content":[{"type":"text","text":"not found"}]})"));
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().text(), u"Bad state: not found"_qs);
        auto const bare = mcpResultToToolResult(Json::parse(R"({"isError":true})"));
        EXPECT_EQ(bare.error().text(), u"Bad state: MCP tool reported an error"_qs);

        EXPECT_EQ(mcpResultToToolResult(Json::object())->joinedText(), u"[MCP tool returned no content]"_qs);
        EXPECT_EQ(mcpResultToToolResult(Json::parse(R"({"structuredContent":{"a": [1, 2]}})"))->joinedText(),
            u"{\"a\":[1,2]}"_qs);
        auto const big = mcpResultToToolResult(Json { { "structuredContent", std::string(200'000, 'x') } });
        EXPECT_TRUE(
            big->joinedText().endsWith(u"\n[... truncated: MCP result exceeded the 100000-character budget]"_qs));
        EXPECT_EQ(big->joinedText().indexOf(u'\n'), 100'000);
    }

    TEST(McpResults, ContentBlocks)
    {
        auto const blocks = mcpContentBlocks(Json::parse(R"([
            {"type":"text"},
            {"type":"image","data":"AA"},
            {"type":"resource","resource":{"uri":"file:///a","text":"body"}},
            {"type":"resource","resource":{"blob":"AAAA"}},
            {"type":"resource"},
            {"type":"resource_link","uri":"u","name":"n","description":"d"},
            {"type":"resource_link"},
            {"type":"audio"},
            {"type":"video"},
            7
        ])"));
        QStringList texts;
        for (auto const& block : blocks)
            texts << std::get<TextContent>(block).text.toString();
        EXPECT_EQ(texts,
            (QStringList { u"[Unreadable text block]"_qs, u"[Unreadable image block]"_qs,
                u"[Resource: file:///a]\nbody"_qs,
                u"[Embedded resource: unknown (application/octet-stream, 4 base64 chars — binary content not shown)]"_qs,
                u"[Embedded resource: unreadable]"_qs, u"[Resource link: n]\nu\nd"_qs, u"[Resource link: unknown]"_qs,
                u"[Audio content omitted (audio)]"_qs, u"[Unsupported MCP content block: video]"_qs }));
        EXPECT_TRUE(mcpContentBlocks(Json::object()).empty());
    }

} // namespace
} // namespace tessarin::agent_harness::mcp
