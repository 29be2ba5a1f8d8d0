#include "engine/doc/text/encoding.h"
#include "engine/doc/text/symbol_fonts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vellomar::doc {
namespace {

    TEST(SymbolFonts, FindTablesByTrimmedNameIgnoringAsciiCase)
    {
        EXPECT_EQ(symbol_fonts::table(" wingdings 2 "), &symbol_fonts::kWingdings2);
        EXPECT_EQ(symbol_fonts::table("SYMBOL (pcl6)"), symbol_fonts::table("Symbol"));
        EXPECT_EQ(symbol_fonts::table("Wingdings2"), nullptr);
        EXPECT_EQ(symbol_fonts::table("Symbol MT"), nullptr);
        EXPECT_EQ(symbol_fonts::table(""), nullptr);
        EXPECT_TRUE(symbol_fonts::is_symbol_font("Webdings"));
        EXPECT_FALSE(symbol_fonts::is_symbol_font("Arial"));
    }

    TEST(SymbolFonts, MapCodesInBothRanges)
    {
        struct Case {
            char const* font;
            char32_t c;
            std::optional<char32_t> want;
        };
        for (auto const& c : std::vector<Case> {
                 { "Symbol", 0xF061, 0x03B1 },
                 { "Symbol", U'a', 0x03B1 },
                 { "Symbol", 0x60, std::nullopt },
                 { "Symbol", 0xAD, std::nullopt },
                 { "Symbol", 0xF0AD, 0x2191 }, // the private-use form of 0xAD still maps
                 { "Symbol", 0x1F, std::nullopt },
                 { "Symbol", 0xF0FF, std::nullopt },
                 { "Symbol", 0x100, std::nullopt },
                 { "Arial", U'a', std::nullopt },
                 { "Wingdings", 0x20, 0x20 },
                 { "Wingdings", 0x21, 0x1F589 },
                 { "Wingdings", 0x22, 0x2702 },
                 { "Wingdings", 0x4A, 0x263A },
                 { "Wingdings", 0xF051, 0x2708 },
                 { "Wingdings", 0x7F, std::nullopt },
                 { "Wingdings", 0xFF, std::nullopt },
                 { "Wingdings 2", 0x21, 0x1F58A },
                 { "Wingdings 2", 0x52, 0x2611 },
                 { "Wingdings 2", 0x54, 0x2612 },
                 { "Wingdings 2", 0xFA, std::nullopt },
                 { "Wingdings 3", 0x21, 0x2B60 },
                 { "Wingdings 3", 0x22, 0x2B62 },
                 { "Wingdings 3", 0xF1, std::nullopt },
                 { "Webdings", 0x21, 0x1F577 },
                 { "Webdings", 0x61, 0x2714 },
                 { "Webdings", 0x7F, std::nullopt },
             }) {
            SCOPED_TRACE(std::string(c.font) + " " + std::to_string(uint32_t(c.c)));
            EXPECT_EQ(symbol_fonts::symbol_char(c.font, c.c), c.want);
        }
        EXPECT_EQ(symbol_fonts::map_text("Wingdings", "J"), "\xE2\x98\xBA");
        EXPECT_EQ(symbol_fonts::map_text("Arial", "J"), "J");
        EXPECT_EQ(symbol_fonts::map_text("Symbol", "a`\xC3\x8F\xC3\xA9"), "\xCE\xB1`\xE2\x88\x89\xC3\xA9");
    }

    TEST(CodePages, SingleBytesAndTheWindows1252Exception)
    {
        using namespace encoding;
        EXPECT_EQ(cp1252(0x80), 0x20ACu);
        EXPECT_EQ(cp1252(0x81), 0x81u);
        EXPECT_EQ(cp1252(0x9D), 0x9Du);
        EXPECT_EQ(cp1252(0xE9), 0xE9u);
        EXPECT_EQ(windows_byte(1251, 0xC0), 0x0410u);
        EXPECT_EQ(windows_byte(1250, 0x81), 0xFFFDu);
        EXPECT_EQ(windows_byte(65001, 0x80), 0x20ACu);
        EXPECT_EQ(windows_byte(437, 0xB0), 0xB0u); // OEM pages are not Windows pages
        EXPECT_EQ(code_page_byte(437, 0xB0), 0x2591u);
        EXPECT_EQ(code_page_byte(857, 0xD5), 0xFFFDu);
        EXPECT_EQ(code_page_byte(932, 0x80), 0x20ACu);
        EXPECT_EQ(oem_byte(437, 0x01), 0x263Au);
        EXPECT_EQ(oem_byte(437, 0x00), 0xA0u);
        EXPECT_EQ(oem_byte(850, 0x7F), 0x2302u);
        EXPECT_EQ(oem_byte(850, 0x41), 0x41u);
        EXPECT_EQ(oem_byte(1252, 0x80), 0xC7u);
        EXPECT_TRUE(is_text_code_page(1252));
        EXPECT_TRUE(is_text_code_page(950));
        EXPECT_FALSE(is_text_code_page(65001));
        EXPECT_FALSE(is_text_code_page(1361));
    }

    TEST(CodePages, EveryPageAtItsEdgesAndOneUndefinedByte)
    {
        struct Case {
            uint16_t page;
            char32_t at80;
            char32_t atFF;
            uint8_t undefined; // 0 when the page defines every byte
        };
        for (auto const& c : std::vector<Case> {
                 { 437, 0x00C7, 0x00A0, 0 },
                 { 737, 0x0391, 0x00A0, 0 },
                 { 850, 0x00C7, 0x00A0, 0 },
                 { 852, 0x00C7, 0x00A0, 0 },
                 { 857, 0x00C7, 0x00A0, 0xE7 },
                 { 866, 0x0410, 0x00A0, 0 },
                 { 874, 0x20AC, 0xFFFD, 0xDB },
                 { 1250, 0x20AC, 0x02D9, 0x83 },
                 { 1251, 0x0402, 0x044F, 0x98 },
                 { 1252, 0x20AC, 0x00FF, 0 },
                 { 1253, 0x20AC, 0xFFFD, 0xAA },
                 { 1254, 0x20AC, 0x00FF, 0x8E },
                 { 1255, 0x20AC, 0xFFFD, 0xCA },
                 { 1256, 0x20AC, 0x06D2, 0 },
                 { 1257, 0x20AC, 0x02D9, 0xA1 },
                 { 1258, 0x20AC, 0x00FF, 0x8A },
                 { 10000, 0x00C4, 0x02C7, 0 },
             }) {
            SCOPED_TRACE(c.page);
            EXPECT_EQ(encoding::code_page_byte(c.page, 0x80), c.at80);
            EXPECT_EQ(encoding::code_page_byte(c.page, 0xFF), c.atFF);
            EXPECT_EQ(encoding::code_page_byte(c.page, 0x41), U'A');
            if (c.undefined) {
                EXPECT_EQ(encoding::code_page_byte(c.page, c.undefined), 0xFFFDu);
            }
        }
    }

}
}
