#include "app/features/agent/skills/skills_service.h"

#include "app/features/agent/skills/builtin_skills.h"
#include "app/platform/async/fire_and_forget.h"
#include "app/platform/prefs/preferences_store.h"

#include <QLoggingCategory>

namespace tessarin::agent::skills {

Q_LOGGING_CATEGORY(lcSkills, "agent")

namespace {

    QString key(char const* name) { return QString::fromLatin1(name); }

    // Decodes stored JSON text; none when it is not JSON.
    std::optional<Json> decode(QString const& text)
    {
        Json json = Json::parse(text.toStdString(), nullptr, false);
        if (json.is_discarded())
            return std::nullopt;
        return json;
    }

    QString encode(Json const& json) { return QString::fromStdString(json.dump()); }

} // namespace

SkillsState SkillsState::copyWith(std::optional<OrderedIdSet> enabledIds,
    std::optional<OrderedMap<SkillOverride>> overrides, std::optional<std::vector<Skill>> customSkills) const
{
    return { enabledIds ? std::move(*enabledIds) : this->enabledIds,
        overrides ? std::move(*overrides) : this->overrides,
        customSkills ? std::move(*customSkills) : this->customSkills };
}

SkillsService::SkillsService(std::shared_ptr<prefs::PreferencesStore> store)
    : m_store(std::move(store))
{
}

// ---- Loading -------------------------------------------------------------------------

SkillsState SkillsService::load() const
{
    auto const stored = loadOverrides();
    auto overrides = stored;
    bool const regulationChanged = migrateRegulationResearch(overrides);
    bool const docxChanged = migrateDocxSkill(overrides);
    // A failed write only means the migration runs again at the next start, which changes
    // nothing a second time.
    if (regulationChanged || docxChanged)
        async::fireAndForget(writeOverrides(overrides), lcSkills, QStringLiteral("Could not store the skill edits"));
    for (auto const* flag : { kRegulationResearchMigratedKey, kDocxResetKey })
        if (!m_store->getBool(key(flag)).value_or(false))
            async::fireAndForget(
                m_store->setBool(key(flag), true), lcSkills, QStringLiteral("Could not store a skills migration flag"));
    return { loadEnabled(), std::move(overrides), loadCustom() };
}

OrderedMap<SkillOverride> SkillsService::loadOverrides() const
{
    auto const text = m_store->getString(key(kOverridesKey));
    if (!text || text->isEmpty())
        return {};
    auto const json = decode(*text);
    if (!json || !json->is_object())
        return {};
    OrderedMap<SkillOverride> overrides;
    for (auto const& [id, value] : json->items()) {
        if (!value.is_object())
            continue;
        auto edit = SkillOverride::fromJson(value);
        if (!edit)
            return {};
        overrides.set(QString::fromStdString(id), std::move(*edit));
    }
    auto const legacy = key(kLegacyPdfId);
    if (auto const* old = overrides.find(legacy)) {
        if (!overrides.contains(key(kPdfId))) {
            auto moved = *old;
            overrides.remove(legacy);
            overrides.set(key(kPdfId), std::move(moved));
        } else {
            overrides.remove(legacy);
        }
    }
    return overrides;
}

bool SkillsService::migrateRegulationResearch(OrderedMap<SkillOverride>& overrides) const
{
    if (m_store->getBool(key(kRegulationResearchMigratedKey)).value_or(false))
        return false;
    // The regulation research body was rewritten; an edit of the old one would hide it.
    return overrides.remove(QStringLiteral("regulation-search"));
}

bool SkillsService::migrateDocxSkill(OrderedMap<SkillOverride>& overrides) const
{
    if (m_store->getBool(key(kDocxResetKey)).value_or(false))
        return false;
    auto const id = QStringLiteral("docx");
    auto const* edit = overrides.find(id);
    // A body without the docx_info step was written against the older docx tools.
    if (!edit || !edit->body || edit->body->contains(QStringLiteral("docx_info")))
        return false;
    auto kept = *edit;
    kept.body.reset();
    if (!kept.title && !kept.description && !kept.allowedTools)
        overrides.remove(id);
    else
        overrides.set(id, std::move(kept));
    return true;
}

OrderedIdSet SkillsService::loadEnabled() const
{
    if (!m_store->contains(key(kEnabledKey)))
        return defaultEnabled();
    auto const text = m_store->getString(key(kEnabledKey));
    if (!text || text->isEmpty())
        return {};
    auto const json = decode(*text);
    if (!json || !json->is_array())
        return defaultEnabled();
    OrderedIdSet ids;
    for (auto const& item : *json)
        if (item.is_string())
            ids.add(QString::fromStdString(item.get<std::string>()));
    if (ids.contains(key(kLegacyPdfId))) {
        ids.remove(key(kLegacyPdfId));
        ids.add(key(kPdfId));
    }
    return ids;
}

std::vector<Skill> SkillsService::loadCustom() const
{
    auto const text = m_store->getString(key(kCustomKey));
    if (!text || text->isEmpty())
        return {};
    auto const json = decode(*text);
    if (!json || !json->is_array())
        return {};
    std::vector<Skill> skills;
    for (auto const& item : *json) {
        if (!item.is_object())
            continue;
        auto skill = Skill::fromJson(item);
        // One unreadable skill drops them all; the stored text stays for a later version.
        if (!skill)
            return {};
        skills.push_back(std::move(*skill));
    }
    return skills;
}

// ---- Changes -------------------------------------------------------------------------

QCoro::Task<SkillsState> SkillsService::setEnabled(SkillsState state, QString id, bool enabled) const
{
    auto ids = state.enabledIds;
    if (enabled)
        ids.add(id);
    else
        ids.remove(id);
    Json list = Json::array();
    for (auto const& item : ids.items())
        list.push_back(item.toStdString());
    co_await m_store->setString(key(kEnabledKey), encode(list));
    co_return state.copyWith(std::move(ids), std::nullopt, std::nullopt);
}

QCoro::Task<SkillsState> SkillsService::editBuiltIn(SkillsState state, QString id, std::optional<QString> body,
    std::optional<QString> description, std::optional<QString> title) const
{
    auto overrides = state.overrides;
    auto const* existing = overrides.find(id);
    auto const base = existing ? *existing : SkillOverride {};
    overrides.set(id, base.copyWith(std::move(body), std::move(description), std::move(title)));
    co_await writeOverrides(overrides);
    co_return state.copyWith(std::nullopt, std::move(overrides), std::nullopt);
}

QCoro::Task<SkillsState> SkillsService::resetBuiltIn(SkillsState state, QString id) const
{
    if (!state.overrides.contains(id))
        co_return state;
    auto overrides = state.overrides;
    overrides.remove(id);
    co_await writeOverrides(overrides);
    co_return state.copyWith(std::nullopt, std::move(overrides), std::nullopt);
}

QCoro::Task<> SkillsService::writeOverrides(OrderedMap<SkillOverride> overrides) const
{
    if (overrides.empty()) {
        co_await m_store->remove(key(kOverridesKey));
        co_return;
    }
    Json object = Json::object();
    for (auto const& [id, edit] : overrides.entries())
        object[id.toStdString()] = edit.toJson();
    co_await m_store->setString(key(kOverridesKey), encode(object));
}

namespace {

    QCoro::Task<> writeCustom(prefs::PreferencesStore& store, std::vector<Skill> const& skills)
    {
        if (skills.empty()) {
            co_await store.remove(key(kCustomKey));
            co_return;
        }
        Json list = Json::array();
        for (auto const& skill : skills)
            list.push_back(skill.toJson());
        co_await store.setString(key(kCustomKey), encode(list));
    }

} // namespace

QCoro::Task<SkillsState> SkillsService::upsertCustom(SkillsState state, Skill skill) const
{
    std::vector<Skill> skills;
    for (auto const& existing : state.customSkills)
        if (existing.id != skill.id)
            skills.push_back(existing);
    skill.isBuiltIn = false;
    skills.push_back(std::move(skill));
    co_await writeCustom(*m_store, skills);
    co_return state.copyWith(std::nullopt, std::nullopt, std::move(skills));
}

QCoro::Task<SkillsState> SkillsService::removeCustom(SkillsState state, QString id) const
{
    std::vector<Skill> skills;
    for (auto const& existing : state.customSkills)
        if (existing.id != id)
            skills.push_back(existing);
    co_await writeCustom(*m_store, skills);
    co_return state.copyWith(std::nullopt, std::nullopt, std::move(skills));
}

QCoro::Task<SkillsState> SkillsService::resetEditsAndCustoms(SkillsState state) const
{
    co_await m_store->remove(key(kOverridesKey));
    co_await m_store->remove(key(kCustomKey));
    co_return state.copyWith(std::nullopt, OrderedMap<SkillOverride> {}, std::vector<Skill> {});
}

// ---- Pure functions ------------------------------------------------------------------

std::vector<Skill> SkillsService::registryFor(SkillsState const& state)
{
    std::vector<Skill> skills;
    for (auto const& builtIn : builtInSkills()) {
        Skill skill = builtIn;
        if (auto const* edit = state.overrides.find(builtIn.id)) {
            skill.title = edit->title.value_or(builtIn.title);
            skill.description = edit->description.value_or(builtIn.description);
            skill.body = edit->body.value_or(builtIn.body);
            skill.allowedTools = edit->allowedTools.value_or(builtIn.allowedTools);
        }
        skills.push_back(std::move(skill));
    }
    skills.insert(skills.end(), state.customSkills.begin(), state.customSkills.end());
    return skills;
}

std::optional<Skill> SkillsService::findById(SkillsState const& state, QString const& id)
{
    auto const wanted = id == key(kLegacyPdfId) ? key(kPdfId) : id;
    for (auto& skill : registryFor(state))
        if (skill.id == wanted)
            return std::move(skill);
    return std::nullopt;
}

QString SkillsService::renderFor(SkillsState const& state, QString const& id, std::optional<QString> const& arguments)
{
    auto const skill = findById(state, id);
    if (!skill)
        return {};
    auto const marker = key(kArgumentsMarker);
    if (!arguments || arguments->isEmpty() || !skill->body.contains(marker))
        return skill->body;
    QString body = skill->body;
    return body.replace(marker, *arguments);
}

bool SkillsService::skillToolsAvailable(Skill const& skill, QStringList const& toolNames)
{
    if (skill.allowedTools.isEmpty())
        return true;
    for (auto const& tool : skill.allowedTools)
        if (toolNames.contains(tool))
            return true;
    return false;
}

QStringList SkillsService::overlaysFor(SkillsState const& state, QStringList const& toolNames)
{
    QStringList bodies;
    for (auto const& skill : registryFor(state))
        if (state.isEnabled(skill.id) && skillToolsAvailable(skill, toolNames))
            bodies.append(skill.body);
    return bodies;
}

OrderedIdSet SkillsService::allowedToolNamesFor(SkillsState const& state)
{
    OrderedIdSet tools;
    for (auto const& skill : registryFor(state))
        if (state.isEnabled(skill.id))
            for (auto const& tool : skill.allowedTools)
                tools.add(tool);
    return tools;
}

QString SkillsService::statusFor(SkillsState const& state)
{
    auto const skills = registryFor(state);
    auto const enabled
        = std::count_if(skills.begin(), skills.end(), [&](Skill const& skill) { return state.isEnabled(skill.id); });
    return QStringLiteral("%1 of %2 on").arg(enabled).arg(skills.size());
}

OrderedIdSet SkillsService::defaultEnabled()
{
    OrderedIdSet ids;
    for (auto const& skill : builtInSkills())
        if (skill.enabledByDefault)
            ids.add(skill.id);
    return ids;
}

} // namespace tessarin::agent::skills
