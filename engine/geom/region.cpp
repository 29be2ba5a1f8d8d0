#include "engine/geom/region.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vellomar::geom::region {

namespace {

    // Regions whose offices use US Letter paper.
    constexpr std::array<std::string_view, 14> kLetterRegions { "BZ", "CA", "CL", "CO", "CR", "GT", "MX", "NI", "PA",
        "PH", "PR", "SV", "US", "VE" };

    // Regions that measure in inches.
    constexpr std::array<std::string_view, 3> kInchRegions { "LR", "MM", "US" };

    // Languages that write a decimal comma.
    constexpr std::array<std::string_view, 47> kCommaLanguages { "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de",
        "el", "es", "et", "eu", "fi", "fo", "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lb",
        "lt", "lv", "mk", "nb", "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk",
        "uz", "vi" };

    // Regions where English is written with a decimal comma.
    constexpr std::array<std::string_view, 42> kEnglishCommaRegions { "AR", "AT", "BE", "BG", "BO", "BR", "CL", "CO",
        "CZ", "DE", "DK", "EC", "EE", "ES", "FI", "FR", "GR", "HR", "HU", "ID", "IS", "IT", "LT", "LU", "LV", "NL",
        "NO", "PL", "PT", "PY", "RO", "RS", "RU", "SE", "SI", "SK", "TR", "UA", "UY", "VE", "VN", "ZA" };

    // Spanish-speaking regions of the Americas that write a decimal point.
    constexpr std::array<std::string_view, 11> kSpanishPointRegions { "CU", "DO", "GT", "HN", "MX", "NI", "PA", "PE",
        "PR", "SV", "US" };

    template <size_t N> bool contains(std::array<std::string_view, N> const& list, std::string_view value)
    {
        return std::find(list.begin(), list.end(), value) != list.end();
    }

    bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
    char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
    char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

    bool all_of(std::string_view s, bool (*pred)(char)) { return std::all_of(s.begin(), s.end(), pred); }

    bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

    std::string_view trim(std::string_view s)
    {
        while (!s.empty() && is_white(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && is_white(s.back()))
            s.remove_suffix(1);
        return s;
    }

    bool equal_ignoring_ascii_case(std::string_view a, std::string_view b)
    {
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
    }

    // The first `count` characters of UTF-8 text (a character is a lead byte and its
    // continuation bytes).
    std::string_view first_characters(std::string_view s, size_t count)
    {
        size_t seen = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if ((uint8_t(s[i]) & 0xC0) != 0x80) {
                if (seen == count)
                    return s.substr(0, i);
                ++seen;
            }
        }
        return s;
    }

}

Region Region::from_tag(std::string_view tag)
{
    std::string_view text = first_characters(tag, 64);
    // A POSIX code set or modifier ("de_DE.UTF-8", "sr_RS@latin") says nothing of the region.
    text = text.substr(0, std::min(text.find('@'), text.find('.')));
    text = trim(text);
    if (text.empty() || equal_ignoring_ascii_case(text, "posix") || equal_ignoring_ascii_case(text, "c"))
        return Region {};

    std::vector<std::string_view> subtags;
    for (;;) {
        size_t const end = text.find_first_of("-_");
        subtags.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    std::string_view const first = subtags.front();
    if (first.size() < 2 || first.size() > 3 || !all_of(first, is_ascii_letter))
        return Region {};

    Region result;
    result.language.clear();
    for (char c : first)
        result.language.push_back(lower(c));
    result.region.clear();
    for (size_t i = 1; i < subtags.size(); ++i) {
        std::string_view const piece = subtags[i];
        if (piece.size() == 2 && all_of(piece, is_ascii_letter)) {
            for (char c : piece)
                result.region.push_back(upper(c));
            break;
        }
        if (piece.size() == 3 && all_of(piece, is_ascii_digit)) {
            result.region = std::string(piece);
            break;
        }
        // An extension or private-use marker ends the part of the tag that can name a region;
        // scripts, variants and empty pieces are passed over.
        if (piece.size() == 1)
            break;
    }
    if (result.region.empty() && result.language == "en")
        result.region = "US";
    return result;
}

PaperSize Region::paper() const
{
    bool letter = false;
    if (paper_override)
        letter = *paper_override == PaperChoice::Letter;
    else
        letter = contains(kLetterRegions, region);
    return *paper_by_name(letter ? "Letter" : "A4");
}

Unit Region::units() const
{
    if (units_override)
        return *units_override == UnitsChoice::Inches ? Unit::Inches : Unit::Centimeters;
    return contains(kInchRegions, region) ? Unit::Inches : Unit::Centimeters;
}

char Region::decimal() const
{
    if (contains(kCommaLanguages, language)) {
        if (language == "de" && (region == "CH" || region == "LI"))
            return '.';
        if (language == "it" && region == "CH")
            return '.';
        if (language == "es" && (region == "419" || contains(kSpanishPointRegions, region)))
            return '.';
        return ',';
    }
    if (language == "en")
        return contains(kEnglishCommaRegions, region) ? ',' : '.';
    return '.';
}

}
