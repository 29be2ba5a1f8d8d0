#pragma once
// Language-aware sort keys: lower-casing and composition of the common Latin and Cyrillic
// accents, one primary weight per base letter (16 times its code point), accents as
// secondary weights, and the tailorings of a few languages. Index entries, bibliography
// lists, sorted table rows and outline sections all compare these keys.

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc {

// Keys compare by primaries, then secondaries, then the composed text's bytes; in each a
// list that is a proper prefix of the other comes first. Texts that differ only in letter
// case get equal keys. Lists of keys (multi-level index entries) compare key by key.
struct SortKey {
    std::vector<uint32_t> primary;
    std::vector<uint16_t> secondary; // in step with primary; 0 for none
    std::string text; // lower-cased and composed

    auto operator<=>(SortKey const&) const = default;
    bool operator==(SortKey const&) const = default;
};

namespace collate {

    // One tailored collation element: a text that sorts at 16 * base + step.
    struct TailoredEntry {
        std::string_view text;
        char32_t base;
        uint32_t step;
        uint16_t secondary = 0;
    };

    // One collation element of a composed text.
    struct Elem {
        std::string_view text; // the bytes it covers
        std::vector<uint32_t> primary; // empty for a stray combining mark
        uint16_t secondary = 0;
        bool tailored = false;
        size_t consumed = 0; // bytes
    };

    SortKey sort_key(std::string_view text, std::optional<std::string_view> lang = std::nullopt);
    // The letter an index entry is filed under; none for an empty or all-whitespace text.
    std::optional<std::string> heading_letter(
        std::string_view text, std::optional<std::string_view> lang = std::nullopt);
    // The primary subtag: cut at the first "_" or "-", trimmed, ASCII lower-cased.
    std::string language(std::optional<std::string_view> lang);
    // Full lower-casing (independent of language), then composition of the listed pairs.
    std::string lower_composed(std::string_view text);
    // The tailoring of the tag's language; empty for languages without one.
    std::span<TailoredEntry const> tailoring(std::optional<std::string_view> lang);
    // The element at byte `pos` of a composed text; none at the end.
    std::optional<Elem> next_elem(std::string_view text, size_t pos, std::span<TailoredEntry const> tailoring);

}

}
