#include "app/features/agent/skills/skills_providers.h"

#include "app/platform/prefs/app_preferences.h"

namespace tessarin::agent::skills {

SkillsState SkillsNotifier::build()
{
    m_service = std::make_shared<SkillsService>(ref().read(prefs::appPreferencesProvider));
    return m_service->load();
}

void SkillsNotifier::publish(SkillsState next)
{
    if (mounted())
        setState(std::move(next));
}

QCoro::Task<> SkillsNotifier::setEnabled(QString id, bool enabled)
{
    auto const service = m_service;
    publish(co_await service->setEnabled(state(), std::move(id), enabled));
}

QCoro::Task<> SkillsNotifier::setAll(bool enabled)
{
    auto const service = m_service;
    auto next = state();
    // One write per skill, each from the state the previous one returned; the result is
    // published once.
    for (auto const& skill : SkillsService::registryFor(next))
        next = co_await service->setEnabled(next, skill.id, enabled);
    publish(std::move(next));
}

QCoro::Task<> SkillsNotifier::enableAll() { return setAll(true); }

QCoro::Task<> SkillsNotifier::disableAll() { return setAll(false); }

QCoro::Task<> SkillsNotifier::editBuiltIn(
    QString id, std::optional<QString> title, std::optional<QString> description, std::optional<QString> body)
{
    auto const service = m_service;
    publish(co_await service->editBuiltIn(
        state(), std::move(id), std::move(body), std::move(description), std::move(title)));
}

QCoro::Task<> SkillsNotifier::resetBuiltIn(QString id)
{
    auto const service = m_service;
    publish(co_await service->resetBuiltIn(state(), std::move(id)));
}

QCoro::Task<> SkillsNotifier::upsertCustom(Skill skill)
{
    auto const service = m_service;
    publish(co_await service->upsertCustom(state(), std::move(skill)));
}

QCoro::Task<> SkillsNotifier::removeCustom(QString id)
{
    auto const service = m_service;
    publish(co_await service->removeCustom(state(), std::move(id)));
}

QCoro::Task<> SkillsNotifier::resetEditsAndCustoms()
{
    auto const service = m_service;
    publish(co_await service->resetEditsAndCustoms(state()));
}

const state::NotifierProvider<SkillsNotifier> skillsProvider(
    QStringLiteral("skillsProvider"), state::Lifetime::KeepAlive);

const state::Provider<std::vector<Skill>> effectiveSkillsProvider(QStringLiteral("effectiveSkillsProvider"),
    [](state::Ref& ref) { return SkillsService::registryFor(ref.watch(skillsProvider)); });

const state::Provider<OrderedIdSet> allowedSkillToolsProvider(QStringLiteral("allowedSkillToolsProvider"),
    [](state::Ref& ref) { return SkillsService::allowedToolNamesFor(ref.watch(skillsProvider)); });

const state::ProviderFamily<QString, state::Provider<std::optional<Skill>>> skillByIdProvider(
    QStringLiteral("skillByIdProvider"), state::Lifetime::AutoDispose, [](QString const& id) {
        return [id](state::Ref& ref) { return SkillsService::findById(ref.watch(skillsProvider), id); };
    });

} // namespace tessarin::agent::skills
