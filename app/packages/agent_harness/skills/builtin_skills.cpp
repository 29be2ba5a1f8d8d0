#include "app/packages/agent_harness/skills/builtin_skills.h"

namespace tessarin::agent_harness {

// The texts live in a file of their own (builtin_skill_texts.cpp).
QString createGoalSkillText();
QString jsAppsSkillText();
QString selfSettingsSkillText();

std::vector<BuiltinSkillText> const& builtinSkillTable()
{
    static std::vector<BuiltinSkillText> const table {
        { "create-goal", createGoalSkillText() },
        { "js-apps", jsAppsSkillText() },
        { "self-settings", selfSettingsSkillText() },
    };
    return table;
}

std::vector<Skill> builtinSkills()
{
    std::vector<Skill> skills;
    for (auto const& entry : builtinSkillTable()) {
        if (auto skill = skillFromText(entry.text, entry.text, QString::fromLatin1(entry.key)))
            skills.push_back(std::move(*skill));
    }
    return skills;
}

std::optional<QString> builtinSkillTextAt(QString const& address)
{
    QString const prefix = QString::fromLatin1(builtinSkillsPrefix);
    if (!address.startsWith(prefix))
        return std::nullopt;
    QString const rest = address.mid(prefix.size());
    qsizetype const slash = rest.indexOf(u'/');
    if (slash < 0 || rest.mid(slash) != u"/SKILL.md")
        return std::nullopt;
    QString const name = rest.left(slash);
    for (Skill const& skill : builtinSkills())
        if (skill.name == name)
            return skill.text;
    return std::nullopt;
}

std::optional<QString> skillPointerTarget(QString const& pointerText)
{
    if (pointerText.isEmpty() || pointerText.front().isSpace())
        return std::nullopt;
    QString const trimmed = pointerText.trimmed();
    if (trimmed.contains(u'\n') || trimmed.contains(u'\r')
        || !trimmed.startsWith(QString::fromLatin1(builtinSkillsPrefix)))
        return std::nullopt;
    return trimmed;
}

std::optional<QString> targetSkillName(QString const& target)
{
    QString const prefix = QString::fromLatin1(builtinSkillsPrefix);
    QString const suffix = QStringLiteral("/SKILL.md");
    if (!target.startsWith(prefix) || !target.endsWith(suffix))
        return std::nullopt;
    QString const name = target.mid(prefix.size(), target.size() - prefix.size() - suffix.size());
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    return name;
}

std::optional<QString> validateSkillPointerTarget(QString const& path, QString const& pointerText)
{
    auto const target = skillPointerTarget(pointerText);
    if (!target)
        return QStringLiteral("pointer target must be a single builtin://skills/<name>/SKILL.md URI");
    auto const name = targetSkillName(*target);
    if (name && builtinSkillTextAt(*target)) {
        qsizetype const slash = path.lastIndexOf(u'/');
        QString const folderPart = slash < 0 ? QString() : path.left(slash);
        QString const folder = folderPart.mid(folderPart.lastIndexOf(u'/') + 1);
        if (!folder.isEmpty() && folder != *name)
            return QStringLiteral("pointer target ") + *target + QStringLiteral(" does not match the skill directory ")
                + folder;
        return std::nullopt;
    }
    return QStringLiteral("pointer target ") + *target + QStringLiteral(" is not a compiled-in builtin skill");
}

QString skillPointerPath(QString const& path) { return path + QStringLiteral(".pointer"); }

SkillPointerFollow followSkillPointer(QString const& path, std::optional<QString> const& pointerText)
{
    if (!pointerText)
        return SkillPointerAbsent {};
    if (auto reason = validateSkillPointerTarget(path, *pointerText))
        return SkillPointerRefused { *reason };
    QString const target = *skillPointerTarget(*pointerText);
    if (auto skill = builtinSkillTextAt(target))
        return SkillPointerResolved { *skill };
    return SkillPointerRefused { QStringLiteral("pointer target ") + target
        + QStringLiteral(" is not a compiled-in builtin skill") };
}

} // namespace tessarin::agent_harness
