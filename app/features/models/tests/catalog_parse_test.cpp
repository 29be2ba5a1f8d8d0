#include "app/features/models/catalog_service.h"

#include <gtest/gtest.h>

using namespace tessarin::models;
using tessarin::values::Json;

namespace {

ModelOption optionOf(char const* json) { return ModelOption::fromEntry(Json::parse(json)); }

QStringList idsOf(std::vector<ModelOption> const& options)
{
    QStringList out;
    for (auto const& option : options)
        out << option.id;
    return out;
}

TEST(CatalogParse, FreeModelsComeFirstAndNonChatModelsAreDropped)
{
    auto const result = ModelCatalogService::parseBody(R"({"data":[
        {"id":"zeta-paid","pricing":{"prompt":"0.000001","completion":"0.000002"}},
        {"id":"text-embedding-3-small"},
        {"id":"b-model:free"},
        {"id":"a-zero","pricing":{"prompt":0,"completion":"0"},"context_length":8192},
        {"id":""},
        "not an object"
    ]})");
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.models, QStringList({ "a-zero", "b-model:free", "zeta-paid" }));
    EXPECT_EQ(idsOf(result.options), result.models);
    EXPECT_TRUE(result.options[0].isFree);
    EXPECT_TRUE(result.options[1].isFree);
    EXPECT_FALSE(result.options[2].isFree);
    EXPECT_EQ(result.contextWindows.value("a-zero"), 8192);
}

TEST(CatalogParse, BodiesWithoutAModelArray)
{
    EXPECT_EQ(ModelCatalogService::parseBody("").models, QStringList());
    EXPECT_FALSE(ModelCatalogService::parseBody("").error);
    auto const noList = ModelCatalogService::parseBody(R"({"object":"list"})");
    EXPECT_TRUE(noList.models.isEmpty());
    EXPECT_FALSE(noList.error);
    // "data" null falls back to "models".
    auto const models = ModelCatalogService::parseBody(R"({"data":null,"models":[{"name":"m1"}]})");
    EXPECT_EQ(models.models, QStringList({ "m1" }));
    auto const broken = ModelCatalogService::parseBody("{not json");
    ASSERT_TRUE(broken.error);
    EXPECT_TRUE(broken.error->startsWith("Could not parse model list: ")) << broken.error->toStdString();
    EXPECT_TRUE(broken.models.isEmpty());
    // Nesting far beyond any model list is refused before it is decoded.
    auto const deep = ModelCatalogService::parseBody(QByteArray(200, '[') + QByteArray(200, ']'));
    ASSERT_TRUE(deep.error);
}

TEST(CatalogParse, PriceLabels)
{
    struct Case {
        char const* json;
        char const* label; // nullptr: none
    };
    Case const cases[] = {
        { R"({"id":"m","pricing":{"prompt":"0.15","completion":"0.6"}})", "$0.15 / $0.6 per M" },
        { R"({"id":"m","cost":{"output":2}})", "n/a / $2 per M" },
        { R"({"id":"m","cost":{"text":{"input":{"price":3},"output":{"price":15.5}}}})", "$3 / $15.5 per M" },
        { R"({"id":"m","pricing":{"prompt":"0.00001","completion":"abc"}})", "$0 / n/a per M" },
        { R"({"id":"m:free","pricing":{"prompt":"1","completion":"1"}})", "Free" },
        { R"({"id":"m","pricing":"cheap"})", nullptr },
        { R"({"id":"m"})", nullptr },
    };
    for (auto const& c : cases) {
        auto const label = optionOf(c.json).priceLabel();
        if (c.label)
            EXPECT_EQ(label.value_or("(none)"), QString::fromUtf8(c.label)) << c.json;
        else
            EXPECT_FALSE(label) << c.json;
    }
    EXPECT_EQ(trimPrice(0.15), "0.15");
    EXPECT_EQ(trimPrice(3), "3");
    EXPECT_EQ(trimPrice(0.00001), "0");
    EXPECT_EQ(trimPrice(0), "0");
}

TEST(CatalogParse, DetailsOfOneModel)
{
    auto const priced = optionOf(R"({"id":"m","pricing":{"prompt":"1","completion":"2",
        "input_cache_read":{"price":"0.1"},"cache_write":"0.5"},"context_window":"128000","max_tokens":"  4096 "})");
    ASSERT_TRUE(priced.pricing());
    EXPECT_EQ(*priced.pricing(), (ModelPricing { 1, 2, 0.1, 0.5 }));
    EXPECT_EQ(priced.contextWindow, 128000);
    EXPECT_EQ(priced.maxOutputTokens, 4096);

    auto const limits = optionOf(R"({"alias":"a","limit":{"context":200000.4,"output":0}})");
    EXPECT_EQ(limits.id, "a");
    EXPECT_EQ(limits.contextWindow, 200000);
    EXPECT_FALSE(limits.maxOutputTokens);
    EXPECT_FALSE(limits.pricing());

    EXPECT_EQ(optionOf(R"({"id":"m","top_provider":{"max_completion_tokens":8192}})").maxOutputTokens, 8192);
    EXPECT_EQ(optionOf(R"({"id":7,"name":"n"})").id, "");
}

TEST(CatalogParse, ReasoningSupport)
{
    struct Case {
        char const* json;
        std::optional<ModelReasoningSupport> reasoning;
    };
    Case const cases[] = {
        { R"({"reasoning":{"supported_efforts":["Low"," HIGH ","low",""],"mandatory":true}})",
            ModelReasoningSupport { true, { "low", "high" }, false, std::nullopt, std::nullopt, true } },
        { R"({"reasoning":{}})", ModelReasoningSupport { true, {}, true, std::nullopt, std::nullopt, false } },
        { R"({"capabilities":{"reasoning":{"supported":true,"effort":["minimal"],"toggle":true,
              "budget":{"min":1024.4,"max":"32000"}}}})",
            ModelReasoningSupport { true, { "minimal" }, true, 1024, std::nullopt, false } },
        { R"({"supported_parameters":["include_reasoning","tools"]})",
            ModelReasoningSupport { true, {}, true, std::nullopt, std::nullopt, false } },
        { R"({"supported_parameters":["reasoning_effort","reasoning"]})",
            ModelReasoningSupport { true, { "low", "medium", "high" }, false, std::nullopt, std::nullopt, false } },
        { R"({"supported_parameters":["tools"]})", std::nullopt },
        { R"({})", std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(optionOf(c.json).reasoning, c.reasoning) << c.json;
}

TEST(CatalogParse, InputModalities)
{
    struct Case {
        char const* json;
        std::optional<QStringList> modalities;
    };
    Case const cases[] = {
        { R"({"architecture":{"input_modalities":["TEXT","image/png","image/jpeg"]}})",
            QStringList { "text", "image" } },
        { R"({"input_modalities":["text","image"],"capabilities":{"image_input":{"supported":false}}})",
            QStringList { "text", "image" } },
        { R"({"capabilities":{"image_input":{"supported":false},"input":["text","image"]}})", QStringList { "text" } },
        { R"({"capabilities":{"image_input":{"supported":true}}})", QStringList { "text", "image" } },
        { R"({"capabilities":{"input":["audio"]}})", QStringList { "audio" } },
        { R"({"architecture":{"input_modalities":[]},"modalities":{"input":["text"]}})", QStringList { "text" } },
        { R"({"input_modalities":[1,""]})", std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(optionOf(c.json).inputModalities, c.modalities) << c.json;
}

TEST(CatalogParse, ChatFilterAndFallbacks)
{
    EXPECT_EQ(ModelCatalogService::filterChatModels({ "gpt-4o", "whisper-1", "o3", "gpt-4o-realtime", "Omni-Moderation",
                  "llama-guard-3", "gpt-image-1", "claude" }),
        QStringList({ "claude", "gpt-4o", "o3" }));
    EXPECT_EQ(ModelCatalogService::fallbackModelsFor(" OpenAI ").first(), "gpt-6-luna");
    EXPECT_EQ(ModelCatalogService::fallbackModelsFor(" OpenAI ").size(), 30);
    EXPECT_EQ(ModelCatalogService::fallbackModelsFor("custom"), QStringList({ "gpt-4o-mini" }));
    EXPECT_EQ(ModelCatalogService::fallbackModelsFor("unknown"), QStringList({ "gpt-4o-mini" }));
    EXPECT_EQ(ModelCatalogService::fallbackModelsFor("ollama"),
        QStringList({ "llama3.2", "llama3.1", "qwen2.5", "gemma3", "mistral" }));
    auto const opencode = ModelCatalogService::fallbackOptionsFor("opencode");
    ASSERT_FALSE(opencode.empty());
    EXPECT_FALSE(opencode.front().isFree);
    EXPECT_TRUE(opencode.back().isFree); // hy4-flash-free
}

TEST(CatalogParse, StatusOfAResultAndOfAProbe)
{
    struct Case {
        std::optional<QString> error;
        int models;
        AuthStatus auth;
        ByokProbeOutcome probe;
    };
    Case const cases[] = {
        { std::nullopt, 3, AuthStatus::ok, ByokProbeOutcome::verified },
        { std::nullopt, 0, AuthStatus::ok, ByokProbeOutcome::verified },
        { "Out of credits (402). Top up your subscription.", 0, AuthStatus::outOfCredits,
            ByokProbeOutcome::outOfCredits },
        { "Invalid API key (401)", 0, AuthStatus::invalidKey, ByokProbeOutcome::invalidKey },
        { "Forbidden (403). Check key permissions.", 0, AuthStatus::transportError, ByokProbeOutcome::forbidden },
        { "Endpoint not found (404). Check the base URL.", 0, AuthStatus::notFound, ByokProbeOutcome::endpointMissing },
        { "Connection failed. Check the base URL.", 0, AuthStatus::transportError, ByokProbeOutcome::unreachable },
        { "Model list failed: HTTP 204", 0, AuthStatus::transportError, ByokProbeOutcome::unreachable },
        { "Insufficient balance", 0, AuthStatus::outOfCredits, ByokProbeOutcome::outOfCredits },
    };
    for (auto const& c : cases) {
        ModelCatalogResult result;
        result.error = c.error;
        for (int i = 0; i < c.models; ++i)
            result.models << QString::number(i);
        EXPECT_EQ(ModelCatalogService::authStatusFor(result), c.auth) << c.error.value_or("ok").toStdString();
        auto const probe = probeResultFor(result);
        EXPECT_EQ(probe.outcome, c.probe) << c.error.value_or("ok").toStdString();
        if (c.error) {
            EXPECT_EQ(probe.message, *c.error);
        }
    }
    ModelCatalogResult three;
    three.models = { "a", "b", "c" };
    EXPECT_EQ(probeResultFor(three).message, QString::fromUtf8("Key accepted · 3 models available"));
    EXPECT_EQ(probeResultFor({}).message, "Key accepted (provider did not expose a model list)");
}

} // namespace
