#include "engine/doc/text/encoding.h"

#include "engine/doc/text/codepage_tables.h"

#include <array>

namespace vellomar::doc::encoding {

namespace {

    HighHalf const* windows_table(uint16_t code_page)
    {
        switch (code_page) {
        case 874:
            return &kCodePage874;
        case 1250:
            return &kCodePage1250;
        case 1251:
            return &kCodePage1251;
        case 1253:
            return &kCodePage1253;
        case 1254:
            return &kCodePage1254;
        case 1255:
            return &kCodePage1255;
        case 1256:
            return &kCodePage1256;
        case 1257:
            return &kCodePage1257;
        case 1258:
            return &kCodePage1258;
        case 10000:
            return &kCodePage10000;
        default:
            return nullptr;
        }
    }

    HighHalf const* oem_table(uint16_t code_page)
    {
        switch (code_page) {
        case 437:
            return &kCodePage437;
        case 737:
            return &kCodePage737;
        case 850:
            return &kCodePage850;
        case 852:
            return &kCodePage852;
        case 857:
            return &kCodePage857;
        case 866:
            return &kCodePage866;
        default:
            return nullptr;
        }
    }

    // What the DOS code pages showed for the control bytes 0x01 to 0x1F.
    constexpr std::array<char16_t, 31> kOemControls { 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,
        0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
        0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC };

}

char32_t cp1252(uint8_t byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    return kCodePage1252[byte - 0x80];
}

char32_t windows_byte(uint16_t code_page, uint8_t byte)
{
    if (auto const* t = windows_table(code_page))
        return byte < 0x80 ? char32_t(byte) : char32_t((*t)[byte - 0x80]);
    return cp1252(byte);
}

char32_t code_page_byte(uint16_t code_page, uint8_t byte)
{
    if (byte < 0x80)
        return byte;
    if (auto const* t = oem_table(code_page))
        return (*t)[byte - 0x80];
    return windows_byte(code_page, byte);
}

char32_t oem_byte(uint16_t code_page, uint8_t byte)
{
    if (byte == 0x00)
        return 0x00A0;
    if (byte < 0x20)
        return kOemControls[byte - 1];
    if (byte == 0x7F)
        return 0x2302;
    if (byte < 0x80)
        return byte;
    auto const* t = oem_table(code_page);
    return (t ? *t : kCodePage437)[byte - 0x80];
}

bool is_text_code_page(uint16_t code_page)
{
    switch (code_page) {
    case 437:
    case 737:
    case 850:
    case 852:
    case 857:
    case 866:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 10000:
        return true;
    default:
        return code_page >= 1250 && code_page <= 1258;
    }
}

}
