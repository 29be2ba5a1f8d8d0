#pragma once

// The slash-command skill record and the stored edit of a built-in skill, with their JSON
// forms. This record is unrelated to the agent harness's manifest skill of the same name.

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <expected>
#include <optional>

namespace tessarin::agent::skills {

using Json = nlohmann::ordered_json;

// The text that an invocation's arguments replace in a skill body.
inline constexpr char kArgumentsMarker[] = "$ARGUMENTS";

struct Skill {
    QString id;
    QString title;
    QString description;
    QString body;
    QStringList allowedTools;
    QStringList paths;
    bool contextFork = false;
    bool enabledByDefault = true;
    bool isBuiltIn = false;

    // The stored form of a custom skill; isBuiltIn is not written.
    Json toJson() const;
    // Strict: the four texts must be present strings, the lists arrays of strings and the
    // flags booleans; the error names the offending key. isBuiltIn is always false.
    static std::expected<Skill, QString> fromJson(Json const& json);

    friend bool operator==(Skill const&, Skill const&) = default;
};

// An edit of one built-in skill; a missing member leaves the built-in's own value.
struct SkillOverride {
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> body;
    std::optional<QStringList> allowedTools;

    // Only the present members; an override with none is the empty object.
    Json toJson() const;
    // Every key is optional; a present value of the wrong type fails the read.
    static std::expected<SkillOverride, QString> fromJson(Json const& json);
    // Title, description and body become exactly the given values (absent stays absent);
    // allowedTools is kept.
    SkillOverride copyWith(
        std::optional<QString> body, std::optional<QString> description, std::optional<QString> title) const;

    friend bool operator==(SkillOverride const&, SkillOverride const&) = default;
};

} // namespace tessarin::agent::skills
