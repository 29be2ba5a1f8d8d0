#pragma once

// The skills' stored state and the service that reads, changes and interprets it. The pure
// functions take a state and read no storage; the storage operations write the preferences
// store and complete with the new state once their writes are done.

#include "app/features/agent/skills/ordered.h"
#include "app/features/agent/skills/skill.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tessarin::prefs {
class PreferencesStore;
}

namespace tessarin::agent::skills {

// Preference keys of the skills.
inline constexpr char kEnabledKey[] = "ai_skills_enabled_v1";
inline constexpr char kOverridesKey[] = "ai_skills_overrides_v1";
inline constexpr char kCustomKey[] = "ai_skills_custom_v1";
inline constexpr char kRegulationResearchMigratedKey[] = "ai_skills_regulation_research_v1";
inline constexpr char kDocxResetKey[] = "ai_skills_docx_reset_v1";

struct SkillsState {
    OrderedIdSet enabledIds;
    OrderedMap<SkillOverride> overrides;
    std::vector<Skill> customSkills;

    SkillsState copyWith(std::optional<OrderedIdSet> enabledIds, std::optional<OrderedMap<SkillOverride>> overrides,
        std::optional<std::vector<Skill>> customSkills) const;
    bool isEnabled(QString const& id) const { return enabledIds.contains(id); }

    friend bool operator==(SkillsState const&, SkillsState const&) = default;
};

class SkillsService {
public:
    explicit SkillsService(std::shared_ptr<prefs::PreferencesStore> store);

    // Builds the state from the store; nothing stored can make it fail. Runs the one-time
    // migrations and starts their writes without waiting for them.
    SkillsState load() const;

    QCoro::Task<SkillsState> setEnabled(SkillsState state, QString id, bool enabled) const;
    QCoro::Task<SkillsState> editBuiltIn(SkillsState state, QString id, std::optional<QString> body,
        std::optional<QString> description, std::optional<QString> title) const;
    QCoro::Task<SkillsState> resetBuiltIn(SkillsState state, QString id) const;
    QCoro::Task<SkillsState> upsertCustom(SkillsState state, Skill skill) const;
    QCoro::Task<SkillsState> removeCustom(SkillsState state, QString id) const;
    QCoro::Task<SkillsState> resetEditsAndCustoms(SkillsState state) const;

    // Built-ins with their overrides applied, then the custom skills.
    static std::vector<Skill> registryFor(SkillsState const& state);
    static std::optional<Skill> findById(SkillsState const& state, QString const& id);
    // The body for an explicit invocation; empty when the id is unknown.
    static QString renderFor(SkillsState const& state, QString const& id, std::optional<QString> const& arguments);
    static QStringList overlaysFor(SkillsState const& state, QStringList const& toolNames);
    static bool skillToolsAvailable(Skill const& skill, QStringList const& toolNames);
    static OrderedIdSet allowedToolNamesFor(SkillsState const& state);
    static QString statusFor(SkillsState const& state);
    static OrderedIdSet defaultEnabled();

private:
    OrderedMap<SkillOverride> loadOverrides() const;
    bool migrateRegulationResearch(OrderedMap<SkillOverride>& overrides) const;
    bool migrateDocxSkill(OrderedMap<SkillOverride>& overrides) const;
    OrderedIdSet loadEnabled() const;
    std::vector<Skill> loadCustom() const;
    QCoro::Task<> writeOverrides(OrderedMap<SkillOverride> overrides) const;

    std::shared_ptr<prefs::PreferencesStore> m_store;
};

} // namespace tessarin::agent::skills
