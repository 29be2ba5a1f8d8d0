#include "app/packages/agent_harness/web/search.h"
#include "app/packages/agent_harness/web/web_fetch_tool.h"

#include "app/packages/agent_harness/tests/fixture_support.h"
#include "tests/support/test_server.h"

#include <QNetworkAccessManager>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    using test_support::Gate;
    using test_support::Response;
    using test_support::TestServer;
    using namespace std::chrono_literals;

    // The bytes as one gzip stream, as a server sends a compressed body.
    std::string gzipped(std::string const& bytes)
    {
        archive* a = archive_write_new();
        archive_write_set_format_raw(a);
        archive_write_add_filter_gzip(a);
        std::vector<char> buffer(bytes.size() + 65536);
        size_t used = 0;
        archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
        archive_entry* entry = archive_entry_new();
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_write_header(a, entry);
        archive_write_data(a, bytes.data(), bytes.size());
        archive_entry_free(entry);
        archive_write_close(a);
        archive_write_free(a);
        return std::string(buffer.data(), used);
    }

    class WebFetchTest : public ::testing::Test {
    protected:
        TestServer server;
        WebSearchConfig config;

        void SetUp() override
        {
            server.start();
            config.timeout = 2s;
        }

        QString url(std::string const& path) const { return QString::fromStdString(server.url(path)); }

        AgentToolPtr tool(LoopbackAccess loopback = LoopbackAccess::allowed) const
        {
            return webFetchTool(
                config, WebFetchOptions { QUrl(QString::fromStdString(server.origin())), AddressPolicy { loopback } });
        }

        QString fetch(
            QString const& target, CancelTokenPtr token = {}, LoopbackAccess loopback = LoopbackAccess::allowed)
        {
            auto outcome = QCoro::waitFor(
                tool(loopback)->execute(Json { { "url", target.toStdString() } }, std::move(token), std::nullopt));
            return outcome ? outcome->joinedText() : QStringLiteral("error: ") + outcome.error().text();
        }
    };

    TEST_F(WebFetchTest, ContentTypesAndCharsets)
    {
        server.route(
            "GET", "/page", Response::fixed(200, "<title>T</title><h1>Head</h1><p>Body &amp; more</p>", "text/html"));
        server.route("GET", "/none", [](auto const&) {
            Response r = Response::fixed(200, "<p>no type</p>", "");
            r.content_type.clear();
            return r;
        });
        server.route("GET", "/latin", Response::fixed(200, "caf\xe9", "text/plain; charset=ISO-8859-1"));
        server.route("GET", "/cp", Response::fixed(200, "caf\xe9", "text/plain; charset=windows-1252"));
        server.route("GET", "/json", Response::fixed(200, "  {\"a\":1}\n", "application/json"));
        server.route("GET", "/pdf", Response::fixed(200, "%PDF", "application/pdf"));
        server.route("GET", "/empty", Response::fixed(200, "<script>x</script>", "text/html"));
        server.route("GET", "/titled", Response::fixed(200, "<title>Only</title>", "text/html"));
        server.route("GET", "/same", Response::fixed(200, "<title>Same</title><h1>Same</h1>x", "text/html"));

        EXPECT_EQ(fetch("  " + url("/page") + " "), "# T\n\n# Head\n\nBody & more");
        EXPECT_EQ(fetch(url("/none")), "no type");
        EXPECT_EQ(fetch(url("/latin")), "caf\u00e9");
        EXPECT_EQ(fetch(url("/cp")), "caf\uFFFD");
        EXPECT_EQ(fetch(url("/json")), "{\"a\":1}");
        EXPECT_EQ(fetch(url("/pdf")),
            "error: Unsupported content type \"application/pdf\" at " + url("/pdf")
                + " (only HTML and plain-text content are supported)");
        EXPECT_EQ(fetch(url("/empty")), "[No readable content at " + url("/empty") + "]");
        EXPECT_EQ(fetch(url("/titled")), "# Only\n\n") << "the title alone is content";
        EXPECT_EQ(fetch(url("/same")), "# Same\n\nx");

        for (char const* bad : { "ftp://example.test/x", "example.test/x", "https://", "" })
            EXPECT_EQ(fetch(bad), QStringLiteral("error: Invalid URL: ") + bad + " (expected an absolute http(s) URL)");
    }

    TEST_F(WebFetchTest, ByteAndCharacterCaps)
    {
        config.maxBytes = 1000;
        config.maxChars = 1000;
        server.route("GET", "/exact", Response::fixed(200, std::string(1000, 'a'), "text/plain"));
        server.route("GET", "/over", Response::fixed(200, std::string(1001, 'a'), "text/plain"));
        Response chunked = Response::fixed(200, "", "text/plain");
        chunked.pieces = { std::string(600, 'b'), std::string(600, 'b'), std::string(100000, 'b') };
        chunked.framing = test_support::Framing::Chunked;
        server.route("GET", "/chunks", chunked);
        EXPECT_EQ(fetch(url("/exact")), QString(1000, u'a'));
        EXPECT_EQ(fetch(url("/over")), QString(1000, u'a') + "\n\n[page exceeded the 1000-byte read cap]");
        EXPECT_EQ(fetch(url("/chunks")), QString(1000, u'b') + "\n\n[page exceeded the 1000-byte read cap]");

        // A compressed body is capped by what it inflates to, not by what travels.
        server.route("GET", "/small.gz",
            Response::fixed(200, gzipped("<p>packed</p>"), "text/html").header("Content-Encoding", "gzip"));
        server.route("GET", "/bomb.gz",
            Response::fixed(200, gzipped(std::string(3 * 1024 * 1024, 'z')), "text/plain")
                .header("Content-Encoding", "gzip"));
        EXPECT_EQ(fetch(url("/small.gz")), "packed");
        EXPECT_EQ(fetch(url("/bomb.gz")), QString(1000, u'z') + "\n\n[page exceeded the 1000-byte read cap]");

        config.maxChars = 10;
        server.route("GET", "/long", Response::fixed(200, std::string(11, 'c'), "text/plain"));
        EXPECT_EQ(fetch(url("/long")), "cccccccccc\n\n[content truncated at 10 characters]");
        EXPECT_EQ(fetch(url("/over")),
            "aaaaaaaaaa\n\n[page exceeded the 1000-byte read cap. content truncated at 10 "
            "characters]");
    }

    TEST_F(WebFetchTest, StatusesRedirectsAndFailures)
    {
        server.route("GET", "/missing", Response::fixed(404, "<p>gone</p>", "text/html"));
        EXPECT_EQ(fetch(url("/missing")), "error: Failed to fetch " + url("/missing") + ": HTTP 404");

        server.route("GET", "/target", Response::fixed(200, "arrived", "text/plain"));
        for (int i = 1; i <= 6; ++i)
            server.route("GET", "/r" + std::to_string(i),
                Response::redirect(302, i == 1 ? "/target" : "/r" + std::to_string(i - 1)));
        EXPECT_EQ(fetch(url("/r5")), "arrived");
        EXPECT_TRUE(fetch(url("/r6")).startsWith("error: Failed to fetch " + url("/r6") + ": ")) << "six redirects";

        Gate gate;
        server.route("GET", "/stall", Response::fixed(200, "never", "text/plain").stall(gate));
        config.timeout = 300ms;
        EXPECT_EQ(fetch(url("/stall")), "error: Timed out fetching " + url("/stall"));
        gate.open();

        server.route("GET", "/reset", Response::fixed(200, std::string(5000, 'x'), "text/plain").close_after(10));
        EXPECT_TRUE(fetch(url("/reset")).startsWith("error: Failed to fetch " + url("/reset") + ": "));

        // Nothing listens there any more.
        int const port = server.port();
        server.stop();
        EXPECT_TRUE(fetch(QStringLiteral("http://127.0.0.1:%1/x").arg(port)).startsWith("error: Failed to fetch "));
    }

    TEST_F(WebFetchTest, LocalAndPrivateAddressesAreRefused)
    {
        server.route("GET", "/ok", Response::fixed(200, "fine", "text/plain"));
        QString const refused = QStringLiteral("error: Refused to fetch URL: it points to a local or private network "
                                               "address");
        EXPECT_EQ(fetch(url("/ok"), {}, LoopbackAccess::refused), refused);
        for (char const* target : { "http://10.0.0.1/", "http://169.254.169.254/latest/meta-data", "http://[::1]/",
                 "http://[::ffff:127.0.0.1]/", "http://[fd00::1]/", "http://0.0.0.0/", "http://224.0.0.1/",
                 "http://localhost:1/" })
            EXPECT_EQ(fetch(target, {}, LoopbackAccess::refused), refused) << target;
        // A redirect from an allowed host to a refused one is refused at the hop.
        server.route("GET", "/to-private", Response::redirect(302, "http://192.168.1.1/admin"));
        EXPECT_EQ(fetch(url("/to-private")), refused);
        server.route("GET", "/to-file", Response::redirect(302, "file:///etc/passwd"));
        EXPECT_TRUE(fetch(url("/to-file")).startsWith("error: ")) << fetch(url("/to-file")).toStdString();

        EXPECT_FALSE(isRefusedAddress(QHostAddress("93.184.216.34"), {}));
        EXPECT_FALSE(isRefusedAddress(QHostAddress("2606:4700::1"), {}));
        EXPECT_TRUE(isRefusedAddress(QHostAddress("100.64.0.1"), {}));
        EXPECT_TRUE(isRefusedAddress(QHostAddress("fe80::1"), {}));
        EXPECT_TRUE(isRefusedAddress(QHostAddress("ff02::1"), {}));
        EXPECT_TRUE(isRefusedAddress(QHostAddress("::"), {}));
        EXPECT_TRUE(isRefusedAddress(QHostAddress("::ffff:10.1.2.3"), {}));
        EXPECT_FALSE(isRefusedAddress(QHostAddress("127.0.0.1"), { LoopbackAccess::allowed }));
        EXPECT_TRUE(isRefusedAddress(QHostAddress("10.0.0.1"), { LoopbackAccess::allowed }));
    }

    TEST_F(WebFetchTest, CancellationDuringASlowBody)
    {
        Gate gate;
        Response slow = Response::fixed(200, "", "text/plain");
        slow.pieces = { "first", "second" };
        slow.framing = test_support::Framing::Chunked;
        server.route("GET", "/slow", slow.stall(gate, 1));
        CancelTokenSource source;
        auto running = tool()->execute(Json { { "url", url("/slow").toStdString() } }, source.token(), std::nullopt);
        ASSERT_TRUE(testing::waitUntil([&] { return gate.reached_count() >= 1; }));
        source.cancel(QStringLiteral("user stopped"));
        auto outcome = QCoro::waitFor(running);
        gate.open();
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().text(), "CancelledException: user stopped");
    }

    TEST_F(WebFetchTest, PackageRegistryPagesComeFromItsApi)
    {
        std::string deps;
        for (int i = 1; i <= 23; ++i)
            deps += (i > 1 ? "," : "") + std::string("\"d") + std::to_string(i) + "\":\"^1.0.0\"";
        server.route("GET", "/api/packages/http",
            Response::json(200,
                "{\"name\":\"http\",\"publisherId\":\"tools.example\",\"latest\":{\"version\":\"1.2.0\",\"pubspec\":{"
                "\"description\":\" A client. "
                "\",\"homepage\":\"https://h.example\",\"environment\":{\"sdk\":\">=3.0.0\","
                "\"flutter\":null},\"dependencies\":{"
                    + deps
                    + ",\"x\":{\"path\":\"../x\"}}}},\"versions\":[{\"version\":\"0.9.0\"},1,{\"version\":\"1.0.0\","
                      "\"published\":\"2024-01-02T00:00:00Z\"},{\"version\":\"1.1.0\"},{\"version\":\"1.2.0\","
                      "\"published\":\"2024-05-06\"},\"x\"]}"));
        server.route("GET", "/api/packages/http/metrics",
            Response::json(200,
                "{\"score\":{\"likeCount\":1234567,\"grantedPoints\":140,\"maxPoints\":160,\"popularityScore\":0.985,"
                "\"downloadCount30Days\":999}}"));
        QString const page = fetch(url("/packages/http/changelog"));
        QString const host = QStringLiteral("127.0.0.1");
        EXPECT_EQ(page,
            "# http\n\nA client.\n\n**Latest:** 1.2.0 \u00b7 **Publisher:** tools.example\n**Likes:** 1,234,567 \u00b7 "
            "**Pub Points:** 140/160 \u00b7 **Popularity:** 99% \u00b7 **Downloads (30d):** 999\n\n**Homepage:** "
            "https://h.example\n**SDK:** sdk: >=3.0.0\n\n## Dependencies (24)\n\n- d1: ^1.0.0\n- d2: ^1.0.0\n- d3: "
            "^1.0.0\n- d4: ^1.0.0\n- d5: ^1.0.0\n- d6: ^1.0.0\n- d7: ^1.0.0\n- d8: ^1.0.0\n- d9: ^1.0.0\n- d10: "
            "^1.0.0\n- d11: ^1.0.0\n- d12: ^1.0.0\n- d13: ^1.0.0\n- d14: ^1.0.0\n- d15: ^1.0.0\n- d16: ^1.0.0\n- d17: "
            "^1.0.0\n- d18: ^1.0.0\n- d19: ^1.0.0\n- d20: ^1.0.0\n\n[\u20264 dependencies elided\u2026]\n\n## Recent "
            "versions\n\n- 1.2.0 (2024-05-06)\n- 1.1.0\n- 1.0.0 (2024-01-02)\n\n[Fetched "
                + url("/packages/http/changelog") + " via " + host + "]");

        // The API does not know the package: the page is fetched as any other.
        server.route("GET", "/packages/other", Response::fixed(200, "<p>scraped</p>", "text/html"));
        EXPECT_EQ(fetch(url("/packages/other")), "scraped");
        EXPECT_EQ(formatCount(999), "999");
        EXPECT_EQ(formatCount(1000), "1,000");
    }

    TEST(DuckDuckGoResults, ParsesResultBlocks)
    {
        QString const page = QStringLiteral(
            "<div class='results'><div class=\"result results_links\">"
            "<h2><a class=\"result__a\" href=\"/l/?uddg=https%3A%2F%2Fexample.test%2Fa%3Fb%3D1&amp;rut=x\">Rock &amp; "
            "<b>Roll</b></a></h2><a class='result__snippet' href='x'>The <b>snippet</b></a></div>"
            "<div class='result'><a class='result__a' href='//example.test/x'>Second</a></div>"
            "<div class='result'><a class='result__a' href='https://example.test/a?b=1'>Duplicate</a></div>"
            "<div class='result'><a class='result__a' href='/relative'>Relative</a></div>"
            "<div class='result--more'><a class='result__a' href='https://example.test/no'>Not a block</a></div>"
            "<div class='result'><div class='result__snippet'>Only a snippet</div></div>"
            "<div class='result'><a class='result__a' href='https://example.test/page'>Third</a></div></div>");
        auto const sources = parseDuckDuckGoResults(page, 10);
        ASSERT_EQ(sources.size(), 3u);
        EXPECT_EQ(sources[0].title, "Rock & Roll");
        EXPECT_EQ(sources[0].url, "https://example.test/a?b=1");
        EXPECT_EQ(sources[0].snippet, "The snippet");
        EXPECT_EQ(sources[1].url, "https://example.test/x");
        EXPECT_EQ(sources[1].snippet, std::nullopt);
        EXPECT_EQ(sources[2].url, "https://example.test/page");
        EXPECT_EQ(parseDuckDuckGoResults(page, 2).size(), 2u);
        EXPECT_EQ(unwrapDuckDuckGoUrl(""), std::nullopt);
        EXPECT_EQ(unwrapDuckDuckGoUrl("mailto:a@b"), std::nullopt);
        EXPECT_EQ(unwrapDuckDuckGoUrl("/l/?kh=1&uddg=javascript%3Ax"), "javascript:x");
        EXPECT_TRUE(isDuckDuckGoAnomalyPage("<script src='/anomaly.js'>"));
    }

    TEST(DuckDuckGoSearch, PostsTheQueryAndReadsFailures)
    {
        TestServer server;
        server.route("POST", "/html/",
            Response::fixed(200, "<div class='result'><a class='result__a' href='https://example.test/1'>One</a></div>",
                "text/html; charset=utf-8"));
        server.start();
        QNetworkAccessManager network;
        DuckDuckGoSearchProvider const provider(QUrl(QString::fromStdString(server.origin())));
        WebSearchRequest request { QStringLiteral("a+b & c"), 5, &network, 2s };
        auto found = QCoro::waitFor(provider.search(request));
        ASSERT_TRUE(found);
        ASSERT_EQ(found->sources.size(), 1u);
        EXPECT_EQ(found->sources[0].title, "One");
        auto const sent = server.requests().at(0);
        EXPECT_EQ(sent.body, "q=a%2Bb%20%26%20c&kl=us-en&b=");
        EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(sent.header("Referer"), server.origin() + "/");

        server.route("POST", "/html/", Response::fixed(403, "no"));
        auto forbidden = QCoro::waitFor(provider.search(request));
        ASSERT_FALSE(forbidden);
        EXPECT_EQ(forbidden.error().message, "DuckDuckGo HTML error (403)");
        EXPECT_EQ(forbidden.error().provider, "duckduckgo");

        server.route("POST", "/html/",
            Response::fixed(200,
                "<div class='anomaly-modal'></div><div class='result'><a class='result__a' "
                "href='https://e.test'>R</a></div>",
                "text/html"));
        auto challenged = QCoro::waitFor(provider.search(request));
        ASSERT_FALSE(challenged);
        EXPECT_TRUE(challenged.error().message.startsWith("DuckDuckGo blocked the request"));

        server.route("POST", "/html/", Response::fixed(200, "late").delay_headers(1s));
        request.timeout = 200ms;
        auto late = QCoro::waitFor(provider.search(request));
        ASSERT_FALSE(late);
        EXPECT_EQ(late.error().message, "DuckDuckGo request timed out");
    }

} // namespace
} // namespace tessarin::agent_harness
