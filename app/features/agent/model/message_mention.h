#pragma once

// A regulation mentioned in a user message: the regulation's id and its short label.

#include <QString>

namespace tessarin::agent::model {

struct AgentMessageMention {
    QString id;
    QString label;

    friend bool operator==(AgentMessageMention const&, AgentMessageMention const&) = default;
};

} // namespace tessarin::agent::model
