#pragma once

// The YAML frontmatter that opens a SKILL.md: a map of values (texts, numbers, booleans,
// lists and maps, typed as YAML's core schema types plain scalars) and the body after the
// closing "---" line.

#include "app/packages/agent_harness/conversation.h"

#include <QString>

namespace tessarin::agent_harness {

struct Frontmatter {
    Json map = Json::object();
    QString body;
};

// Without a leading "---" and a later "\n---" the map is empty and the text is all body.
// YAML that cannot be read, or that is not a map, gives an empty map; the body still
// starts after the closing line.
Frontmatter parseFrontmatterTyped(QString const& text);

// A value's text form: texts as they are, numbers and booleans written out, lists as
// "[a, b]" and maps as "{k: v}".
QString yamlTextForm(Json const& value);

} // namespace tessarin::agent_harness
