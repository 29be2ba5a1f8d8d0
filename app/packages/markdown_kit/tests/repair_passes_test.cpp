#include "app/packages/markdown_kit/markdown_kit.h"

#include <gtest/gtest.h>

using namespace tessarin::markdown;

namespace {

struct Case {
    char const* input;
    char const* expected;
};

QString q(char const* text) { return QString::fromUtf8(text); }

void expectAll(QString (*pass)(QString const&), std::initializer_list<Case> cases)
{
    for (Case const& c : cases)
        EXPECT_EQ(pass(q(c.input)), q(c.expected)) << c.input;
}

TEST(BracketedUrls, RewritesBareUrlsOutsideCode)
{
    expectAll(&normalizeBracketedUrls,
        {
            { "see [https://www.example.com/a)]", "see [example.com](https://www.example.com/a))" },
            { "see [https://en.wiki.org/A_(b)]", "see [en.wiki.org](https://en.wiki.org/A_(b))" },
            { "end [https://example.com/x.]", "end [example.com](https://example.com/x)." },
            { "[HTTP://Example.com]", "[example.com](HTTP://Example.com)" },
            { "[https://example.com](https://example.com)", "[https://example.com](https://example.com)" },
            { "`[https://example.com]`", "`[https://example.com]`" },
            { "a `x` [https://a.org] `[https://b.org]`", "a `x` [a.org](https://a.org) `[https://b.org]`" },
            { "```\n[https://example.com]\n```", "```\n[https://example.com]\n```" },
            { "[ftp://example.com]", "[ftp://example.com]" },
            { "[https://]", "[https://]" },
            { "[https://exa mple.com]", "[https://exa mple.com]" },
            { "[https://:::]", "[https://:::]" },
            { "[https://a.org]\r\n[https://b.org]", "[a.org](https://a.org)\r\n[b.org](https://b.org)" },
            { "[[https://a.org]", "[[a.org](https://a.org)" },
        });
}

TEST(BracketedUrls, UntouchedTextIsTheSameString)
{
    QString const text = q("nothing [here] to do");
    EXPECT_TRUE(normalizeBracketedUrls(text).isSharedWith(text));
}

TEST(CitationBlocks, RemovesBlocksAndStrayTags)
{
    expectAll(&stripCitationBlocks,
        {
            { "Answer.\n<CITATIONS>\n- a\n- b\n</CITATIONS>", "Answer." },
            { "Answer.\n<Citations>\n- a\n</Citations>\nMore.", "Answer.\nMore." },
            { "One. <citations>x</citations> \nTwo.", "One.\nTwo." },
            { "One.<citations>x</citations>\n\nTwo.", "One.\n\nTwo." },
            { "One.<citations>x</citations> Two.", "One. Two." },
            { "<citations>a</citations>\nNext", "Next" },
            { "Para one.\n\nPara two.\n<citations>a</citations>", "Para one.\n\nPara two." },
            { "Kept `<citations>` here", "Kept `<citations>` here" },
            { "Kept ``a`<citations>`` here <citations>x</citations>", "Kept ``a`<citations>`` here" },
            { "Text\n<citations>\nunclosed\n\nstill inside", "Text" },
            { "Text\n<citations>\n```\ncode\n```\nmore", "Text\ncode" },
            { "a\n<ns:tag attr>\n</ns:tag>\nb  ", "a\nb  " },
            { "a\n<plain>\nb", "a\n<plain>\nb" },
            { "a\n  <x:y/>  \nb<citations>c</citations>", "a\nb" },
        });
}

TEST(CitationBlocks, WithoutTagsTheTextIsReturnedItself)
{
    QString const text = q("plain text  ");
    EXPECT_TRUE(stripCitationBlocks(text).isSharedWith(text));
}

TEST(Tables, NormalisesRowsAndMovesSurplusCells)
{
    expectAll(&normalizeMarkdownTables,
        {
            { "a|b\n-|-\n1|2|3", "| a | b |\n| - | - |\n| 1 | 2 |\n\n3" },
            { "Intro\n| a | b |\n|---|---|\n| 1 | 2 |\nAfter",
                "Intro\n\n| a | b |\n| --- | --- |\n| 1 | 2 |\n\nAfter" },
            { "| a | b | c |\n|---|\n| 1 |", "| a | b | c |\n| --- | --- | --- |\n| 1 |  |  |" },
            { "| a |\n|---|---|---|\n| 1 | 2 | | 3 |", "| a |\n| --- |\n| 1 |\n\n2 | 3" },
            { "# a | b\n|---|---|", "# a | b\n|---|---|" },
            { "- a | b\n|---|---|", "- a | b\n|---|---|" },
            { "a | b", "a | b" },
            { "|\n|-|", "|  |\n| - |" },
            { "| `a|b` | c\\|d |\n|---|---|", "| `a|b` | c\\|d |\n| --- | --- |" },
            { "```\na|b\n-|-\n```", "```\na|b\n-|-\n```" },
            { "| a | b |\n|:--|--:|\n", "| a | b |\n| :-- | --: |\n" },
            { "a|b\n-|x", "a|b\n-|x" },
        });
}

TEST(Tables, ATableHeaderOnTheLastLineIsNoTable)
{
    QString const text = q("text\n| a | b |");
    EXPECT_TRUE(normalizeMarkdownTables(text).isSharedWith(text));
}

TEST(StreamingHeal, ClosesAnOddBacktickFence)
{
    expectAll(&healStreamingMarkdown,
        {
            { "```\na\n```\n```py\nb", "```\na\n```\n```py\nb\n```" },
            { "```\na\n```", "```\na\n```" },
            { "  ```\na", "  ```\na" },
            { "~~~\na", "~~~\na" },
        });
}

TEST(Chains, ChatChainTurnsAStreamingDiagramIntoAnOpenTag)
{
    QString const text = QStringLiteral("Look:\n```mermaid\ngraph TD");
    EXPECT_EQ(
        runMarkdownChain(MarkdownChain::Chat, text, Streaming::Yes), QStringLiteral("Look:\n\n<mermaid>\ngraph TD"));
    EXPECT_EQ(runMarkdownChain(MarkdownChain::Chat, text, Streaming::No), text);
    EXPECT_EQ(runMarkdownChain(MarkdownChain::Chat, QStringLiteral("```\ncode"), Streaming::Yes),
        QStringLiteral("```\ncode\n```"));
    EXPECT_EQ(runMarkdownChain(MarkdownChain::Plain, QStringLiteral("<citations>x</citations>  "), Streaming::No),
        QStringLiteral("_Empty note_"));
    EXPECT_EQ(runMarkdownChain(MarkdownChain::Document, QStringLiteral("[https://a.org]"), Streaming::No),
        QStringLiteral("[https://a.org]"));
}

TEST(Passes, LoneSurrogatesAndControlCharactersSurvive)
{
    QString text = QStringLiteral("a|b\n-|-\n");
    text += QChar(0xD800);
    text += QStringLiteral("|x\n<citations>");
    text += QChar(0xDC00);
    for (auto pass : { &normalizeBracketedUrls, &stripCitationBlocks, &normalizeMarkdownTables, &stripMarkdown })
        (void)pass(text);
    EXPECT_EQ(stripCitationBlocks(text), q("a|b\n-|-\n") + QChar(0xD800) + q("|x"));
    EXPECT_EQ(normalizeMarkdownTables(text).left(20), q("| a | b |\n| - | - |\n"));
}

} // namespace
