#pragma once
// Content fingerprints: SipHash-1-3 with both keys zero over a record's compact JSON text,
// each text framed by its byte length (u64, little endian). Equal JSON forms give equal
// fingerprints; any change that shows in the JSON form changes it. Fingerprints are
// compared within one run of the engine only and never stored.

#include "engine/doc/block_list.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vellomar::doc {

class Document;
class Paragraph;
struct Table;

}

namespace vellomar::doc::kept {

// For each comment id, the ids of the comments that reply to it, ascending.
using Replies = std::unordered_map<uint32_t, std::vector<uint32_t>>;

// The most members of a comment family that are hashed.
inline constexpr size_t kMaxFamily = 10'000;

uint64_t fingerprint(Paragraph const& p);
uint64_t table_fingerprint(Table const& t);
// Each paragraph's fingerprint in order, as eight bytes each.
uint64_t run_fingerprint(std::span<Paragraph const* const> paras);
// Section properties of the body and the last section, headers and footers, the page
// colour and picture, the note settings and the note separators.
uint64_t pages_fingerprint(Document const& doc);
// The style sheet, the list definitions and the default tab.
uint64_t styles_fingerprint(Document const& doc);
// The part and the parts its objects lead to, depth first, each once, at most 8 steps
// away.
uint64_t story_fingerprint(Document const& doc, uint32_t id);
// The comment with its replies at any depth, breadth first (at most 10,000 of them): the
// fingerprint and how many comments it covers.
std::pair<uint64_t, uint64_t> family_fingerprint(Document const& doc, uint32_t id, Replies const& replies);
// As family_fingerprint, with the replies map of the write scope when one is current for
// the document.
std::pair<uint64_t, uint64_t> comments_fingerprint(Document const& doc, uint32_t id);
Replies replies(Document const& doc);
// Every paragraph of the list in document order; tables are entered below depth 16 only.
void paras(BlockList const& blocks, uint64_t depth, std::vector<Paragraph const*>& out);

// How a framed text learns its length before its bytes: written once into a per-thread
// buffer (the default), or counted first and then streamed into the hash. Both give the
// same fingerprint; the benchmark compares them.
enum class Framing : uint8_t { Buffer, CountThenStream };
uint64_t fingerprint_with(Paragraph const& p, Framing framing);

}
