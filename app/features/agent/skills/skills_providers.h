#pragma once

// The skills' state in the provider container and the values derived from it.

#include "app/features/agent/skills/skills_service.h"
#include "app/platform/state/state.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tessarin::agent::skills {

// Keeps the skills' state. Operations are not serialised: each starts from the state that is
// current when it is called and publishes its result when its writes complete, so of two
// overlapping operations the later to finish wins. A failed write fails the operation and
// leaves the published state as it was.
class SkillsNotifier : public state::Notifier<SkillsState> {
public:
    SkillsState build() override;

    QCoro::Task<> setEnabled(QString id, bool enabled);
    QCoro::Task<> enableAll();
    QCoro::Task<> disableAll();
    QCoro::Task<> editBuiltIn(
        QString id, std::optional<QString> title, std::optional<QString> description, std::optional<QString> body);
    QCoro::Task<> resetBuiltIn(QString id);
    QCoro::Task<> upsertCustom(Skill skill);
    QCoro::Task<> removeCustom(QString id);
    QCoro::Task<> resetEditsAndCustoms();

private:
    QCoro::Task<> setAll(bool enabled);
    void publish(SkillsState next);

    std::shared_ptr<SkillsService> m_service;
};

extern const state::NotifierProvider<SkillsNotifier> skillsProvider;
// The effective list: built-ins with their edits, then the custom skills.
extern const state::Provider<std::vector<Skill>> effectiveSkillsProvider;
// The tools that enabled skills make reachable in a run.
extern const state::Provider<OrderedIdSet> allowedSkillToolsProvider;
extern const state::ProviderFamily<QString, state::Provider<std::optional<Skill>>> skillByIdProvider;

} // namespace tessarin::agent::skills
