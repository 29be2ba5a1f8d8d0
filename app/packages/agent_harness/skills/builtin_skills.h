#pragma once

// The skills compiled into the harness, the "builtin://skills/<name>/SKILL.md" addresses
// under which the model reads them, and ".pointer" files that stand in a skill folder in
// place of a SKILL.md and name one of them.

#include "app/packages/agent_harness/skills/skill_manifest.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace tessarin::agent_harness {

inline constexpr char builtinSkillsPrefix[] = "builtin://skills/";

struct BuiltinSkillText {
    char const* key;
    QString text;
};
// The table in its fixed order: create-goal, js-apps, self-settings.
std::vector<BuiltinSkillText> const& builtinSkillTable();

// Parsed anew on every call.
std::vector<Skill> builtinSkills();
std::optional<QString> builtinSkillTextAt(QString const& address);

std::optional<QString> skillPointerTarget(QString const& pointerText);
std::optional<QString> targetSkillName(QString const& target);
// The reason a pointer file at `path` is refused, or none when it is valid.
std::optional<QString> validateSkillPointerTarget(QString const& path, QString const& pointerText);

struct SkillPointerAbsent { };
struct SkillPointerRefused {
    QString reason;
};
struct SkillPointerResolved {
    QString text;
};
using SkillPointerFollow = std::variant<SkillPointerAbsent, SkillPointerRefused, SkillPointerResolved>;

// The pointer file's name for a skill file: path + ".pointer".
QString skillPointerPath(QString const& path);
// The outcome for the text read from the skill file's pointer file (none when it could not
// be read). The caller reads the file, so that no reader has to be handed in.
SkillPointerFollow followSkillPointer(QString const& path, std::optional<QString> const& pointerText);

} // namespace tessarin::agent_harness
