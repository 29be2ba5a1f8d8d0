#pragma once

// Images for models that take none: every image of a conversation is replaced by a text
// placeholder, for models without image input and for the one retry of a request that an
// endpoint refused because of its image content.

#include "app/packages/agent_harness/conversation.h"

#include <vector>

namespace tessarin::agent_harness {

inline constexpr char const* kImageOmittedText = "(image omitted: model does not support images)";
inline constexpr char const* kToolImageOmittedText = "(tool image omitted: model does not support images)";

// The given list itself comes back when nothing had to be replaced.
std::vector<Message> const& downgradeUnsupportedImages(
    std::vector<Message> const& messages, Model const& model, std::vector<Message>& storage);
std::vector<Message> downgradeAllImages(std::vector<Message> const& messages);
bool messagesContainImages(std::vector<Message> const& messages);

} // namespace tessarin::agent_harness
