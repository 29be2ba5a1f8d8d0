#pragma once

// The typed view of a skill's frontmatter with its validation warnings, the harness's own
// skill record, and the one-line description a catalogue shows.

#include "app/packages/agent_harness/conversation.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tessarin::agent_harness {

inline constexpr qsizetype maxOperativeLineChars = 512;

struct SkillManifest {
    std::optional<QString> description;
    std::optional<QString> whenToUse;
    std::optional<QString> argumentHint;
    QStringList arguments;
    bool disableModelInvocation = false;
    bool userInvocable = true;
    QStringList allowedTools;
    QStringList disallowedTools;
    std::optional<QString> model;
    std::optional<QString> effort;
    bool contextFork = false;
    std::optional<QString> agent;
    bool background = true;
    QStringList paths;
    std::optional<QString> shell;
    std::optional<QString> license;
    std::optional<QString> compatibility;
    Json metadata = Json::object();
    QStringList applyTo;
    std::optional<QString> excludeAgent;
    QStringList warnings;
    QStringList operative;

    // The skill key (a name or file key, possibly empty) only labels the warnings.
    static SkillManifest fromFrontmatter(Json const& map, QString const& skillKey);
    std::optional<QString> catalogDescription() const;
};

// The harness's skill record: a name and the whole SKILL.md text.
struct Skill {
    QString name;
    QString text;
};

// None when the name (frontmatter name, else the fallback) comes out empty.
std::optional<Skill> skillFromText(QString const& text, QString const& storedText, QString const& fallbackName);
QString skillDescription(SkillManifest const& manifest, QString const& body);

} // namespace tessarin::agent_harness
