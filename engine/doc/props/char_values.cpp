#include "engine/doc/props/char_values.h"

#include "engine/doc/white_space.h"

#include <utility>

namespace vellomar::doc {

Underline underline_from_ooxml(std::string_view text)
{
    static constexpr std::pair<std::string_view, Underline> table[] = {
        { "none", Underline::None },
        { "single", Underline::Single },
        { "words", Underline::Words },
        { "double", Underline::Double },
        { "thick", Underline::Thick },
        { "dotted", Underline::Dotted },
        { "dottedHeavy", Underline::Dotted },
        { "dash", Underline::Dash },
        { "dashedHeavy", Underline::Dash },
        { "dashLong", Underline::Dash },
        { "dashLongHeavy", Underline::Dash },
        { "thickDash", Underline::Dash },
        { "dotDash", Underline::DotDash },
        { "dashDotHeavy", Underline::DotDash },
        { "dotDotDash", Underline::DotDotDash },
        { "dashDotDotHeavy", Underline::DotDotDash },
        { "wave", Underline::Wave },
        { "wavyHeavy", Underline::Wave },
        { "wavyDouble", Underline::DoubleWave },
    };
    for (auto const& [word, value] : table)
        if (word == text)
            return value;
    return Underline::Single;
}

Highlight highlight_from_ooxml(std::string_view text)
{
    // OOXML names seven of the colours differently from the model's own spellings.
    static constexpr std::pair<std::string_view, Highlight> table[] = {
        { "none", Highlight::None },
        { "yellow", Highlight::Yellow },
        { "green", Highlight::BrightGreen },
        { "cyan", Highlight::Turquoise },
        { "magenta", Highlight::Pink },
        { "blue", Highlight::Blue },
        { "red", Highlight::Red },
        { "darkBlue", Highlight::DarkBlue },
        { "darkCyan", Highlight::Teal },
        { "darkGreen", Highlight::Green },
        { "darkMagenta", Highlight::Violet },
        { "darkRed", Highlight::DarkRed },
        { "darkYellow", Highlight::DarkYellow },
        { "darkGray", Highlight::Gray50 },
        { "lightGray", Highlight::Gray25 },
        { "black", Highlight::Black },
        { "white", Highlight::White },
    };
    for (auto const& [word, value] : table)
        if (word == text)
            return value;
    return Highlight::None;
}

EmphasisMark emphasis_from_ooxml(std::string_view text)
{
    return from_spelling<EmphasisMark>(trim_white_space(text)).value_or(EmphasisMark::None);
}

std::optional<CombineBrackets> combine_brackets_from_ooxml(std::string_view text)
{
    return from_spelling<CombineBrackets>(text);
}

std::optional<Rgb> highlight_color(Highlight h)
{
    static constexpr Rgb palette[] = {
        {},
        { 255, 255, 0 },
        { 0, 255, 0 },
        { 0, 255, 255 },
        { 255, 0, 255 },
        { 0, 0, 255 },
        { 255, 0, 0 },
        { 0, 0, 128 },
        { 0, 128, 128 },
        { 0, 128, 0 },
        { 128, 0, 128 },
        { 128, 0, 0 },
        { 128, 128, 0 },
        { 128, 128, 128 },
        { 192, 192, 192 },
        { 0, 0, 0 },
        { 255, 255, 255 },
    };
    if (h == Highlight::None)
        return std::nullopt;
    return palette[static_cast<size_t>(h)];
}

std::string Ligatures::ooxml() const
{
    bool const flags[4] = { standard, contextual, historical, discretional };
    static constexpr std::string_view names[4] = { "standard", "contextual", "historical", "discretional" };
    int count = 0;
    for (bool f : flags)
        count += f;
    if (count == 0)
        return "none";
    if (count == 4)
        return "all";
    std::string out;
    for (int i = 0; i < 4; ++i) {
        if (!flags[i])
            continue;
        std::string name(names[i]);
        if (!out.empty())
            name[0] = char(name[0] - 'a' + 'A');
        out += name;
    }
    return out;
}

std::optional<Ligatures> Ligatures::from_ooxml(std::string_view text)
{
    for (int bits = 0; bits < 16; ++bits) {
        Ligatures const set { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0 };
        if (set.ooxml() == text)
            return set;
    }
    return std::nullopt;
}

}
