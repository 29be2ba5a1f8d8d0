#include "engine/doc/styles/gallery.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellomar::doc {

namespace {

    // Every value of the gallery lives in the tables of this file; the functions below only
    // turn rows into styles. Colours are the red, green and blue bytes as six hex digits.
    constexpr Rgb rgb(uint32_t hex) { return Rgb { uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex) }; }

    // What a paragraph or character style of the gallery sets. Unset members stay absent in
    // the style, so a style neither sets nor clears what its row leaves out.
    struct Look {
        // Paragraph formatting.
        std::optional<float> indentLeft {};
        std::optional<float> indentRight {};
        std::optional<float> spaceBefore {};
        std::optional<float> spaceAfter {};
        std::optional<float> lineMultiple {};
        std::optional<bool> contextualSpacing {};
        std::optional<Align> align {};
        std::optional<uint8_t> outlineLevel {};
        bool headerTabs = false; // a centre stop at 234 and a right stop at 468
        std::optional<uint32_t> rules {}; // top and bottom lines of this colour, 10 points off the text
        // Character formatting.
        std::optional<std::string_view> font {};
        std::optional<float> size {};
        std::optional<bool> bold {};
        std::optional<bool> italic {};
        std::optional<bool> smallCaps {};
        std::optional<float> spacing {};
        std::optional<float> kern {};
        std::optional<uint32_t> color {};
        std::optional<Underline> underline {};
        std::optional<VertAlign> vertAlign {};
    };

    struct Row {
        std::string_view id;
        std::string_view name;
        StyleKind kind;
        std::optional<std::string_view> basedOn;
        std::optional<std::string_view> next;
        uint32_t priority;
        bool quick;
        Look look {};
        bool hidden = false;
    };

    constexpr std::string_view kDpf = "DefaultParagraphFont";
    constexpr auto kPara = StyleKind::Paragraph;
    constexpr auto kChar = StyleKind::Character;

    // The styles before the headings.
    constexpr std::array lead_rows {
        Row { "Normal", "Normal", kPara, {}, {}, 0, true, {} },
        Row { kDpf, "Default Paragraph Font", kChar, {}, {}, 1, false, {}, true },
        Row { "NoSpacing", "No Spacing", kPara, "Normal", {}, 1, true, { .spaceAfter = 0, .lineMultiple = 1 } },
    };

    struct HeadingRow {
        std::string_view font;
        float size;
        uint32_t color;
        std::optional<bool> italic;
        float spaceBefore;
        float spaceAfter;
    };

    // Heading 1 to Heading 9.
    constexpr std::array<HeadingRow, 9> heading_rows { {
        { "Aptos Display", 20, 0x0F4761, {}, 18, 4 },
        { "Aptos Display", 16, 0x0F4761, {}, 8, 4 },
        { "Aptos", 14, 0x0F4761, {}, 8, 4 },
        { "Aptos", 12, 0x0F4761, true, 4, 2 },
        { "Aptos", 12, 0x0F4761, {}, 4, 2 },
        { "Aptos", 12, 0x595959, true, 2, 0 },
        { "Aptos", 12, 0x595959, {}, 2, 0 },
        { "Aptos", 12, 0x272727, true, 0, 0 },
        { "Aptos", 12, 0x272727, {}, 0, 0 },
    } };

    constexpr Look kNoteText { .spaceAfter = 0, .lineMultiple = 1, .size = 10 };
    constexpr Look kHeaderFooter { .spaceAfter = 0, .lineMultiple = 1, .headerTabs = true };
    constexpr Look kNoteReference { .vertAlign = VertAlign::Superscript };

    // The styles between the headings and the table-of-contents levels.
    constexpr std::array body_rows {
        Row { "Title", "Title", kPara, "Normal", "Normal", 10, true,
            { .spaceAfter = 4,
                .lineMultiple = 1,
                .contextualSpacing = true,
                .font = "Aptos Display",
                .size = 28,
                .spacing = -0.5f,
                .kern = 14 } },
        Row { "Subtitle", "Subtitle", kPara, "Normal", "Normal", 11, true,
            { .size = 14, .spacing = 0.75f, .color = 0x595959 } },
        Row { "SubtleEmphasis", "Subtle Emphasis", kChar, kDpf, {}, 19, true, { .italic = true, .color = 0x404040 } },
        Row { "Emphasis", "Emphasis", kChar, kDpf, {}, 20, true, { .italic = true } },
        Row { "IntenseEmphasis", "Intense Emphasis", kChar, kDpf, {}, 21, true, { .italic = true, .color = 0x0F4761 } },
        Row { "Strong", "Strong", kChar, kDpf, {}, 22, true, { .bold = true } },
        Row { "Quote", "Quote", kPara, "Normal", "Normal", 29, true,
            { .spaceBefore = 8, .align = Align::Center, .italic = true, .color = 0x404040 } },
        Row { "IntenseQuote", "Intense Quote", kPara, "Normal", "Normal", 30, true,
            { .indentLeft = 43.2f,
                .indentRight = 43.2f,
                .spaceBefore = 18,
                .spaceAfter = 18,
                .align = Align::Center,
                .rules = 0x0F4761,
                .italic = true,
                .color = 0x0F4761 } },
        Row { "SubtleReference", "Subtle Reference", kChar, kDpf, {}, 31, true,
            { .smallCaps = true, .color = 0x5A5A5A } },
        Row { "IntenseReference", "Intense Reference", kChar, kDpf, {}, 32, true,
            { .bold = true, .smallCaps = true, .spacing = 0.25f, .color = 0x0F4761 } },
        Row {
            "BookTitle", "Book Title", kChar, kDpf, {}, 33, true, { .bold = true, .italic = true, .spacing = 0.25f } },
        Row { "ListParagraph", "List Paragraph", kPara, "Normal", {}, 34, true,
            { .indentLeft = 36, .contextualSpacing = true } },
        Row { "Hyperlink", "Hyperlink", kChar, kDpf, {}, 99, false,
            { .color = 0x467886, .underline = Underline::Single } },
        Row { "Caption", "Caption", kPara, "Normal", "Normal", 35, false,
            { .spaceAfter = 10, .lineMultiple = 1, .size = 9, .italic = true, .color = 0x0E2841 } },
        Row { "Header", "Header", kPara, "Normal", {}, 99, false, kHeaderFooter },
        Row { "Footer", "Footer", kPara, "Normal", {}, 99, false, kHeaderFooter },
        Row { "FootnoteText", "Footnote Text", kPara, "Normal", {}, 99, false, kNoteText },
        Row { "FootnoteReference", "Footnote Reference", kChar, kDpf, {}, 99, false, kNoteReference },
        Row { "EndnoteText", "Endnote Text", kPara, "Normal", {}, 99, false, kNoteText },
        Row { "EndnoteReference", "Endnote Reference", kChar, kDpf, {}, 99, false, kNoteReference },
        Row { "TOCHeading", "TOC Heading", kPara, "Heading1", "Normal", 39, false,
            { .spaceBefore = 12, .outlineLevel = 9 } },
    };

    // Table of contents levels: TOC n is indented by (n - 1) times this.
    constexpr float kTocStep = 12;
    constexpr Look kTocLook { .spaceAfter = 5 };
    constexpr uint32_t kTocPriority = 39;

    // The table styles. Every line they draw is a single half-point line flush with the text.
    constexpr uint32_t kWhite = 0xFFFFFF;

    enum class Lines : uint8_t { AllSix, OuterFour };

    struct TableDesign {
        std::string_view id {};
        std::string_view name {};
        bool headerBold = true;
        std::optional<uint32_t> headerColor {};
        bool firstColBold = false;
        Lines lines = Lines::AllSix;
        uint32_t lineColor = 0;
        std::optional<uint32_t> totalTop {};
        std::optional<uint32_t> headerFill {};
        std::optional<uint32_t> bandFill {};
    };

    constexpr std::array neutral_designs {
        TableDesign { .id = "PlainTable1",
            .name = "Plain Table 1",
            .firstColBold = true,
            .lineColor = 0xBFBFBF,
            .bandFill = 0xF2F2F2 },
        TableDesign {
            .id = "GridTable1Light", .name = "Grid Table 1 Light", .firstColBold = true, .lineColor = 0x999999 },
    };

    struct Accent {
        std::string_view name;
        uint32_t color;
        uint32_t light;
    };

    constexpr std::array<Accent, 4> accents { {
        { "Blue", 0x156082, 0xC1E4F5 },
        { "Orange", 0xE97132, 0xFBE2D5 },
        { "Green", 0x196B24, 0xC1F0C8 },
        { "Purple", 0x712E8D, 0xE5D2EE },
    } };

    // The accent names are joined to these; the names hold an en dash (U+2013).
    constexpr std::string_view kGridId = "GridTable4Accent";
    constexpr std::string_view kGridName = "Grid Table 4 \u2013 ";
    constexpr std::string_view kListId = "ListTable3Accent";
    constexpr std::string_view kListName = "List Table 3 \u2013 ";

    // Ids and names of the accent designs are built at run time, so the designs hand the
    // strings over separately.
    TableDesign grid_design(Accent const& a)
    {
        return { .headerColor = kWhite,
            .firstColBold = true,
            .lineColor = a.light,
            .headerFill = a.color,
            .bandFill = a.light };
    }

    TableDesign list_design(Accent const& a)
    {
        return { .headerColor = kWhite,
            .lines = Lines::OuterFour,
            .lineColor = a.color,
            .totalTop = a.color,
            .headerFill = a.color };
    }

    Border line(std::optional<Rgb> color, float space = 0)
    {
        return Border { .style = BorderStyle::Single, .width = 0.5f, .color = color, .space = space };
    }

    Borders box(Lines lines, std::optional<Rgb> color)
    {
        Borders b;
        b.top = b.left = b.bottom = b.right = line(color);
        if (lines == Lines::AllSix) {
            b.between = line(color);
            b.inside_v = line(color);
        }
        return b;
    }

    // No space after and single line spacing: the paragraph part of every table style but
    // "TableNormal".
    ParaProps table_para()
    {
        ParaProps p;
        p.spaceAfter = 0.0f;
        p.lineSpacing = LineSpacing::multiple(1);
        return p;
    }

    void apply(Look const& look, ParaProps& para, CharProps& chr)
    {
        para.indentLeft = look.indentLeft;
        para.indentRight = look.indentRight;
        para.spaceBefore = look.spaceBefore;
        para.spaceAfter = look.spaceAfter;
        if (look.lineMultiple)
            para.lineSpacing = LineSpacing::multiple(*look.lineMultiple);
        para.contextualSpacing = look.contextualSpacing;
        para.align = look.align;
        para.outlineLevel = look.outlineLevel;
        if (look.headerTabs)
            para.tabs = std::vector<TabStop> { { 234, TabAlign::Center, TabLeader::None },
                { 468, TabAlign::Right, TabLeader::None } };
        if (look.rules) {
            para.borders.emplace();
            para.borders->top = para.borders->bottom = line(rgb(*look.rules), 10);
        }
        if (look.font)
            chr.font = std::string(*look.font);
        chr.size = look.size;
        chr.bold = look.bold;
        chr.italic = look.italic;
        chr.small_caps = look.smallCaps;
        chr.spacing = look.spacing;
        chr.kern = look.kern;
        if (look.color)
            chr.color = TextColor::of(rgb(*look.color));
        chr.underline = look.underline;
        chr.vert_align = look.vertAlign;
    }

    Style style_of(Row const& row)
    {
        if (row.kind == kChar && row.basedOn == kDpf) {
            ParaProps unused;
            CharProps chr;
            apply(row.look, unused, chr);
            Style s = builtin_char_style(row.id, row.name, row.priority, std::move(chr));
            s.quick = row.quick;
            return s;
        }
        Style s;
        s.id = row.id;
        s.name = row.name;
        s.kind = row.kind;
        if (row.basedOn)
            s.basedOn = std::string(*row.basedOn);
        if (row.next)
            s.next = std::string(*row.next);
        apply(row.look, s.para, s.chr);
        s.priority = row.priority;
        s.quick = row.quick;
        s.hidden = row.hidden;
        s.builtin = true;
        return s;
    }

    Style heading(size_t level, HeadingRow const& row)
    {
        std::string const n = std::to_string(level);
        Style s = style_of(Row { "", "", kPara, "Normal", "Normal", uint32_t(9 + level), level < 4,
            { .spaceBefore = row.spaceBefore,
                .spaceAfter = row.spaceAfter,
                .outlineLevel = uint8_t(level - 1),
                .font = row.font,
                .size = row.size,
                .italic = row.italic,
                .color = row.color } });
        s.id = "Heading" + n;
        s.name = "Heading " + n;
        s.linked = s.id + "Char";
        s.para.keepNext = true;
        s.para.keepLines = true;
        return s;
    }

    Style toc_level(size_t n)
    {
        Look look = kTocLook;
        look.indentLeft = kTocStep * float(n - 1);
        Style s = style_of(Row { "", "", kPara, "Normal", "Normal", kTocPriority, false, look });
        s.id = "TOC" + std::to_string(n);
        s.name = "TOC " + std::to_string(n);
        return s;
    }

    Style table_grid()
    {
        Style s;
        s.id = "TableGrid";
        s.name = "Table Grid";
        s.kind = StyleKind::Table;
        s.para = table_para();
        s.priority = 59;
        s.builtin = true;
        s.table.emplace();
        s.table->borders = box(Lines::AllSix, std::nullopt);
        return s;
    }

    Style table_normal()
    {
        Style s;
        s.id = "TableNormal";
        s.name = "Normal Table";
        s.kind = StyleKind::Table;
        s.hidden = true;
        s.builtin = true;
        return s;
    }

    Style design_style(std::string_view id, std::string_view name, TableDesign const& d)
    {
        TableStyleParts parts;
        parts.headerChr.bold = d.headerBold;
        if (d.headerColor)
            parts.headerChr.color = TextColor::of(rgb(*d.headerColor));
        if (d.firstColBold)
            parts.firstColChr.bold = true;
        parts.borders = box(d.lines, rgb(d.lineColor));
        if (d.totalTop)
            parts.totalBorderTop = line(rgb(*d.totalTop));
        if (d.headerFill)
            parts.headerFill = rgb(*d.headerFill);
        if (d.bandFill)
            parts.bandFill = rgb(*d.bandFill);
        return builtin_table_style(id, name, std::move(parts));
    }

}

std::vector<Style> table_styles()
{
    std::vector<Style> out;
    out.reserve(1 + neutral_designs.size() + 2 * accents.size());
    out.push_back(table_normal());
    for (TableDesign const& d : neutral_designs)
        out.push_back(design_style(d.id, d.name, d));
    for (Accent const& a : accents) {
        out.push_back(design_style(
            std::string(kGridId) + std::string(a.name), std::string(kGridName) + std::string(a.name), grid_design(a)));
        out.push_back(design_style(
            std::string(kListId) + std::string(a.name), std::string(kListName) + std::string(a.name), list_design(a)));
    }
    return out;
}

StyleSheet build_gallery()
{
    StyleSheet sheet = StyleSheet::empty();
    sheet.defaultChr.font = "Aptos";
    sheet.defaultChr.lang = "en-US";
    sheet.defaultChr.size = 12.0f;
    sheet.defaultChr.kern = 1.0f;
    sheet.defaultPara.spaceBefore = 0.0f;
    sheet.defaultPara.spaceAfter = 8.0f;
    sheet.defaultPara.lineSpacing = LineSpacing::multiple(1.15f);
    sheet.defaultPara.widowControl = true;
    sheet.defaultParaPresent = true;

    auto& styles = sheet.styles;
    styles.reserve(54);
    for (Row const& row : lead_rows)
        styles.push_back(style_of(row));
    for (size_t level = 1; level <= heading_rows.size(); ++level)
        styles.push_back(heading(level, heading_rows[level - 1]));
    for (Row const& row : body_rows)
        styles.push_back(style_of(row));
    for (size_t n = 1; n <= 9; ++n)
        styles.push_back(toc_level(n));
    styles.push_back(table_grid());
    for (Style& s : table_styles())
        styles.push_back(std::move(s));
    return sheet;
}

}
