#include "engine/doc/styles/table_style.h"

namespace vellomar::doc {

namespace {

    // The fixed fields in which a region keeps its character formatting, shading and
    // borders; the whole table has no character formatting here, and the map-only regions
    // have none of these.
    template <class Parts> struct SimpleFields {
        decltype(&std::declval<Parts&>().headerChr) chr = nullptr;
        decltype(&std::declval<Parts&>().fill) fill = nullptr;
        decltype(&std::declval<Parts&>().borders) borders = nullptr;
    };

    template <class Parts> std::optional<SimpleFields<Parts>> simple_fields(Parts& p, TablePart part)
    {
        switch (part) {
        case TablePart::WholeTable:
            return SimpleFields<Parts> { nullptr, &p.fill, &p.borders };
        case TablePart::FirstRow:
            return SimpleFields<Parts> { &p.headerChr, &p.headerFill, &p.headerBorders };
        case TablePart::LastRow:
            return SimpleFields<Parts> { &p.totalChr, &p.totalFill, &p.totalBorders };
        case TablePart::FirstCol:
            return SimpleFields<Parts> { &p.firstColChr, &p.firstColFill, &p.firstColBorders };
        case TablePart::LastCol:
            return SimpleFields<Parts> { &p.lastColChr, &p.lastColFill, &p.lastColBorders };
        case TablePart::Band1Vert:
            return SimpleFields<Parts> { &p.colBandChr, &p.colBandFill, &p.colBandBorders };
        case TablePart::Band1Horz:
            return SimpleFields<Parts> { &p.bandChr, &p.bandFill, &p.bandBorders };
        default:
            return std::nullopt;
        }
    }

    bool has_side(Borders const& b) { return b.top || b.left || b.bottom || b.right || b.between || b.inside_v; }

    template <class T> void take_present(std::optional<T>& target, std::optional<T> const& top)
    {
        if (top)
            target = top;
    }

}

namespace table_part {
    std::optional<TablePart> from_ooxml(std::string_view name) { return from_spelling<TablePart>(name); }
}

void merge_borders(std::optional<Borders>& target, std::optional<Borders> const& top)
{
    if (!top)
        return;
    if (!target) {
        target = top;
        return;
    }
    take_present(target->top, top->top);
    take_present(target->left, top->left);
    take_present(target->bottom, top->bottom);
    take_present(target->right, top->right);
    take_present(target->between, top->between);
    take_present(target->inside_v, top->inside_v);
}

bool PartFormat::is_empty() const { return chr == CharProps {} && !fill && !borders && !align && !vAlign; }

void PartFormat::overlay(PartFormat const& other)
{
    chr.overlay(other.chr);
    take_present(fill, other.fill);
    merge_borders(borders, other.borders);
    take_present(align, other.align);
    take_present(vAlign, other.vAlign);
}

PartFormat TableStyleParts::part(TablePart p) const
{
    auto entry = regions.find(p);
    PartFormat const* stored = entry == regions.end() ? nullptr : &entry->second;
    auto fields = simple_fields(*this, p);
    if (!fields)
        return stored ? *stored : PartFormat {};
    PartFormat out;
    if (fields->chr)
        out.chr = *fields->chr;
    out.fill = *fields->fill;
    out.borders = *fields->borders;
    if (p == TablePart::LastRow && totalBorderTop) {
        // The total row's top line is kept apart; a box that has a top of its own keeps it.
        if (!out.borders)
            out.borders.emplace();
        if (!out.borders->top)
            out.borders->top = totalBorderTop;
    }
    if (stored) {
        out.vAlign = stored->vAlign;
        if (p != TablePart::WholeTable)
            out.align = stored->align;
    }
    return out;
}

void TableStyleParts::set_part(TablePart p, PartFormat format)
{
    PartFormat remainder;
    if (auto fields = simple_fields(*this, p)) {
        if (fields->chr)
            *fields->chr = std::move(format.chr);
        *fields->fill = format.fill;
        if (p == TablePart::LastRow) {
            totalBorderTop.reset();
            totalBorders.reset();
            if (format.borders) {
                totalBorderTop = format.borders->top;
                Borders rest = *format.borders;
                rest.top.reset();
                if (has_side(rest))
                    totalBorders = std::move(rest);
            }
        } else {
            *fields->borders = std::move(format.borders);
        }
        remainder.vAlign = format.vAlign;
        if (p != TablePart::WholeTable)
            remainder.align = format.align;
    } else {
        remainder = std::move(format);
    }
    if (remainder.is_empty())
        regions.erase(p);
    else
        regions[p] = std::move(remainder);
}

void TableStyleParts::overlay(TableStyleParts const& o)
{
    for (auto member : { &TableStyleParts::headerChr, &TableStyleParts::bandChr, &TableStyleParts::firstColChr,
             &TableStyleParts::totalChr, &TableStyleParts::lastColChr, &TableStyleParts::colBandChr })
        (this->*member).overlay(o.*member);
    for (auto member : { &TableStyleParts::fill, &TableStyleParts::headerFill, &TableStyleParts::bandFill,
             &TableStyleParts::firstColFill, &TableStyleParts::lastColFill, &TableStyleParts::totalFill,
             &TableStyleParts::colBandFill })
        take_present(this->*member, o.*member);
    take_present(cellMargins, o.cellMargins);
    take_present(bandSize, o.bandSize);
    take_present(colBandSize, o.colBandSize);
    take_present(totalBorderTop, o.totalBorderTop);
    for (auto member : { &TableStyleParts::borders, &TableStyleParts::headerBorders, &TableStyleParts::bandBorders,
             &TableStyleParts::firstColBorders, &TableStyleParts::lastColBorders, &TableStyleParts::totalBorders,
             &TableStyleParts::colBandBorders })
        merge_borders(this->*member, o.*member);
    for (auto const& [p, format] : o.regions)
        regions[p].overlay(format);
}

}
