#include "app/features/agent/skills/skills.h"

#include "app/platform/async/wait.h"
#include "app/platform/errors/errors.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::agent::skills;
using async::waitForTask;
using prefs::PreferencesStore;

namespace {

std::shared_ptr<PreferencesStore> storeWith(
    std::vector<std::pair<char const*, QString>> texts, std::vector<std::pair<char const*, bool>> flags = {})
{
    auto store = PreferencesStore::inMemory();
    for (auto const& [key, value] : texts)
        waitForTask(store->setString(QString::fromLatin1(key), value));
    for (auto const& [key, value] : flags)
        waitForTask(store->setBool(QString::fromLatin1(key), value));
    return store;
}

std::vector<QString> ids(OrderedIdSet const& set) { return set.items(); }

std::vector<QString> ids(std::vector<Skill> const& skills)
{
    std::vector<QString> out;
    for (auto const& skill : skills)
        out.push_back(skill.id);
    return out;
}

std::vector<QString> const allSeven { "summarize", "explain-simply", "regulation-search", "cross-tab-qa", "docx", "pdf",
    "file-history" };

Skill custom(QString id, QStringList tools = {}, QString body = QStringLiteral("Custom body."))
{
    Skill skill;
    skill.id = id;
    skill.title = id;
    skill.description = QStringLiteral("A custom skill.");
    skill.body = std::move(body);
    skill.allowedTools = std::move(tools);
    return skill;
}

} // namespace

TEST(SkillsLoad, EnabledSetReadingRules)
{
    struct Case {
        char const* name;
        std::optional<QString> stored;
        std::vector<QString> expected;
    } const cases[] = {
        { "absent key gives every built-in", std::nullopt, allSeven },
        { "empty text gives none", QString(), {} },
        { "empty array stays empty", QStringLiteral("[]"), {} },
        { "unreadable text gives the defaults", QStringLiteral("[\"pdf\""), allSeven },
        { "an object gives the defaults", QStringLiteral("{\"a\":1}"), allSeven },
        { "order kept, non-strings skipped", QStringLiteral("[\"docx\",1,null,\"summarize\"]"),
            { "docx", "summarize" } },
        { "legacy id becomes pdf at the end", QStringLiteral("[\"tessarin-pdf\",\"docx\"]"), { "docx", "pdf" } },
        { "legacy id beside pdf keeps pdf's place", QStringLiteral("[\"pdf\",\"docx\",\"tessarin-pdf\"]"),
            { "pdf", "docx" } },
        { "unknown ids are kept", QStringLiteral("[\"mine\"]"), { "mine" } },
    };
    for (auto const& test : cases) {
        auto store = test.stored ? storeWith({ { kEnabledKey, *test.stored } }) : storeWith({});
        EXPECT_EQ(ids(SkillsService(store).load().enabledIds), test.expected) << test.name;
    }
}

TEST(SkillsLoad, FirstStartHasAllSevenOn)
{
    auto const state = SkillsService(PreferencesStore::inMemory()).load();
    EXPECT_EQ(SkillsService::statusFor(state), "7 of 7 on");
    EXPECT_EQ(ids(SkillsService::registryFor(state)), allSeven);
    for (auto const& skill : builtInSkills()) {
        EXPECT_TRUE(skill.isBuiltIn && skill.enabledByDefault && !skill.contextFork && skill.paths.isEmpty());
        EXPECT_TRUE(skill.body.startsWith("Skill: ")) << skill.id.toStdString();
    }
}

TEST(SkillsLoad, OverridesWithLegacyPdfId)
{
    auto const both
        = storeWith({ { kOverridesKey, QStringLiteral(R"({"tessarin-pdf":{"title":"Old"},"pdf":{"title":"New"}})") } },
            { { kRegulationResearchMigratedKey, true }, { kDocxResetKey, true } });
    auto state = SkillsService(both).load();
    ASSERT_EQ(state.overrides.size(), 1u);
    EXPECT_EQ(SkillsService::findById(state, "pdf")->title, "New");

    auto const onlyOld = storeWith({ { kOverridesKey, QStringLiteral(R"({"tessarin-pdf":{"title":"Old"},"x":3})") } });
    state = SkillsService(onlyOld).load();
    EXPECT_EQ(SkillsService::findById(state, "tessarin-pdf")->title, "Old");
    EXPECT_EQ(SkillsService::findById(state, "tessarin-pdf")->id, "pdf");

    auto const badValue = storeWith({ { kOverridesKey, QStringLiteral(R"({"summarize":{"title":7}})") } });
    EXPECT_TRUE(SkillsService(badValue).load().overrides.empty());
    auto const notJson = storeWith({ { kOverridesKey, QStringLiteral("{") } });
    EXPECT_TRUE(SkillsService(notJson).load().overrides.empty());
}

TEST(SkillsLoad, OverridesApplyToBuiltInsOnly)
{
    SkillsState state;
    state.overrides.set("summarize", { "Short", std::nullopt, "Be brief. $ARGUMENTS", QStringList { "web_search" } });
    state.overrides.set("not-a-skill", { "Ghost", {}, {}, {} });
    state.customSkills.push_back(custom("summarize"));
    auto const skills = SkillsService::registryFor(state);
    ASSERT_EQ(skills.size(), 8u);
    EXPECT_EQ(skills[0].title, "Short");
    EXPECT_EQ(skills[0].description, builtInSkills()[0].description);
    EXPECT_EQ(skills[0].body, "Be brief. $ARGUMENTS");
    EXPECT_EQ(skills[0].allowedTools, QStringList { "web_search" });
    EXPECT_TRUE(skills[0].isBuiltIn);
    // A custom skill with a built-in's id is listed after it; lookups find the built-in.
    EXPECT_FALSE(skills[7].isBuiltIn);
    EXPECT_TRUE(SkillsService::findById(state, "summarize")->isBuiltIn);
    EXPECT_FALSE(SkillsService::findById(state, "not-a-skill"));
}

TEST(SkillJson, StrictSkillReader)
{
    auto const full = Json::parse(
        R"({"id":"a","title":"A","description":"d","body":"b","allowedTools":["x"],"paths":null,"contextFork":true})");
    auto const skill = Skill::fromJson(full);
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->allowedTools, QStringList { "x" });
    EXPECT_TRUE(skill->paths.isEmpty());
    EXPECT_TRUE(skill->contextFork);
    EXPECT_TRUE(skill->enabledByDefault);
    EXPECT_FALSE(skill->isBuiltIn);
    EXPECT_EQ(Skill::fromJson(skill->toJson()), *skill);
    EXPECT_EQ(skill->toJson().dump(),
        R"({"id":"a","title":"A","description":"d","body":"b","allowedTools":["x"],"paths":[],"contextFork":true,"enabledByDefault":true})");

    for (char const* bad :
        { R"({"title":"A","description":"d","body":"b"})", R"({"id":1,"title":"A","description":"d","body":"b"})",
            R"({"id":"a","title":"A","description":"d","body":"b","allowedTools":"x"})",
            R"({"id":"a","title":"A","description":"d","body":"b","paths":[1]})",
            R"({"id":"a","title":"A","description":"d","body":"b","contextFork":"yes"})", "[]" })
        EXPECT_FALSE(Skill::fromJson(Json::parse(bad))) << bad;
}

TEST(SkillJson, OverrideFormsAndCopyWith)
{
    EXPECT_EQ(SkillOverride {}.toJson().dump(), "{}");
    SkillOverride const edit { "T", std::nullopt, "B", QStringList { "t" } };
    EXPECT_EQ(edit.toJson().dump(), R"({"title":"T","body":"B","allowedTools":["t"]})");
    EXPECT_EQ(SkillOverride::fromJson(edit.toJson()), edit);
    EXPECT_FALSE(SkillOverride::fromJson(Json::parse(R"({"body":false})")));
    auto const copied = edit.copyWith(std::nullopt, "D", std::nullopt);
    EXPECT_EQ(copied, (SkillOverride { std::nullopt, "D", std::nullopt, QStringList { "t" } }));
}

TEST(SkillsLoad, CustomSkillsAllOrNothing)
{
    auto const good = storeWith({ { kCustomKey,
        QStringLiteral(
            R"([{"id":"a","title":"A","description":"d","body":"b"},7,{"id":"b","title":"B","description":"d","body":"b"}])") } });
    EXPECT_EQ(ids(SkillsService(good).load().customSkills), (std::vector<QString> { "a", "b" }));

    auto const text = QStringLiteral(R"([{"id":"a","title":"A","description":"d","body":"b"},{"id":"b"}])");
    auto const bad = storeWith({ { kCustomKey, text } });
    EXPECT_TRUE(SkillsService(bad).load().customSkills.empty());
    EXPECT_EQ(bad->getString(kCustomKey), text);
}

TEST(SkillsMigrations, RegulationResearchRunsOnce)
{
    auto const text = QStringLiteral(R"({"regulation-search":{"body":"old"},"summarize":{"title":"S"}})");
    auto store = storeWith({ { kOverridesKey, text } });
    auto state = SkillsService(store).load();
    EXPECT_FALSE(state.overrides.contains("regulation-search"));
    EXPECT_TRUE(state.overrides.contains("summarize"));
    QCoreApplication::processEvents();
    EXPECT_EQ(store->getBool(kRegulationResearchMigratedKey), true);
    EXPECT_EQ(store->getString(kOverridesKey), R"({"summarize":{"title":"S"}})");

    // An edit made after the migration survives later starts.
    waitForTask(store->setString(kOverridesKey, text));
    state = SkillsService(store).load();
    EXPECT_TRUE(state.overrides.contains("regulation-search"));
}

TEST(SkillsMigrations, DocxBodyReset)
{
    auto store
        = storeWith({ { kOverridesKey, QStringLiteral(R"({"docx":{"title":"Word","body":"old docx body"}})") } });
    auto state = SkillsService(store).load();
    EXPECT_EQ(*state.overrides.find("docx"), (SkillOverride { "Word", {}, {}, {} }));
    QCoreApplication::processEvents();
    EXPECT_EQ(store->getBool(kDocxResetKey), true);

    auto bodyOnly = storeWith({ { kOverridesKey, QStringLiteral(R"({"docx":{"body":"old"}})") } });
    EXPECT_TRUE(SkillsService(bodyOnly).load().overrides.empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(bodyOnly->contains(kOverridesKey));

    auto current = storeWith({ { kOverridesKey, QStringLiteral(R"({"docx":{"body":"use docx_info"}})") } });
    EXPECT_EQ(SkillsService(current).load().overrides.find("docx")->body, "use docx_info");

    // Once the flag is set, an old body is left alone.
    auto done
        = storeWith({ { kOverridesKey, QStringLiteral(R"({"docx":{"body":"old"}})") } }, { { kDocxResetKey, true } });
    EXPECT_EQ(SkillsService(done).load().overrides.find("docx")->body, "old");
}

TEST(SkillsRender, ArgumentsAndMarker)
{
    SkillsState state;
    state.customSkills.push_back(custom("twice", {}, "A $ARGUMENTS and $ARGUMENTS."));
    struct Case {
        QString id;
        std::optional<QString> arguments;
        QString expected;
    } const cases[] = {
        { "summarize", "the contract", builtInSkills()[0].body },
        { "pdf", std::nullopt, builtInSkills()[5].body },
        { "pdf", QString(), builtInSkills()[5].body },
        { "twice", "x", "A x and x." },
        { "twice", std::nullopt, "A $ARGUMENTS and $ARGUMENTS." },
        { "unknown", "x", QString() },
    };
    for (auto const& test : cases)
        EXPECT_EQ(SkillsService::renderFor(state, test.id, test.arguments), test.expected) << test.id.toStdString();
    EXPECT_TRUE(SkillsService::renderFor(state, "pdf", std::nullopt).endsWith("$ARGUMENTS"));
    EXPECT_TRUE(SkillsService::renderFor(state, "tessarin-pdf", "p3").endsWith(" p3"));
}

TEST(SkillsOverlays, EnabledSkillsWithAvailableTools)
{
    SkillsState state;
    state.enabledIds = { "summarize", "cross-tab-qa", "docx", "mine", "offline" };
    state.customSkills = { custom("mine", { "nothing_here" }), custom("offline") };
    auto const overlays = SkillsService::overlaysFor(state, { "read_pdf" });
    ASSERT_EQ(overlays.size(), 3);
    EXPECT_EQ(overlays[0], builtInSkills()[0].body);
    EXPECT_EQ(overlays[1], builtInSkills()[3].body);
    EXPECT_EQ(overlays[2], "Custom body.");

    EXPECT_TRUE(SkillsService::skillToolsAvailable(custom("x"), {}));
    EXPECT_TRUE(SkillsService::skillToolsAvailable(custom("x", { "a", "b" }), { "b" }));
    EXPECT_FALSE(SkillsService::skillToolsAvailable(custom("x", { "a" }), { "b" }));

    auto const tools = SkillsService::allowedToolNamesFor(state);
    EXPECT_EQ(tools.items().front(), "read_pdf");
    EXPECT_EQ(tools.items().back(), "nothing_here");
    EXPECT_EQ(tools.size(), 16u);
    EXPECT_EQ(SkillsService::statusFor(state), "5 of 9 on");
}

namespace {

class SkillsNotifierTest : public ::testing::Test {
protected:
    SkillsNotifierTest()
        : m_container(std::vector<state::Override> { state::overrideWithValue(prefs::appPreferencesProvider, m_store) })
    {
    }

    SkillsNotifier& notifier() { return m_container.notifier(skillsProvider); }
    SkillsState current() { return m_container.read(skillsProvider); }

    QTemporaryDir m_dir;
    std::shared_ptr<PreferencesStore> m_store = PreferencesStore::open(m_dir.filePath("preferences.json"));
    state::ProviderContainer m_container;
};

} // namespace

TEST_F(SkillsNotifierTest, OperationsStoreAndPublish)
{
    waitForTask(notifier().disableAll());
    EXPECT_TRUE(current().enabledIds.empty());
    EXPECT_EQ(m_store->getString(kEnabledKey), "[]");
    waitForTask(notifier().setEnabled("pdf", true));
    waitForTask(notifier().setEnabled("mine", true));
    EXPECT_EQ(m_store->getString(kEnabledKey), R"(["pdf","mine"])");

    waitForTask(notifier().editBuiltIn("summarize", "Sum", "d", "b"));
    EXPECT_EQ(m_container.read(skillByIdProvider("summarize"))->title, "Sum");
    EXPECT_EQ(m_store->getString(kOverridesKey), R"({"summarize":{"title":"Sum","description":"d","body":"b"}})");
    waitForTask(notifier().resetBuiltIn("summarize"));
    EXPECT_FALSE(m_store->contains(kOverridesKey));

    // A removed custom skill's id stays enabled, so a new one with that id is on at once.
    waitForTask(notifier().upsertCustom(custom("mine", { "web_fetch" })));
    waitForTask(notifier().removeCustom("mine"));
    EXPECT_FALSE(m_store->contains(kCustomKey));
    waitForTask(notifier().upsertCustom(custom("mine", { "web_fetch" })));
    EXPECT_TRUE(current().isEnabled("mine"));
    EXPECT_TRUE(m_container.read(allowedSkillToolsProvider).contains("web_fetch"));
    EXPECT_EQ(m_container.read(effectiveSkillsProvider).size(), 8u);

    waitForTask(notifier().resetEditsAndCustoms());
    EXPECT_TRUE(current().customSkills.empty());
    EXPECT_TRUE(current().isEnabled("mine"));

    // What was stored is what the next start reads.
    auto const reloaded = SkillsService(PreferencesStore::open(m_dir.filePath("preferences.json"))).load();
    EXPECT_EQ(reloaded.enabledIds, current().enabledIds);
}

TEST_F(SkillsNotifierTest, FailedWriteKeepsTheState)
{
    auto const before = current();
    // A folder in the file's place makes the store's write fail.
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("preferences.json/occupied")));
    EXPECT_THROW(waitForTask(notifier().setEnabled("summarize", false)), errors::AppException);
    EXPECT_THROW(waitForTask(notifier().upsertCustom(custom("mine"))), errors::AppException);
    EXPECT_EQ(current(), before);
}
