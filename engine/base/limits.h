#pragma once
// Engine-wide limits in one place. Each bounds the work that outside input can cause;
// readers and writers of the same structure share one constant so that nothing the
// engine writes is refused when it is read back.

#include <cstddef>
#include <cstdint>

namespace vellomar::base::limits {

// JSON: nesting levels the reader accepts; one more is refused ("recursion limit exceeded").
inline constexpr int kJsonMaxDepth = 127;

// JSON: the memory that reading one text may build, counted as the in-memory size of each
// list element, map member, buffered value and boxed record as it is made: this many
// bytes per byte of text, but never less than the floor. Records are far larger than their
// shortest spelling (an empty paragraph takes about 1.3 KB, a run about 570 bytes), so
// without this a few megabytes of text could ask for many gigabytes. The factor leaves
// room for compact text of empty paragraphs, the densest form the engine writes (about 40
// bytes of memory per byte of text). Reading stops with "memory limit exceeded".
inline constexpr uint64_t kJsonReadBytesPerTextByte = 64;
inline constexpr uint64_t kJsonReadBytesFloor = uint64_t(1) << 20;
// JSON: and never more than this, whatever the size of the text. The ratio alone would let
// a text near the 1 GiB input cap ask for 64 GiB, far more than any machine has.
inline constexpr uint64_t kJsonReadBytesCeiling = uint64_t(4) << 30;

// Input quoted in an error text (a string of the wrong type, an unknown name) is cut to
// this many bytes, followed by its whole length.
inline constexpr size_t kErrorQuoteBytes = 64;

// The error text of an allocation that failed. Every edge of the engine (bridge calls,
// developer programs) reports running out of memory with it instead of ending the process.
inline constexpr char const* kOutOfMemoryText = "memory limit exceeded: the memory this needs could not be allocated";

// Walks over a story descend at most this many table levels.
inline constexpr int kWalkTableDepth = 16;
// Pasted or adopted content keeps at most this many table levels; deeper tables become
// their paragraphs.
inline constexpr int kPasteTableDepth = 18;
// Members of drawing groups are relinked this many levels deep.
inline constexpr int kRelinkGroupDepth = 8;
// Story fingerprints follow references to other stories this many steps deep.
inline constexpr int kFingerprintRefDepth = 8;

// Adopting content opens a budget of text boxes and bytes for the text-box stories it copies.
inline constexpr size_t kAdoptTextBoxes = 4096;
inline constexpr uint64_t kAdoptTextBoxBytes = uint64_t(1) << 25;

// Tracked formatting changes nest (character properties hold a change that holds the
// previous character properties, which may hold a change again). The writer drops
// changes nested deeper than this so that everything it writes stays well inside the
// JSON reader's depth limit, whatever record the properties sit in.
inline constexpr int kPropChangeDepth = 8;

}
