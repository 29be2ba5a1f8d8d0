#pragma once
// An editing exception of a protected document: a range that a group or one editor may
// change. The document builds these from the permission markers of its stories
// (Document::perm_ranges); here is what a range says about its group.

#include "engine/doc/pos.h"

#include <cstdint>
#include <string>

namespace vellomar::doc {

struct PermRange {
    // The editor group named by the range's start marker; empty when none.
    std::string group;
    uint32_t id = 0;
    // A single editor's name; empty when none.
    std::string editor;
    Pos start; // just after the start marker
    Pos end; // just before the end marker, or the end of the story when it has none

    // Whether the range is open to every user: the group "everyone" in any ASCII case.
    bool everyone() const;
    bool operator==(PermRange const&) const = default;
};

}
