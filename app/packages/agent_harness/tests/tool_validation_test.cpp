#include "app/packages/agent_harness/agent/tool_validation.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    struct Case {
        char const* name;
        char const* schema;
        char const* arguments;
        char const* expected; // compact JSON of the validated arguments, or the error lines
        bool fails = false;
    };

    QString run(Case const& c, bool* failed)
    {
        auto result = validateToolArguments(Json::parse(c.arguments), Json::parse(c.schema), QStringLiteral("t"));
        *failed = !result.has_value();
        if (result)
            return compactJson(*result);
        // Only the error lines, without the heading and the quoted arguments.
        QString const message = result.error().message;
        QString const head = QStringLiteral("Validation failed for tool \"t\":\n");
        EXPECT_TRUE(message.startsWith(head)) << message.toStdString();
        return message.mid(head.size()).section(QStringLiteral("\n\nReceived arguments:\n"), 0, 0);
    }

    TEST(ToolValidation, CoercionsDefaultsAndErrors)
    {
        static Case const cases[] = {
            { "integer from text", R"({"properties":{"limit":{"type":"integer"}}})", R"({"limit":"20"})",
                R"({"limit":20})" },
            { "integer from fractional text", R"({"properties":{"limit":{"type":"integer"}}})", R"({"limit":"20.5"})",
                R"(  - limit: expected integer, got "20.5")", true },
            { "integer from whole text", R"({"properties":{"n":{"type":"integer"}}})", R"({"n":" 3.0 "})",
                R"({"n":3})" },
            { "whole double to integer", R"({"properties":{"n":{"type":"integer"}}})", R"({"n":3.0})", R"({"n":3})" },
            { "integer from bool", R"({"properties":{"n":{"type":"integer"}}})", R"({"n":false})", R"({"n":0})" },
            { "integer from junk", R"({"properties":{"n":{"type":"integer"}}})", R"({"n":"abc"})",
                R"(  - n: expected integer, got "abc")", true },
            { "number from text", R"({"properties":{"x":{"type":"number"}}})", R"({"x":"2.5"})", R"({"x":2.5})" },
            { "number from blank text", R"({"properties":{"x":{"type":"number"}}})", R"({"x":"  "})",
                R"(  - x: expected number, got "  ")", true },
            { "number refuses inf", R"({"properties":{"x":{"type":"number"}}})", R"({"x":"inf"})",
                R"(  - x: expected number, got "inf")", true },
            { "boolean ignoring case", R"({"properties":{"flag":{"type":"boolean"}}})", R"({"flag":"TRUE"})",
                R"({"flag":true})" },
            { "boolean from 0", R"({"properties":{"flag":{"type":"boolean"}}})", R"({"flag":0})", R"({"flag":false})" },
            { "boolean from 2", R"({"properties":{"flag":{"type":"boolean"}}})", R"({"flag":2})",
                R"(  - flag: expected boolean, got 2 (int))", true },
            { "boolean text is not trimmed", R"({"properties":{"flag":{"type":"boolean"}}})", R"({"flag":" true"})",
                R"(  - flag: expected boolean, got " true")", true },
            { "string from numbers",
                R"({"properties":{"s":{"type":"string"},"d":{"type":"string"},"b":{"type":"string"}}})",
                R"({"s":7,"d":3.0,"b":true})", R"({"s":"7","d":"3.0","b":"true"})" },
            { "string from array", R"({"properties":{"s":{"type":"string"}}})", R"({"s":[1,"a"]})",
                R"(  - s: expected string, got [1, a] (array))", true },
            { "described double", R"({"properties":{"o":{"type":"object"}}})", R"({"o":2.5})",
                R"(  - o: expected object, got 2.5 (double))", true },
            { "null keeps null", R"({"properties":{"s":{"type":["string","null"]}}})", R"({"s":null})",
                R"({"s":null})" },
            { "null falls to default", R"({"properties":{"s":{"type":"string","default":"x"}}})", R"({"s":null})",
                R"({"s":"x"})" },
            { "null default is stored", R"({"properties":{"s":{"type":"string","default":null}}})", R"({})",
                R"({"s":null})" },
            { "null required", R"({"properties":{"s":{"type":"string"}},"required":["s"]})", R"({"s":null})",
                "  - s: missing required parameter", true },
            { "first coercion wins", R"({"properties":{"v":{"type":["integer","string"]}}})", R"({"v":true})",
                R"({"v":1})" },
            { "type label of several", R"({"properties":{"v":{"type":["integer","null"]}}})", R"({"v":"x"})",
                R"(  - v: expected one of integer, null, got "x")", true },
            { "null coercion of empty text", R"({"properties":{"v":{"type":"null"}}})", R"({"v":""})",
                R"({"v":null})" },
            { "unknown type matches all", R"({"properties":{"v":{"type":"thing"}}})", R"({"v":[1]})", R"({"v":[1]})" },
            { "enum refuses", R"({"properties":{"mode":{"type":"string","enum":["a","b"]}}})", R"({"mode":"c"})",
                R"(  - mode: must be one of ["a","b"], got "c")", true },
            { "enum compares numbers by value", R"({"properties":{"n":{"enum":[1,2]}}})", R"({"n":1.0})",
                R"({"n":1.0})" },
            { "enum after coercion", R"({"properties":{"n":{"type":"integer","enum":[1,2]}}})", R"({"n":"2"})",
                R"({"n":2})" },
            { "undeclared pass through", R"({"properties":{},"additionalProperties":false})", R"({"zz":1,"a":2})",
                R"({"zz":1,"a":2})" },
            { "order: declared, required, rest", R"({"properties":{"b":{"type":"integer"},"a":{}},"required":["c"]})",
                R"({"x":0,"c":1,"a":2,"b":"3"})", R"({"b":3,"a":2,"c":1,"x":0})" },
            { "non-object property schema copies", R"({"properties":{"a":true}})", R"({"a":null})", R"({"a":null})" },
            { "nested object paths",
                R"({"properties":{"o":{"type":"object","properties":{"p":{"type":"integer"}},"required":["q"]}}})",
                R"({"o":{"p":"x"}})", "  - o.p: expected integer, got \"x\"\n  - o.q: missing required parameter",
                true },
            { "array items coerced, invalid kept",
                R"({"properties":{"files":{"type":"array","items":{"type":"object","properties":{"path":{"type":"string"},"n":{"type":"integer"}},"required":["path"]}}}})",
                R"({"files":[{"path":"a","n":"1"},{"n":2}]})", "  - files[1].path: missing required parameter", true },
            { "array items coerced", R"({"properties":{"ns":{"type":"array","items":{"type":"integer"}}}})",
                R"({"ns":["1",2.0,3]})", R"({"ns":[1,2,3]})" },
            { "errors in schema order",
                R"({"properties":{"a":{"type":"integer"},"b":{"type":"boolean"}},"required":["b","a"]})",
                R"({"a":"x"})", "  - a: expected integer, got \"x\"\n  - b: missing required parameter", true },
            { "fraction through number is kept", R"({"properties":{"n":{"type":["number","integer"]}}})",
                R"({"n":2.5})", R"({"n":2.5})" },
            { "integer range", R"({"properties":{"n":{"type":"integer"}}})", R"({"n":"1e30"})",
                R"(  - n: expected integer, got "1e30")", true },
            { "hex integer text", R"({"properties":{"n":{"type":"integer"}}})", R"({"n":"0x1F"})", R"({"n":31})" },
        };
        for (auto const& c : cases) {
            bool failed = false;
            QString const got = run(c, &failed);
            EXPECT_EQ(failed, c.fails) << c.name;
            EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.name;
        }
    }

    TEST(ToolValidation, MessageQuotesTheReceivedArguments)
    {
        Json const schema
            = Json::parse(R"({"type":"object","properties":{"path":{"type":"string"}},"required":["path"]})");
        Json const args = Json::parse(R"({"offset": 5, "note": "é"})");
        auto result = validateToolArguments(args, schema, QStringLiteral("read"));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, ToolFailureKind::validation);
        EXPECT_EQ(result.error().text(),
            QStringLiteral("Validation failed for tool \"read\":\n  - path: missing required parameter\n\nReceived "
                           "arguments:\n{\"offset\":5,\"note\":\"é\"}"));
        EXPECT_EQ(args.dump(), R"({"offset":5,"note":"é"})") << "the input stays unchanged";
    }

} // namespace
} // namespace tessarin::agent_harness
