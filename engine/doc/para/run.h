#pragma once
// A run: the character formatting of a stretch of a paragraph's text.

#include "engine/base/rev.h"
#include "engine/doc/props/char_props.h"

#include <cstdint>

namespace vellomar::doc {

// The process-wide edit stamp; see engine/base/rev.h.
using base::next_rev;
using base::REV;

struct Run {
    uint64_t len = 0; // bytes of the paragraph's text
    CharProps props;

    bool operator==(Run const&) const = default;
};

}
