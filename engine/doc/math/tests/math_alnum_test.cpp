#include "engine/doc/math/math.h"

#include <gmock/gmock.h>

using namespace vellomar::doc;

namespace {

struct Case {
    char32_t c;
    bool bold, italic;
    MScr scr;
    char32_t want;
};

constexpr MScr R = MScr::Roman, S = MScr::Script, F = MScr::Fraktur, D = MScr::DoubleStruck, SS = MScr::SansSerif,
               M = MScr::Monospace;

}

TEST(MathAlnum, Table)
{
    Case const cases[] = {
        // Letters, by alphabet and style, with the Letterlike holes.
        { 'a', false, false, R, 'a' },
        { 'A', false, true, R, 0x1D434 },
        { 'h', false, true, R, 0x210E },
        { 'h', true, true, R, 0x1D489 },
        { 'z', true, false, R, 0x1D41A + 25 },
        { 'B', false, false, S, 0x212C },
        { 'B', false, true, S, 0x212C },
        { 'B', true, false, S, 0x1D4D1 },
        { 'a', false, false, S, 0x1D4B6 },
        { 'o', false, false, S, 0x2134 },
        { 'C', false, false, F, 0x212D },
        { 'C', true, false, F, 0x1D56E },
        { 'a', false, false, F, 0x1D51E },
        { 'R', false, false, D, 0x211D },
        { 'R', true, true, D, 0x211D },
        { 'A', false, false, D, 0x1D538 },
        { 'a', false, false, SS, 0x1D5BA },
        { 'a', true, true, SS, 0x1D656 },
        { 'a', false, true, SS, 0x1D622 },
        { 'A', true, false, SS, 0x1D5D4 },
        { 'a', true, true, M, 0x1D68A },
        // Digits.
        { '0', true, false, R, 0x1D7CE },
        { '0', false, true, R, '0' },
        { '1', false, false, D, 0x1D7D9 },
        { '5', false, false, S, '5' },
        { '5', true, false, F, '5' },
        { '9', false, false, SS, 0x1D7E2 + 9 },
        { '9', true, false, SS, 0x1D7EC + 9 },
        { '3', false, false, M, 0x1D7F9 },
        // Greek and the italic-only symbols, in Roman only.
        { 0x0391, true, false, R, 0x1D6A8 },
        { 0x03A9, false, true, R, 0x1D6E2 + 24 },
        { 0x03A2, true, true, R, 0x03A2 },
        { 0x03A2, false, true, R, 0x03A2 },
        { 0x03B1, true, true, R, 0x1D736 },
        { 0x03C9, false, true, R, 0x1D6FC + 24 },
        { 0x03B1, false, false, R, 0x03B1 },
        { 0x03B1, false, true, S, 0x03B1 },
        { 0x03B1, true, false, D, 0x03B1 },
        { 0x2202, true, false, R, 0x2202 },
        { 0x2202, false, true, R, 0x1D715 },
        { 0x2202, true, true, R, 0x1D736 + 25 },
        { 0x03D6, false, true, R, 0x1D6FC + 31 },
        { 0x03F5, true, true, R, 0x1D736 + 26 },
        // Everything else passes through.
        { '+', true, true, R, '+' },
        { 0x00E9, false, true, R, 0x00E9 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(c.c) << " bold " << c.bold << " italic "
                                        << c.italic << " scr " << int(c.scr));
        EXPECT_EQ(uint32_t(math_alnum(c.c, c.bold, c.italic, c.scr)), uint32_t(c.want));
    }
}
