#pragma once
// An editing exception of a protected document: a range that a group or one editor may
// change. The collection that builds these from the permission markers of the stories
// comes with the objects and ranges primitives; here is what a range says about its group.

#include <string>

namespace vellomar::doc {

struct PermRange {
    // The editor group named by the range's start marker; empty when none.
    std::string group;

    // Whether the range is open to every user: the group "everyone" in any ASCII case.
    bool everyone() const;
};

}
