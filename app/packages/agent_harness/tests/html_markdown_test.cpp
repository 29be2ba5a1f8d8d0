#include "app/packages/agent_harness/web/html_markdown.h"
#include "app/packages/agent_harness/web/html_text.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    QUrl const base(QStringLiteral("https://example.test/a/b"));

    TEST(HtmlToMarkdown, ConversionTable)
    {
        struct {
            char const* html;
            char const* markdown;
        } const cases[] = {
            { "a < b", "a < b" },
            { "x <1 y", "x <1 y" },
            { "<p>Hello <b>world</b></p><p>Next</p>", "Hello **world**\n\nNext" },
            { "a<b> </b>b", "a b" },
            { "<code>a`b</code>", "``a`b``" },
            { "<em>it</em> and <i></i>x", "*it* and  x" }, // an empty element leaves one space
            { "<a href='/x'>X</a>", "[X](https://example.test/x)" },
            { "<a href='c?d=1'>rel</a>", "[rel](https://example.test/a/c?d=1)" },
            { "<a href='#top'>Top</a>", "Top" },
            { "<a href='mailto:a@b.c'>Mail</a>", "Mail" },
            { "<a href='https://example.test/y'>https://example.test/y</a>", "https://example.test/y" },
            { "<a href='/x'></a>", "" },
            { "<a href='/x'>one <b>two</a> three", "[one two](https://example.test/x) three" },
            { "<img src='data:image/png;base64,AAAA' alt='x'>", "" },
            { "<img src='/i.png' alt='A &amp; B'>", "![A & B](https://example.test/i.png)" },
            { "<pre><code class='language-js'>a &lt; b\n</code></pre>", "```js\na < b\n```" },
            { "<pre>line1\n  <b>x</b><br>y</pre>", "```\nline1\n  xy\n```" },
            { "</pre>after", "```\n\n```\n\nafter" },
            { "<ul><li>a<ul><li>b</li></ul></li></ul>", "- a\n  - b" },
            { "<ol><li>x</li><li>y</li></ol>", "1. x\n2. y" },
            { "<li>loose</li>", "loose" },
            { "<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr></table>",
                "| A | B |\n| --- | --- |\n| 1 | 2 |" },
            { "<table><tr><td>a|b</td></tr></table>", "| a\\|b |" },
            { "<td>outside</td>", "outside" },
            { "<script src='x.js'/>Text", "Text" },
            { "<script>var a = '<p>';</script><style>p{}</style><nav><a href='/'>Home</a></nav>Body<footer>f</footer>",
                "Body" },
            { "<my-card>Hi</my-card>", "Hi" },
            { "<?xml version='1.0'?><p>x</p>", "x" },
            { "<!-- a comment <p> -->kept<!DOCTYPE html>", "kept" },
            { "<!-- never closed <p>x</p>", "" },
            { "<unknown attr=1>t</unknown>", "<unknown attr=1>t</unknown>" },
            { "<p class=\"a>b\">q", "q" },
            { "<div attr='unterminated>text", "<div attr='unterminated>text" },
            { "<h2>Title</h2>para<hr>end", "## Title\n\npara\n\n---\n\nend" },
            { "<blockquote>one<br><br>two</blockquote>x", "> one\n>\n> two\n\nx" },
            { "<b>open", "open" },
            { "<b>bold <i>both</b> tail", "**bold both** tail" },
            { "&#65;&#x41;&#X41; &AMP; &bogus; &#1a; &nbsp;|", "AAA & &bogus; &#1a; |" },
            { "&#x1F600;", "\U0001F600" },
            { "&#99999999999;", "&#99999999999;" },
            { "a \t\n b  ", "a b" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(htmlToMarkdown(QString::fromUtf8(c.html), base), QString::fromUtf8(c.markdown)) << c.html;
    }

    TEST(HtmlText, TitleTagsAndSubtrees)
    {
        EXPECT_EQ(extractHtmlTitle("<head><TITLE lang=en> A &amp; B </title>"), "A & B");
        EXPECT_EQ(extractHtmlTitle("<title> </title>"), std::nullopt);
        EXPECT_EQ(extractHtmlTitle("<p>no title</p>"), std::nullopt);
        EXPECT_EQ(stripHtmlTags("Rock &amp; <b>Roll</b>\n"), "Rock & Roll");

        auto const tokens = scanHtml(u"<div class=' result  result--x'><div>in</div><br/></div><p>");
        auto const& first = std::get<HtmlTag>(tokens[0]);
        EXPECT_TRUE(first.hasClass(u"result"));
        EXPECT_FALSE(first.hasClass(u"result--"));
        EXPECT_EQ(first.classTokens(), QStringList({ "result", "result--x" }));
        EXPECT_EQ(skipHtmlSubtree(tokens, 0), 5);
        EXPECT_EQ(skipHtmlSubtree(tokens, 4), 4) << "self-closing";
        EXPECT_EQ(skipHtmlSubtree(tokens, 6), 6) << "never closed: the last index";
        auto const attrs = std::get<HtmlTag>(scanHtml(u"<a HREF=x href=\"y\" data-v='1 2' disabled>")[0]);
        EXPECT_EQ(attrs.attribute(u"href"), "y");
        EXPECT_EQ(attrs.attribute(u"data-v"), "1 2");
        EXPECT_TRUE(attrs.hasAttribute(u"disabled"));
        EXPECT_TRUE(isKnownHtmlTag("foreignobject"));
        EXPECT_TRUE(isKnownHtmlTag("x-y"));
        EXPECT_FALSE(isKnownHtmlTag("blink"));
        // Values as written, inner quotes of the other kind included; bare names are empty.
        auto const odd = std::get<HtmlTag>(scanHtml(u"<p a = \"x\" b='x\" c=\"y' e d=e/>")[0]);
        EXPECT_EQ(odd.attribute(u"a"), "x");
        EXPECT_EQ(odd.attribute(u"b"), "x\" c=\"y");
        EXPECT_FALSE(odd.hasAttribute(u"c"));
        EXPECT_TRUE(odd.hasAttribute(u"e"));
        EXPECT_EQ(odd.attribute(u"d"), "e/");
        EXPECT_TRUE(odd.selfClosing);
    }

} // namespace
} // namespace tessarin::agent_harness
