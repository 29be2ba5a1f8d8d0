// Style resolution over a style sheet, a paragraph's and a run's formatting and a table
// cell read from arbitrary JSON text. Sheets come from files, so their chains may be
// cyclic, their values out of range or not finite and their ids repeated: whatever they
// hold, every resolved length is finite and within its bounds, the resolved records write
// as JSON, and the table-style patches come out without failing.

#include "engine/doc/resolve/resolve.h"
#include "engine/doc/resolve/resolved_json.h"
#include "engine/doc/resolve/table_parts.h"
#include "engine/doc/styles/style_sheet_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vellomar;

namespace {

struct Input {
    doc::StyleSheet sheet = doc::StyleSheet::empty();
    doc::ParaProps para;
    doc::CharProps run;
    std::string tableStyle;
    uint32_t row = 0;
    uint32_t col = 0;
    uint32_t rows = 1;
    uint32_t cols = 1;
    uint32_t look = 0;
};

constexpr auto input_json = json::record<Input>("Input", json::defaults, json::field("sheet", &Input::sheet),
    json::field("para", &Input::para), json::field("run", &Input::run), json::field("tableStyle", &Input::tableStyle),
    json::field("row", &Input::row), json::field("col", &Input::col), json::field("rows", &Input::rows),
    json::field("cols", &Input::cols), json::field("look", &Input::look));
constexpr auto const& json_record(Input const*) { return input_json; }

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "resolve fuzz: %s\n", what);
        std::abort();
    }
}

void within(float v, float low, float high, char const* what)
{
    require(std::isfinite(v) && v >= low && v <= high, what);
}

void check(doc::ResolvedPara const& r)
{
    for (float v : { r.indentLeft, r.indentRight, r.indentFirst })
        within(v, -1584, 1584, "an indent out of range");
    within(r.spaceBefore, 0, 1584, "space before out of range");
    within(r.spaceAfter, 0, 1584, "space after out of range");
    within(r.dropCapDistance, 0, 1584, "drop cap distance out of range");
    within(r.lineSpacing.value, 0, 1584, "line spacing out of range");
    for (float v : r.padding)
        within(v, 0, 1584, "padding out of range");
    for (float v : r.indentChars)
        within(v, -1584, 1584, "character indent out of range");
    for (size_t i = 1; i < r.tabs.size(); ++i)
        require(r.tabs[i - 1].pos <= r.tabs[i].pos, "tab stops out of order");
    require(r.dropCap <= 10, "drop cap over 10 lines");
    require(!r.outlineLevel || *r.outlineLevel < 9, "outline level 9 kept");
    require(doc::to_value(r).is_object(), "a paragraph that does not write");
}

void check(doc::ResolvedChar const& r)
{
    within(r.size, 1, 1638, "size out of range");
    within(r.sizeCs, 1, 1638, "complex size out of range");
    within(r.spacing, -100, 100, "spacing out of range");
    within(r.scale, 1, 600, "scale out of range");
    within(r.position, -800, 800, "position out of range");
    within(r.kern, 0, 1638, "kern out of range");
    require(doc::to_value(r).is_object(), "a run that does not write");
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto input = json::from_text<Input>(text);
    if (!input)
        return 0;
    doc::StyleSheet const& sheet = input->sheet;
    check(doc::resolve_para(sheet, input->para));
    check(doc::resolve_char(sheet, input->para.style, input->run));
    if (input->para.style)
        (void)doc::indents_over_list(sheet, *input->para.style);

    auto const table = doc::table_style(sheet, input->tableStyle);
    if (!table)
        return 0;
    doc::TableLook const look { bool(input->look & 1), bool(input->look & 2), bool(input->look & 4),
        bool(input->look & 8), bool(input->look & 16), bool(input->look & 32) };
    doc::PartSet const parts = doc::PartSet::of_cell(look, table->parts.bandSize.value_or(0),
        table->parts.colBandSize.value_or(0), input->row, input->rows, input->col, 1, input->cols);
    require(parts.contains(doc::TablePart::WholeTable) && parts.bits >> 13 == 0, "a part set without the table");
    doc::CellFormat const cell = doc::cell_format(*table, parts);
    check(doc::resolve_para_in(sheet, input->para, &cell.para));
    check(doc::resolve_char_in(sheet, input->para.style, &cell.chr, input->run));
    (void)doc::part_borders(cell.borders, input->row, input->rows, input->col == 0, input->col + 1 >= input->cols);
    (void)doc::table_char_patch(sheet, input->para.style, input->run.style, cell.chr);
    (void)doc::table_para_patch(sheet, input->para.style, cell.para);
    return 0;
}
