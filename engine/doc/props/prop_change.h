#pragma once
// Tracked formatting changes. `rev` is an index, from 0, into the document's revision
// list; it is a plain number here and is checked against that list where it is used.

#include <cstdint>
#include <string>

namespace vellomar::doc {

template <class T> struct PropChange {
    uint32_t rev = 0;
    T old; // the properties as they stood before the change

    bool operator==(PropChange const&) const = default;
};

struct NumChange {
    uint32_t rev = 0;
    std::string original; // the numbering text shown before the change

    bool operator==(NumChange const&) const = default;
};

}
