#pragma once
// Word, sentence and caret boundaries on a paragraph's text, for caret movement, word and
// sentence selection and Backspace. Offsets are UTF-8 byte offsets; each function first
// clamps its offset to the text and moves it back to a character boundary, and none fails.

#include <cstdint>
#include <string_view>
#include <utility>

namespace vellomar::doc {

// Inside a word its start; at the start of a word the previous word's start.
uint64_t word_start(std::string_view text, uint64_t at);
// After the word (or the one non-word character) at the offset and the spaces that follow.
uint64_t word_end(std::string_view text, uint64_t at);
// The word at the offset with its following spaces, or one non-word character with them:
// what a double-click selects.
std::pair<uint64_t, uint64_t> word_at(std::string_view text, uint64_t at);
// The sentence at the offset: up to its terminators and the spaces after them.
std::pair<uint64_t, uint64_t> sentence_at(std::string_view text, uint64_t at);

// The next and previous cluster boundaries: caret steps.
uint64_t next_boundary(std::string_view text, uint64_t at);
uint64_t prev_boundary(std::string_view text, uint64_t at);
// The offset down to which Backspace deletes: one code point of a syllable of the Indic,
// South-East Asian and Javanese scripts or one Arabic mark, else the whole cluster.
uint64_t backspace_from(std::string_view text, uint64_t at);

}
