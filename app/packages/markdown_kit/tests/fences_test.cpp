#include "app/packages/markdown_kit/markdown_kit.h"

#include <gtest/gtest.h>

using namespace tessarin::markdown;

namespace {

QString q(char const* text) { return QString::fromUtf8(text); }

TEST(FenceGrammar, OpeningAndClosingLines)
{
    auto f = markdownFenceAt(q("```Mermaid"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->marker, q("```"));
    EXPECT_EQ(f->info, q("Mermaid"));
    f = markdownFenceAt(q("~~~~ mermaid Title  "));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->marker, q("~~~~"));
    EXPECT_EQ(f->info, q("mermaid Title"));
    EXPECT_TRUE(markdownFenceAt(q("   ```a`b")));
    EXPECT_FALSE(markdownFenceAt(q("    ```")));
    EXPECT_FALSE(markdownFenceAt(q("``")));
    EXPECT_FALSE(markdownFenceAt(q("```a\rb")));

    EXPECT_TRUE(isMarkdownFenceClose(q("````  "), u'`', 3));
    EXPECT_FALSE(isMarkdownFenceClose(q("```"), u'`', 4));
    EXPECT_FALSE(isMarkdownFenceClose(q("``` more"), u'`', 3));
    EXPECT_FALSE(isMarkdownFenceClose(q("~~~"), u'`', 3));
    EXPECT_TRUE(isMarkdownFenceClose(q("```\r"), u'`', 3));
}

TEST(FenceGrammar, SectionTitles)
{
    EXPECT_EQ(sectionTitle(q("section  My title ")), q("My title"));
    EXPECT_EQ(sectionTitle(q("section")), q("Section"));
    EXPECT_EQ(sectionTitle(q("SECTION\tX")), q("X"));
    EXPECT_EQ(sectionTitle(q("sections x")), q("Section"));
}

struct TagCase {
    char const* input;
    Streaming streaming;
    char const* expected;
};

TEST(FenceTags, DiagramFences)
{
    TagCase const cases[] = {
        { "Hi\n```Mermaid\ngraph TD\n```\nBye", Streaming::No, "Hi\n\n<mermaid>\ngraph TD\n</mermaid>\n\nBye" },
        { "~~~~ mermaid x\na\n~~~~", Streaming::No, "<mermaid>\na\n</mermaid>" },
        { "```mermaids\na\n```", Streaming::No, "```mermaids\na\n```" },
        { "````mermaid\na\n```\nb", Streaming::No, "````mermaid\na\n```\nb" },
        { "````mermaid\na\n```\nb", Streaming::Yes, "<mermaid>\na\n```\nb" },
        { "```mermaid\na\n``` x\nb\n```", Streaming::No, "<mermaid>\na\n``` x\nb\n</mermaid>" },
        { "````\n```mermaid\na\n```\n````", Streaming::No, "````\n```mermaid\na\n```\n````" },
        { "```\n```mermaid", Streaming::Yes, "```\n```mermaid" },
    };
    for (TagCase const& c : cases)
        EXPECT_EQ(mermaidFencesToHtml(q(c.input), c.streaming), q(c.expected)) << c.input;
}

TEST(FenceTags, SectionFencesEscapeTheirTitle)
{
    EXPECT_EQ(sectionFencesToHtml(q("```section A \"b\" & <c>\nbody\n```"), Streaming::No),
        q("<section-box title=\"A &quot;b&quot; &amp; &lt;c&gt;\">\nbody\n</section-box>"));
    EXPECT_EQ(sectionFencesToHtml(q("```section\nbody\n```"), Streaming::No),
        q("<section-box title=\"Section\">\nbody\n</section-box>"));
    QString const none = q("no fences here");
    EXPECT_TRUE(sectionFencesToHtml(none, Streaming::Yes).isSharedWith(none));
}

TEST(PlainForms, FencesBecomeText)
{
    EXPECT_EQ(stripMermaidFences(q("a\n```mermaid\ng\n```\nb")), q("a\n\n[Diagram]\n\nb"));
    EXPECT_EQ(stripMermaidFences(q("a\n```mermaid\ng")), q("a\n\n[Diagram]"));
    EXPECT_EQ(stripMermaidFences(q("```\n```mermaid\n```")), q("```\n```mermaid\n```"));
    EXPECT_EQ(stripSectionFences(q("a\n```section T\n\n body \n```\nb")), q("a\n\nT\n\nbody\n\nb"));
    EXPECT_EQ(stripSectionFences(q("```section\n \n```")), q("Section"));
}

TEST(PlainForms, StripMarkdown)
{
    EXPECT_EQ(stripMarkdown(q("## Heading\nSome **bold** and _it_ text\n- [x] done task\n1. first")),
        q("Heading\nSome bold and it text\ndone task\nfirst"));
    EXPECT_EQ(stripMarkdown(q("Look\n```mermaid\ngraph\n```")), q("Look\n\n[Diagram]"));
    struct Case {
        char const* input;
        char const* expected;
    } const cases[] = {
        { "> quoted\n>no space", "quoted\nno space" },
        { "![alt text](img.png) and [label](https://x.org)", "alt text and label" },
        { "![](img.png)x", "x" },
        { "[](u) stays", "[](u) stays" },
        { "`code` and ``a`` and ```b```", "code and a and b" },
        { "``", "" },
        { "a ` b", "a ` b" },
        { "*a*b*c", "ab*c" },
        { "**a\nb**", "a\nb" },
        { "####### seven", "####### seven" },
        { "   - item\n  + two\n10. ten", "item\ntwo\nten" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(stripMarkdown(q(c.input)), q(c.expected)) << c.input;
}

TEST(DiagramColours, FillLinesGainATextColour)
{
    struct Case {
        char const* input;
        char const* expected;
    } const cases[] = {
        { "style A fill:#fff", "style A fill:#fff,color:#1A1C18" },
        { "  classDef dark fill:#102030,stroke:#000;", "  classDef dark fill:#102030,stroke:#000,color:#FFFFFF;" },
        { "style A fill:#fff,color:#000", "style A fill:#fff,color:#000" },
        { "style A fill:#ffff", "style A fill:#ffff" },
        { "style A fill:teal", "style A fill:teal" },
        { "style A FILL:  LightBlue  ", "style A FILL:  LightBlue,color:#1A1C18" },
        { "style A fill:#11223344", "style A fill:#11223344,color:#FFFFFF" },
        { "Style A fill:#fff", "Style A fill:#fff" },
        { "style A fill:#ggg", "style A fill:#ggg" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(normalizeMermaidTextColors(q(c.input)), q(c.expected)) << c.input;
    QString const untouched = q("graph TD\nA-->B");
    EXPECT_TRUE(normalizeMermaidTextColors(untouched).isSharedWith(untouched));
}

TEST(ParsedNodes, FencesBecomeElementsOnlyWhenClosed)
{
    auto nodes = parseMarkdownNodes(q("# Hello, World!\n\n# Hello World\n\n```mermaid\ngraph\n```\n\n```section "
                                      "Notes\nbody\n```\n\n```mermaid\nopen"));
    ASSERT_GE(nodes.size(), 6u);
    std::vector<MarkdownNode> top;
    for (auto const& n : nodes)
        if (n.level == 0)
            top.push_back(n);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0].kind, q("h1"));
    EXPECT_EQ(top[0].attributes.value(q("id")), q("hello-world"));
    EXPECT_EQ(top[1].attributes.value(q("id")), q("hello-world-1"));
    EXPECT_EQ(top[2].kind, q("mermaid"));
    EXPECT_EQ(top[2].text, q("graph"));
    EXPECT_EQ(top[3].kind, q("section-box"));
    EXPECT_EQ(top[3].attributes.value(q("title")), q("Notes"));
    EXPECT_EQ(top[4].kind, q("pre"));
    EXPECT_EQ(nodes.back().kind, q("code"));
    EXPECT_EQ(nodes.back().attributes.value(q("class")), q("language-mermaid"));
}

TEST(ParsedNodes, RawHtmlIsText)
{
    auto nodes = parseMarkdownNodes(q("<script>x</script>\n"));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].kind, q("text"));
}

} // namespace
