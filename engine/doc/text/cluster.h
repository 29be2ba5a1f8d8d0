#pragma once
// Clusters: what the caret steps over and line breaking keeps together. A cluster is an
// extended grapheme cluster, joined with the next one across the stackers of Myanmar,
// Khmer and Tai Tham and before their dependent vowel signs and marks. Offsets are UTF-8
// byte offsets.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vellomar::doc::cluster {

// Myanmar virama, Khmer coeng, Tai Tham sakot: the next consonant stacks below.
bool is_stacker(char32_t c);
bool is_dependent_mark(char32_t c);

// The offsets at which clusters start, ascending; empty for empty text.
std::vector<uint64_t> cluster_starts(std::string_view text);
// The offsets before which a line may break inside Myanmar text.
std::vector<uint64_t> myanmar_breaks(std::string_view text);
bool is_cluster_boundary(std::string_view text, uint64_t at);

// The next (previous) grapheme boundary that is also a cluster boundary, from a character
// boundary: the caret steps.
uint64_t next_cluster_boundary(std::string_view text, uint64_t at);
uint64_t prev_cluster_boundary(std::string_view text, uint64_t at);

}
