#pragma once
// Text effects of a run (fill, outline, shadow, glow, reflection). The effects' own
// records belong to the fills-and-effects model; until it exists each member is kept as
// the JSON value it was read from, so effects survive reading and writing unchanged and
// overlay member by member as the model requires.

#include "engine/doc/kept_record.h"

#include <optional>
#include <utility>

namespace vellomar::doc {

struct TextEffects {
    std::optional<JsonValue> fill;
    std::optional<JsonValue> outline;
    std::optional<JsonValue> shadow;
    std::optional<JsonValue> glow;
    std::optional<JsonValue> reflection;

    // Each member set in `other` replaces this one's as a whole.
    void overlay(TextEffects const& other)
    {
        for (auto [mine, theirs] : { std::pair { &fill, &other.fill }, std::pair { &outline, &other.outline },
                 std::pair { &shadow, &other.shadow }, std::pair { &glow, &other.glow },
                 std::pair { &reflection, &other.reflection } })
            if (*theirs)
                *mine = *theirs;
    }

    bool operator==(TextEffects const&) const = default;
};

}
