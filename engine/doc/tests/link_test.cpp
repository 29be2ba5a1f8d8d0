#include "engine/doc/link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vellomar::doc {
namespace {

    using link::FieldArg;

    TEST(FieldArgs, TokensAndQuoting)
    {
        struct Row {
            std::string_view instr;
            std::vector<FieldArg> args;
        };
        Row const rows[] = {
            { R"( HYPERLINK "doc.html#x" \l "#sec" )",
                { { "HYPERLINK", false }, { "doc.html#x", true }, { "\\l", false }, { "#sec", true } } },
            { R"("a \"b\" c")", { { "a \"b\" c", true } } },
            { R"("unterminated)", { { "unterminated", true } } },
            { R"("ends with a backslash\)", { { "ends with a backslash", true } } },
            { R"(ab"cd" ef)", { { "ab", false }, { "cd", true }, { "ef", false } } },
            { R"("" x)", { { "", true }, { "x", false } } },
            { "a\u3000b\u00A0c", { { "a", false }, { "b", false }, { "c", false } } },
            { R"("\\server\share")", { { "\\servershare", true } } },
            { "", {} },
        };
        for (auto const& row : rows)
            EXPECT_EQ(link::field_args(row.instr), row.args) << row.instr;
    }

    TEST(HyperlinkTarget, AddressesAnchorsAndSwitches)
    {
        struct Row {
            std::string_view instr;
            std::optional<std::string> target;
        };
        using std::nullopt;
        Row const rows[] = {
            { R"(HYPERLINK "doc.html#x" \l "#sec")", "doc.html#sec" },
            { R"(hyperlink \l "top")", "#top" },
            { R"(  HyperLink "http://a.example/")", "http://a.example/" },
            { R"(HYPERLINK)", nullopt },
            { R"(HYPERLINKS "x")", nullopt },
            { R"(PAGE \* MERGEFORMAT)", nullopt },
            { R"("HYPERLINK" "x")", nullopt },
            { R"(HYPERLINK \o "Tip" "doc.docx")", "doc.docx" },
            { R"(HYPERLINK \l \o "Tip" "a")", "a" },
            { R"(HYPERLINK "\\x" "second")", "\\x" },
            { R"(HYPERLINK "first" "second")", "first" },
            { R"(HYPERLINK \m "map.html")", "map.html" },
            { R"(HYPERLINK \n "new.html")", "new.html" },
            { R"(HYPERLINK \lx "a")", "a" },
            { R"(HYPERLINK \l "one" \l "two")", "#two" },
            { R"(HYPERLINK \l "##sec")", "#sec" },
            { R"(HYPERLINK \l "  " "  a  ")", "a" },
            { R"(HYPERLINK "  " \l "  ")", nullopt },
            { R"(HYPERLINK \L "Sec")", "#Sec" },
            { R"(HYPERLINK \t "_blank" "x.html" \l)", "x.html" },
            { R"(HYPERLINK "a#b#c" \l "d")", "a#d" },
        };
        for (auto const& row : rows)
            EXPECT_EQ(link::hyperlink_target(row.instr), row.target) << row.instr;
    }

    TEST(SafeHref, SchemesAndRelativeReferences)
    {
        struct Row {
            std::string_view href;
            bool safe;
        };
        Row const rows[] = {
            { "https:page", true },
            { "http://a.example/x", true },
            { "MAILTO:x", true },
            { "page.html", true },
            { "#anchor", true },
            { "folder/a:b", true },
            { "1a:b", true },
            { " https:page ", true },
            { ":x", true },
            { "javascript&#58;x", true },
            { "ftp:x", false },
            { "ft p:x", false },
            { "//x/y", false },
            { "\\\\x\\y", false },
            { "/\\x", false },
            { "data:text/html,x", false },
            { "", false },
            { " \t\n", false },
            { "java\tscript:alert(1)", false },
            { "JavaScript:alert(1)", false },
            { std::string_view("java\0script:x", 13), false },
            { "vbscript:x", false },
            { "a+b.c-d:x", false },
        };
        for (auto const& row : rows)
            EXPECT_EQ(link::is_safe_href(row.href), row.safe) << row.href;
    }

}
}
