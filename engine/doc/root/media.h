#pragma once
// The content index of a document's media store: from the bytes of a picture to the name
// it is stored under, so that the same picture added twice is stored once. It is never
// saved; it covers `knownCount` entries and is rebuilt whenever the store's size differs.

#include "engine/doc/root/byte_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace vellomar::doc {

struct BytesHash {
    size_t operator()(SharedBytes const& b) const noexcept;
};
struct BytesEqual {
    bool operator()(SharedBytes const& a, SharedBytes const& b) const noexcept;
};

struct MediaIndex {
    std::unordered_map<SharedBytes, std::string, BytesHash, BytesEqual> names;
    uint64_t knownCount = 0;
    uint64_t nextNumber = 0; // the lowest number the next generated name may use

    // The name of an entry of `media` that holds exactly these bytes, if the index knows one
    // and the store still holds them under that name.
    std::optional<std::string> find(ByteStore const& media, Bytes const& bytes) const;
    // Whether the index records these bytes at all (current or stale).
    bool records(Bytes const& bytes) const;
    void rebuild(ByteStore const& media);
};

}
