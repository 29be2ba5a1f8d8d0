// The boundary and cluster functions on arbitrary bytes and offsets: the first byte picks
// the offset's part, the rest is the text. On any bytes they stay inside the text; on the
// same text made well-formed (each malformed byte becomes U+FFFD) every answer is a
// character boundary and the caret steps move the right way.

#include "engine/base/utf8.h"
#include "engine/doc/text/boundaries.h"
#include "engine/doc/text/cluster.h"
#include "engine/doc/text/counts.h"
#include "engine/doc/text/utf8_walk.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace vellomar;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "text boundaries fuzz: %s\n", what);
        std::abort();
    }
}

bool on_boundary(std::string_view s, uint64_t at)
{
    return at == 0 || at == s.size() || (at < s.size() && (static_cast<uint8_t>(s[at]) & 0xC0) != 0x80);
}

void check(std::string_view s, uint64_t at, bool well_formed)
{
    auto ok = [&](uint64_t r) { return r <= s.size() && (!well_formed || on_boundary(s, r)); };
    uint64_t const from = doc::utf8::floor_boundary(s, at);
    uint64_t const next = doc::next_boundary(s, at);
    uint64_t const prev = doc::prev_boundary(s, at);
    require(ok(next) && ok(prev), "caret step off a boundary");
    require(next >= from && prev <= from, "caret step in the wrong direction");
    require(ok(doc::backspace_from(s, at)), "backspace off a boundary");
    require(ok(doc::word_start(s, at)) && ok(doc::word_end(s, at)), "word boundary off a boundary");
    auto [ws, we] = doc::word_at(s, at);
    auto [ss, se] = doc::sentence_at(s, at);
    require(ok(ws) && ok(we) && ws <= we, "word span");
    require(ok(ss) && ok(se) && ss <= se, "sentence span");
    doc::cluster::is_cluster_boundary(s, at);
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string_view raw(reinterpret_cast<char const*>(data) + 1, size - 1);
    std::string clean;
    for (size_t i = 0; i < raw.size();) {
        auto const d = doc::utf8::decode(raw, i);
        base::append_utf8(clean, d.c);
        i += d.len;
    }
    for (std::string_view s : { raw, std::string_view(clean) }) {
        bool const well_formed = s.data() == clean.data();
        uint64_t const at = s.empty() ? data[0] : data[0] % (s.size() + 2);
        check(s, at, well_formed);
        check(s, s.size() / 2, well_formed);
        for (auto start : doc::cluster::cluster_starts(s))
            require(start < s.size() && (!well_formed || on_boundary(s, start)), "cluster start off a boundary");
        for (auto brk : doc::cluster::myanmar_breaks(s))
            require(brk < s.size(), "Myanmar break outside the text");
        doc::text_walk::count_words(s);
    }
    return 0;
}
