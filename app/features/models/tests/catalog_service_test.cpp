#include "app/features/models/catalog_service.h"

#include "app/platform/async/wait.h"
#include "tests/support/test_server.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::models;
using async::waitForTask;
using test_support::Response;
using test_support::TestServer;

namespace {

char const* const openAiList = R"({"data":[{"id":"gpt-b"},{"id":"gpt-a","context_length":4000}]})";

class CatalogServiceTest : public ::testing::Test {
protected:
    void SetUp() override { server.start(); }

    QString base(char const* path = "") const
    {
        return QString::fromStdString(server.origin()) + QString::fromLatin1(path);
    }

    ModelCatalogResult fetch(QString key, QString baseUrl, std::optional<QString> provider = std::nullopt)
    {
        return waitForTask(service.fetchModels(std::move(key), std::move(baseUrl), std::move(provider)));
    }

    TestServer server;
    ModelCatalogService service { std::make_shared<QtCatalogHttpClient>() };
};

TEST_F(CatalogServiceTest, OpenAiDialectWithTrailingSlashesAndABearerKey)
{
    server.route("GET", "/v1/models", Response::json(200, openAiList));
    auto const result = fetch(" sk-secret ", base("/v1///"));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.models, QStringList({ "gpt-a", "gpt-b" }));
    EXPECT_EQ(result.contextWindows.value("gpt-a"), 4000);
    auto const requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/v1/models");
    EXPECT_EQ(requests[0].header("authorization"), "Bearer sk-secret");
    EXPECT_EQ(requests[0].header("accept"), "application/json");
    EXPECT_FALSE(requests[0].has_header("HTTP-Referer"));
    EXPECT_FALSE(requests[0].has_header("x-api-key"));
}

TEST_F(CatalogServiceTest, EmptyKeySendsNoCredentialHeaderInAnyDialect)
{
    server.route("GET", "/models", Response::json(200, openAiList));
    server.route("GET", "/v1/models", Response::json(200, openAiList));
    fetch("  ", base());
    fetch("", base(), QStringLiteral("anthropic"));
    auto const requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (auto const& request : requests) {
        EXPECT_FALSE(request.has_header("authorization"));
        EXPECT_FALSE(request.has_header("x-api-key"));
        EXPECT_FALSE(request.has_header("x-goog-api-key"));
    }
    EXPECT_EQ(requests[1].target, "/v1/models");
    EXPECT_EQ(requests[1].header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(requests[1].header("anthropic-dangerous-direct-browser-access"), "true");
}

TEST_F(CatalogServiceTest, AnthropicDialectSendsItsKeyHeader)
{
    server.route("GET", "/v1/models", Response::json(200, R"({"data":[{"id":"claude-x"}]})"));
    auto const result = fetch("ak", base(), QStringLiteral(" Anthropic "));
    EXPECT_EQ(result.models, QStringList({ "claude-x" }));
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(server.requests()[0].header("x-api-key"), "ak");
    EXPECT_FALSE(server.requests()[0].has_header("authorization"));
}

TEST_F(CatalogServiceTest, OpenRouterBaseUrlsAddTheAttributionHeaders)
{
    server.route("GET", "/openrouter.ai/api/v1/models", Response::json(200, openAiList));
    fetch("k", base("/openrouter.ai/api/v1"));
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(server.requests()[0].header("X-Title"), "Tessarin");
    EXPECT_FALSE(server.requests()[0].header("HTTP-Referer").empty());
}

TEST_F(CatalogServiceTest, NativeGeminiListsLoseTheirPrefixAndTheirDetails)
{
    server.route("GET", "/generativelanguage.googleapis.com/v1beta/models",
        Response::json(200,
            R"({"models":[{"name":"models/gemini-x","context_length":1000,"pricing":{"prompt":1,"completion":2}},
                {"name":"models/text-embedding-004"}]})"));
    auto const result = fetch("gk", base("/generativelanguage.googleapis.com/v1beta"));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.models, QStringList({ "gemini-x" }));
    EXPECT_EQ(result.contextWindows.value("gemini-x"), 1000);
    EXPECT_TRUE(result.options.empty());
    ASSERT_EQ(result.resolvedOptions().size(), 1u);
    EXPECT_FALSE(result.resolvedOptions()[0].pricing());
    EXPECT_EQ(server.requests()[0].header("x-goog-api-key"), "gk");
}

TEST_F(CatalogServiceTest, FailureTexts)
{
    struct Case {
        int status;
        char const* provider;
        char const* error;
    };
    Case const cases[] = {
        { 401, "openai", "Invalid API key (401)" },
        { 402, "openai", "Out of credits (402). Top up your subscription." },
        { 403, "openai", "Forbidden (403). Check key permissions." },
        { 404, "openai", "Endpoint not found (404). Check the base URL." },
        { 500, "openai", "Request failed with status 500" },
        { 204, "openai", "Model list failed: HTTP 204" },
        { 203, "anthropic", "Anthropic model list failed: HTTP 203" },
    };
    for (auto const& c : cases) {
        server.route("GET", "/models", Response::fixed(c.status, c.status == 204 ? "" : "{}"));
        server.route("GET", "/v1/models", Response::fixed(c.status, "{}"));
        auto const result = fetch("k", base(), QString::fromLatin1(c.provider));
        EXPECT_EQ(result.error.value_or("(none)"), QString::fromLatin1(c.error)) << c.status;
        EXPECT_TRUE(result.models.isEmpty());
    }
    EXPECT_EQ(fetch("k", "  //  ").error, "Base URL is required");
}

TEST_F(CatalogServiceTest, UnreachableEndpointsAndSlowOnes)
{
    TestServer closed;
    closed.start();
    auto const port = closed.port();
    closed.stop();
    auto const refused = fetch("k", QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(refused.error, "Connection failed. Check the base URL.");

    server.route("GET", "/models", Response::json(200, openAiList).delay_headers(std::chrono::milliseconds(2000)));
    ModelCatalogService impatient(std::make_shared<QtCatalogHttpClient>(std::chrono::milliseconds(200)));
    auto const slow = waitForTask(impatient.fetchModels("k", base(), std::nullopt));
    EXPECT_EQ(slow.error, "Timed out. Check the connection and base URL.");
}

TEST_F(CatalogServiceTest, RedirectsStayWithinTheirOrigin)
{
    TestServer other;
    other.route("GET", "/models", Response::json(200, openAiList));
    other.start();
    server.route("GET", "/old/models", Response::redirect(302, "/new/models"));
    server.route("GET", "/new/models", Response::json(200, openAiList));
    server.route("GET", "/away/models", Response::redirect(302, other.url("/models")));

    EXPECT_EQ(fetch("k", base("/old")).models, QStringList({ "gpt-a", "gpt-b" }));
    ASSERT_EQ(server.request_count(), 2u);
    EXPECT_EQ(server.requests()[1].header("authorization"), "Bearer k");

    auto const away = fetch("k", base("/away"));
    ASSERT_TRUE(away.error);
    EXPECT_TRUE(away.error->contains("not followed")) << away.error->toStdString();
    EXPECT_EQ(other.request_count(), 0u);
}

TEST_F(CatalogServiceTest, OversizedListsAreRefused)
{
    std::string huge = R"({"data":[)";
    while (huge.size() <= std::size_t(maxModelListBytes))
        huge += R"({"id":"model-with-a-rather-long-name-to-fill-the-list-quickly-0123456789"},)";
    huge += R"({"id":"last"}]})";
    server.route("GET", "/models", Response::json(200, huge));
    auto const result = fetch("k", base());
    EXPECT_EQ(result.error, "Could not parse model list: the model list is larger than 16 MiB");
}

TEST_F(CatalogServiceTest, ProbeReportsTheModelCount)
{
    server.route("GET", "/models", Response::json(200, openAiList));
    auto const probe = waitForTask(probeByokKey("k", base(), std::nullopt));
    EXPECT_EQ(probe.outcome, ByokProbeOutcome::verified);
    EXPECT_EQ(probe.message, QString::fromUtf8("Key accepted · 2 models available"));
    server.route("GET", "/models", Response::fixed(401, "{}"));
    auto const refused = waitForTask(probeByokKey("k", base(), std::nullopt));
    EXPECT_EQ(refused.outcome, ByokProbeOutcome::invalidKey);
    EXPECT_EQ(refused.message, "Invalid API key (401)");
}

} // namespace
