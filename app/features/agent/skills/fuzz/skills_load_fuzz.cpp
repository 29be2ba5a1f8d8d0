// Loading the skills' state from arbitrary stored texts. The input is split at NUL bytes
// into the enabled set, the overrides and the custom skills (a first byte with bit 0 set
// marks the migrations as already run). Whatever is stored, loading succeeds, the built-ins
// come first in their order, the old pdf id is gone, and every skill renders.

#include "app/features/agent/skills/skills.h"
#include "app/platform/async/wait.h"
#include "app/platform/prefs/preferences_store.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

using namespace tessarin;
using namespace tessarin::agent::skills;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "skills fuzz: %s\n", what);
        std::abort();
    }
}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_skills_load";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    ensureApplication();
    if (size == 0)
        return 0;
    bool const migrated = data[0] & 1;
    QByteArrayList const parts
        = QByteArray(reinterpret_cast<char const*>(data + 1), static_cast<qsizetype>(size - 1)).split('\0');
    auto const store = prefs::PreferencesStore::inMemory();
    char const* keys[] = { kEnabledKey, kOverridesKey, kCustomKey };
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i)
        async::waitForTask(store->setString(QString::fromLatin1(keys[i]), QString::fromUtf8(parts[i])));
    if (migrated) {
        async::waitForTask(store->setBool(QString::fromLatin1(kRegulationResearchMigratedKey), true));
        async::waitForTask(store->setBool(QString::fromLatin1(kDocxResetKey), true));
    }
    auto const customText = store->getString(QString::fromLatin1(kCustomKey));

    auto const state = SkillsService(store).load();
    QCoreApplication::processEvents();
    require(!state.enabledIds.contains(QString::fromLatin1(kLegacyPdfId)), "the old pdf id stayed enabled");
    require(!state.overrides.contains(QString::fromLatin1(kLegacyPdfId)), "the old pdf id kept an override");
    require(store->getString(QString::fromLatin1(kCustomKey)) == customText, "loading changed the custom skills");

    auto const skills = SkillsService::registryFor(state);
    require(skills.size() == builtInSkills().size() + state.customSkills.size(), "the effective list lost skills");
    for (std::size_t i = 0; i < builtInSkills().size(); ++i)
        require(skills[i].id == builtInSkills()[i].id && skills[i].isBuiltIn, "a built-in moved");
    for (auto const& skill : skills) {
        require(!skill.id.isEmpty() || !skill.isBuiltIn, "a built-in lost its id");
        (void)SkillsService::renderFor(state, skill.id, QStringLiteral("arguments"));
    }
    (void)SkillsService::overlaysFor(state, { QStringLiteral("read_pdf") });
    (void)SkillsService::allowedToolNamesFor(state);
    (void)SkillsService::statusFor(state);
    return 0;
}
