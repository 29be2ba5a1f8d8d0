#include "app/features/models/chosen_models.h"
#include "app/features/models/model_variants.h"

#include <gtest/gtest.h>

using namespace tessarin::models;
using tessarin::values::Json;

namespace {

QString const openAiUrl = QStringLiteral("https://api.example.com/v1");

QString describe(std::vector<ModelVariant> const& variants)
{
    QStringList parts;
    for (auto const& v : variants) {
        QString part = v.id;
        if (v.reasoningEffort)
            part += QStringLiteral(" effort=") + *v.reasoningEffort;
        if (v.thinking)
            part += *v.thinking ? QStringLiteral(" thinking=on") : QStringLiteral(" thinking=off");
        if (!v.extraBody.empty())
            part += QStringLiteral(" body=") + QString::fromStdString(v.extraBody.dump());
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

ModelReasoningSupport support(QStringList efforts = {}, bool toggle = false, bool mandatory = false)
{
    ModelReasoningSupport s;
    s.supported = true;
    s.efforts = std::move(efforts);
    s.toggle = toggle;
    s.mandatory = mandatory;
    return s;
}

TEST(ModelVariants, ForModelWithoutCatalogSupport)
{
    struct Case {
        char const* model;
        char const* provider;
        char const* baseUrl;
        char const* variants;
    };
    Case const cases[] = {
        { "claude-3-7-sonnet", "custom", "https://api.example.com/v1",
            "low effort=low; medium effort=medium; high effort=high; max effort=max" },
        { "claude-3-5-sonnet", "custom", "https://api.example.com/v1", "" },
        { "Claude-Sonnet-4-5", "anthropic", "https://api.anthropic.com",
            "low effort=low thinking=on; medium effort=medium thinking=on; high effort=high thinking=on; max "
            "effort=max thinking=on" },
        { "deepseek-chat", "deepseek", "https://api.deepseek.com/v1", "" },
        { "deepseek-reasoner", "deepseek", "https://api.deepseek.com/v1",
            R"(low effort=low body={"thinking":{"type":"enabled"}}; high effort=high body={"thinking":{"type":"enabled"}}; max effort=max body={"thinking":{"type":"enabled"}})" },
        { "glm-5.3-flash", "zai", "https://api.z.ai/api/paas/v4",
            R"(low effort=low body={"thinking":{"type":"enabled","clear_thinking":false}}; high effort=high body={"thinking":{"type":"enabled","clear_thinking":false}}; max effort=max body={"thinking":{"type":"enabled","clear_thinking":false}})" },
        { "kimi-k2.7-code", "moonshotai", "https://api.moonshot.ai/v1", "" },
        { "kimi-k3", "openrouter", "https://openrouter.ai/api/v1", "low effort=low; high effort=high; max effort=max" },
        { "minimax-m3", "custom", "https://api.example.com/v1",
            R"(none thinking=off; thinking thinking=on body={"thinking":{"type":"enabled"}})" },
        { "MiniMax-M3", "minimax", "https://api.minimax.io/anthropic", "none thinking=off; thinking thinking=on" },
        { "gpt-5.4-nano", "openai", "https://api.openai.com/v1",
            "low effort=low; medium effort=medium; high effort=high" },
        { "openai/o3", "openrouter", "", "low effort=low; medium effort=medium; high effort=high" },
        { "gpt-4.1", "openai", "https://api.openai.com/v1", "" },
        { "gemini-2.5-flash", "gemini", "https://generativelanguage.googleapis.com/v1beta/openai",
            "low effort=low; medium effort=medium; high effort=high" },
        { "llama3.2", "ollama", "http://localhost:11434/v1", "" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(describe(ModelVariants::forModel(c.baseUrl, c.model, c.provider, std::nullopt)),
            QString::fromLatin1(c.variants))
            << c.model;
}

TEST(ModelVariants, ForModelWithCatalogSupport)
{
    // The same Claude model through an Anthropic-format endpoint.
    EXPECT_EQ(describe(ModelVariants::forModel("https://gw.example.com/anthropic", "claude-sonnet-4-5", "custom",
                  support({ "none", "minimal", "high" }))),
        "none effort=none thinking=off; minimal effort=minimal thinking=off; high effort=high thinking=on");
    EXPECT_EQ(describe(ModelVariants::forModel(openAiUrl, "glm-5", "zai", support({ "none", "low" }))),
        R"(none body={"thinking":{"type":"disabled"}}; low effort=low body={"thinking":{"type":"enabled","clear_thinking":false}})");
    auto unsupported = support({ "low" });
    unsupported.supported = false;
    EXPECT_TRUE(ModelVariants::forModel(openAiUrl, "claude-opus-5", "anthropic", unsupported).empty());
    auto budgeted = support();
    budgeted.budgetMax = 32000;
    EXPECT_EQ(describe(ModelVariants::forModel(openAiUrl, "some-model", "custom", budgeted)),
        "high effort=high; max effort=max");
    EXPECT_TRUE(ModelVariants::forModel(openAiUrl, "gpt-5", "openai", support()).empty());
    EXPECT_EQ(describe(ModelVariants::forModel(openAiUrl, "x", "openrouter", support({}, true))),
        "none thinking=off; thinking thinking=on");
}

TEST(ModelVariants, LabelsAndWires)
{
    auto label = [](char const* id) {
        ModelVariant variant;
        variant.id = QString::fromLatin1(id);
        return variant.label();
    };
    EXPECT_EQ(label("xhigh"), "Extra high");
    EXPECT_EQ(label("none"), "Off");
    EXPECT_EQ(label("thinking"), "Thinking");
    EXPECT_EQ(label("low"), "Low");
    EXPECT_EQ(label(""), "");

    EXPECT_EQ(ModelVariants::wireFor(" OpenRouter ", ""), ModelVariantWire::openRouter);
    EXPECT_EQ(ModelVariants::wireFor("custom", "https://OPENROUTER.ai/api/v1"), ModelVariantWire::openRouter);
    EXPECT_EQ(ModelVariants::wireFor("minimax", openAiUrl), ModelVariantWire::anthropic);
    EXPECT_EQ(ModelVariants::wireFor("custom", "https://gw.example.com/anthropic/v1"), ModelVariantWire::anthropic);
    EXPECT_EQ(ModelVariants::wireFor("custom", "https://api.minimax.io/v1"), ModelVariantWire::anthropic);
    EXPECT_EQ(ModelVariants::wireFor("openai", openAiUrl), ModelVariantWire::openAi);
}

TEST(ModelVariants, SelectAndTitleVariants)
{
    auto const variants = ModelVariants::forModel(openAiUrl, "gpt-5", "openai", std::nullopt); // low, medium, high
    EXPECT_FALSE(ModelVariants::select(variants, QStringLiteral("Default")));
    EXPECT_FALSE(ModelVariants::select(variants, QString()));
    EXPECT_FALSE(ModelVariants::select(variants, std::nullopt));
    EXPECT_FALSE(ModelVariants::select(variants, QStringLiteral("max")));
    EXPECT_EQ(ModelVariants::select(variants, QStringLiteral(" HIGH "))->id, "high");

    auto const high = ModelVariants::select(variants, QStringLiteral("high"));
    auto const low = ModelVariants::select(variants, QStringLiteral("low"));
    EXPECT_EQ(ModelVariants::minimalForTitle(variants, high, std::nullopt)->id, "low");
    EXPECT_FALSE(ModelVariants::minimalForTitle(variants, low, std::nullopt));
    EXPECT_FALSE(ModelVariants::minimalForTitle(variants, std::nullopt, std::nullopt));
    EXPECT_EQ(ModelVariants::minimalForTitle(variants, std::nullopt, support({ "low", "medium", "high" }))->id, "low");
    EXPECT_FALSE(ModelVariants::minimalForTitle(variants, high, support({ "low", "high" }, false, true)));
    EXPECT_FALSE(ModelVariants::minimalForTitle({}, high, std::nullopt));

    EXPECT_EQ(preferredDisableEffort(support()), "none");
    EXPECT_EQ(preferredDisableEffort(support({ "high", "minimal", "low" })), "minimal");
    EXPECT_FALSE(preferredDisableEffort(support({ "high" })));
    EXPECT_FALSE(preferredDisableEffort(support({ "low" }, false, true)));
}

TEST(ChosenModels, ResolveSelectedModelIdAndVendorPrefixes)
{
    ByokKeyEntry openai;
    openai.id = "o";
    openai.provider = "openai";
    openai.baseUrl = "https://api.openai.com/v1";
    openai.model = "gpt-4.1";
    ByokKeyEntry router = openai;
    router.id = "r";
    router.provider = "openrouter";

    ChosenModelMap map { { "o", "openai/gpt-5" }, { "r", "openai/gpt-5" } };
    EXPECT_EQ(resolveSelectedModelId(openai, map), "gpt-5");
    EXPECT_EQ(resolveSelectedModelId(router, map), "openai/gpt-5");
    EXPECT_EQ(resolveSelectedModelId(openai, { { "o", "/gpt-5" } }), "/gpt-5");
    EXPECT_EQ(resolveSelectedModelId(openai, { { "o", "gpt-5/" } }), "gpt-5/");
    EXPECT_EQ(resolveSelectedModelId(openai, { { "o", "   " } }), "gpt-4.1");

    openai.model.clear();
    EXPECT_EQ(resolveSelectedModelId(openai, {}), "gpt-6-luna"); // the preset's default
    ByokKeyEntry custom;
    custom.provider = "custom";
    custom.baseUrl = "https://my.example/v1";
    EXPECT_EQ(resolveSelectedModelId(custom, {}), "gpt-4o-mini");
}

TEST(ChosenModels, StoredMapsAreReadLeniently)
{
    EXPECT_TRUE(ChatModel::readMap(QStringLiteral("[1]")).isEmpty());
    EXPECT_TRUE(ChatModel::readMap(QStringLiteral("nope")).isEmpty());
    EXPECT_EQ(ChatModel::readMap(QStringLiteral(R"({"a":" m ","b":"  ","c":3})")), (ChosenModelMap { { "a", "m" } }));

    EXPECT_TRUE(ChatModelVariants::readMap(QStringLiteral("[]")).isEmpty());
    EXPECT_TRUE(ChatModelVariants::readMap(QStringLiteral("{")).isEmpty());
    EXPECT_EQ(ChatModelVariants::readMap(QStringLiteral(R"({"a|m":" HIGH ","b|m":"Default"," ":"low","c|m":1})")),
        (ChosenVariantMap { { "a|m", "high" } }));

    EXPECT_EQ(ChatModelInputs::readMap(QStringLiteral(R"({"a|m":[" Image ","","TEXT","image",3],"b|m":[],"c|m":"x"})")),
        (ModelInputMap { { "a|m", { "image", "text" } } }));
    EXPECT_EQ(ChatModelInputs::keyFor(" e ", " m "), "e|m");
}

TEST(ChosenModels, ModelInputsAndCostSources)
{
    EXPECT_EQ(resolveModelInput("any", QStringList { "text" }), QStringList { "text" });
    EXPECT_EQ(resolveModelInput(" GPT-6-luna ", QStringList()), QStringList({ "text", "image" }));
    EXPECT_EQ(resolveModelInput("deepseek-flash", std::nullopt), QStringList({ "text", "image" }));
    EXPECT_EQ(resolveModelInput("llama3.2", std::nullopt), QStringList { "text" });
    EXPECT_EQ(resolveModelInput("gpt-4o-mini", std::nullopt), QStringList({ "text", "image" }));
    EXPECT_TRUE(modelInputSeesImages({ "text", "image" }));
    EXPECT_FALSE(modelInputSeesImages({ "text" }));

    EXPECT_EQ(TokenCostSources::fromWire(Json("estimated")), TokenCostSource::estimated);
    EXPECT_EQ(TokenCostSources::fromWire(Json("Estimated")), TokenCostSource::none);
    EXPECT_EQ(TokenCostSources::fromWire(Json(3)), TokenCostSource::none);
    EXPECT_EQ(TokenCostSources::fromWire(Json()), TokenCostSource::none);
}

} // namespace
