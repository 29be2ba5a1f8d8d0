#include "app/packages/markdown_kit/markdown_kit.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace tessarin::markdown;

namespace {

QString q(char const* text) { return QString::fromUtf8(text); }

TEST(LinkUrl, FindsTheFirstUsableUrl)
{
    struct Case {
        char const* text;
        char const* url; // nullptr: none
    } const cases[] = {
        { "https://first.org then [x](https://second.org/p)", "https://second.org/p" },
        { "see www.example.com/path.", "https://www.example.com/path" },
        { "report.pdf", nullptr },
        { "Example.COM", nullptr },
        { "example.com/a?b=1!?", "https://example.com/a?b=1" },
        { "https://x.org/q?a=1", "https://x.org/q?a=1" },
        { "   ", nullptr },
        { "peraturan.go.id", "https://peraturan.go.id" },
        { "plain words", nullptr },
    };
    for (auto const& c : cases) {
        auto const url = extractMarkdownLinkUrl(q(c.text));
        if (c.url)
            EXPECT_EQ(url, std::optional<QString>(q(c.url))) << c.text;
        else
            EXPECT_FALSE(url) << c.text;
    }
}

TEST(Citations, LabelsAndShortForms)
{
    EXPECT_EQ(citationDisplayLabel(q(" [Law 1](https://a.org/x) p. 4 ")), q("Law 1 p. 4"));
    EXPECT_EQ(citationDisplayLabel(q("[](https://a.org/x) p. 4")), q("[](https://a.org/x) p. 4"));
    EXPECT_EQ(citationDisplayLabel(q("plain")), q("plain"));

    EXPECT_EQ(shortenMarkdownCitation(q("[A](https://www.site.org/x)")), q("site.org"));
    EXPECT_EQ(shortenMarkdownCitation(q("https://www.peraturan.go.id/a")), q("peraturan.go.id"));
    EXPECT_EQ(shortenMarkdownCitation(q("Undang-Undang Nomor 11 Tahun 2020")), q("Undang-Undang Nomor"));
    EXPECT_EQ(shortenMarkdownCitation(QString(40, u'x')), QString(24, u'x') + QChar(0x2026));
    EXPECT_EQ(shortenMarkdownCitation(q("  ")), q("source"));
}

TEST(Citations, GroupedBySiteInOrderOfFirstAppearance)
{
    auto const groups = groupCitations(
        { q("https://a.org/1"), q("[B](https://b.org)"), q(" "), q("https://a.org/2 "), q("https://www.a.org/3") });
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].label, q("a.org"));
    EXPECT_EQ(
        groups[0].citations, QStringList({ q("https://a.org/1"), q("https://a.org/2"), q("https://www.a.org/3") }));
    EXPECT_EQ(groups[1].label, q("b.org"));
}

TEST(Links, ListedInDocumentOrder)
{
    auto const links = extractLinks(q(
        "- item [One](https://one.org \"T\")\n\nBare https://two.org "
        "here\n\n![img](https://img.org/a.png)\n\n```mermaid\nA[https://three.org]\nclick A https://three.org\n```\n"));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], (MarkdownLink { q("One"), q("https://one.org"), q("T") }));
    EXPECT_EQ(links[1].url, q("https://two.org"));
    EXPECT_EQ(links[1].text, q("https://two.org"));
    EXPECT_FALSE(links[1].title);

    MarkdownLink const a { q("t"), q("u"), q("x") };
    MarkdownLink const b { q("t"), q("u"), q("y") };
    EXPECT_NE(a, b);
    EXPECT_EQ(a.toString(), q("MarkdownLink(text: t, url: u, title: x)"));
}

struct RecordingLauncher : UrlLauncher {
    bool allowed = true;
    bool answer = true;
    bool throws = false;
    QList<QUrl> opened;
    bool canOpen(QUrl const&) override
    {
        if (throws)
            throw std::runtime_error("no opener");
        return allowed;
    }
    bool open(QUrl const& url) override
    {
        opened.push_back(url);
        return answer;
    }
};

TEST(OpenLink, AnswersAsThePlatformDoes)
{
    RecordingLauncher launcher;
    EXPECT_FALSE(QCoro::waitFor(openMarkdownLink(launcher, q("no link at all"))));
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_TRUE(QCoro::waitFor(openMarkdownLink(launcher, q("[a](https://a.org/x)"))));
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0], QUrl(q("https://a.org/x")));
    launcher.answer = false;
    EXPECT_FALSE(QCoro::waitFor(openMarkdownLink(launcher, q("https://a.org"))));
    launcher.allowed = false;
    EXPECT_TRUE(QCoro::waitFor(openMarkdownLink(launcher, q("https://a.org"))));
    launcher.throws = true;
    EXPECT_TRUE(QCoro::waitFor(openMarkdownLink(launcher, q("https://a.org"))));
    EXPECT_EQ(launcher.opened.size(), 2);

    DesktopUrlLauncher desktop;
    EXPECT_FALSE(desktop.canOpen(QUrl(q("file:///etc/passwd"))));
    EXPECT_TRUE(desktop.canOpen(QUrl(q("https://a.org"))));
}

} // namespace
