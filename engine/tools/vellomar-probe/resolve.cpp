// Style resolution and table-style regions from the command line. Sheets are "builtin" (the
// gallery) or a JSON file ("-" for standard input); resolved records are printed as their
// value trees (keys sorted).
//
//   vellomar-probe resolve para|char --sheet builtin|FILE [--para-style ID]
//       [--table-style ID --look all|LIST --cell R,C --rows N --cols M] [--nan FIELD] PROPS.json
//   vellomar-probe table parts --look all|LIST --bands R,C --rows N --cols M --cell R,C [--span S]
//   vellomar-probe table part-borders --sheet builtin|FILE --table-style ID --look all|LIST
//       --rows N --cols M --cell R,C [--span S]
//
// A look LIST names the flags headerRow, totalRow, bandedRows, firstColumn, lastColumn and
// bandedColumns, separated by commas ("none" for no flag). `--nan FIELD` makes that float
// of the direct formatting NaN, which JSON cannot carry.

#include "families.h"

#include "engine/doc/props/border_json.h"
#include "engine/doc/resolve/resolve.h"
#include "engine/doc/resolve/resolved_json.h"
#include "engine/doc/resolve/table_parts.h"
#include "engine/doc/styles/style_sheet_json.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <utility>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe resolve para|char --sheet builtin|FILE [--para-style ID]\n"
                   "           [--table-style ID --look all|LIST --cell R,C --rows N --cols M] [--nan FIELD] "
                   "PROPS.json\n"
                   "       vellomar-probe table parts --look all|LIST --bands R,C --rows N --cols M --cell R,C "
                   "[--span S]\n"
                   "       vellomar-probe table part-borders --sheet builtin|FILE --table-style ID --look all|LIST\n"
                   "           --rows N --cols M --cell R,C [--span S]\n",
            stderr);
        return 2;
    }

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }

    void print(std::string_view text)
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }

    // The options given as "--NAME VALUE"; what remains are the positional arguments.
    class Options {
    public:
        explicit Options(std::vector<std::string> args)
            : m_args(std::move(args))
        {
        }

        std::optional<std::string> take(std::string_view option)
        {
            for (size_t i = 0; i + 1 < m_args.size(); ++i) {
                if (m_args[i] == option) {
                    std::string value = m_args[i + 1];
                    m_args.erase(m_args.begin() + long(i), m_args.begin() + long(i) + 2);
                    return value;
                }
            }
            return std::nullopt;
        }

        std::vector<std::string> const& rest() const { return m_args; }

    private:
        std::vector<std::string> m_args;
    };

    std::optional<size_t> count(std::string_view text)
    {
        size_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return n;
    }

    std::optional<std::pair<size_t, size_t>> pair_of(std::string_view text)
    {
        size_t const comma = text.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        auto a = count(text.substr(0, comma));
        auto b = count(text.substr(comma + 1));
        if (!a || !b)
            return std::nullopt;
        return std::pair(*a, *b);
    }

    std::optional<doc::TableLook> look_of(std::string_view text)
    {
        using Flag = bool doc::TableLook::*;
        static constexpr std::pair<std::string_view, Flag> flags[] = {
            { "headerRow", &doc::TableLook::header_row },
            { "totalRow", &doc::TableLook::total_row },
            { "bandedRows", &doc::TableLook::banded_rows },
            { "firstColumn", &doc::TableLook::first_column },
            { "lastColumn", &doc::TableLook::last_column },
            { "bandedColumns", &doc::TableLook::banded_columns },
        };
        doc::TableLook look { false, false, false, false, false, false };
        if (text == "none")
            return look;
        if (text == "all") {
            for (auto const& flag : flags)
                look.*flag.second = true;
            return look;
        }
        size_t start = 0;
        for (;;) {
            size_t const end = std::min(text.find(',', start), text.size());
            std::string_view const name = text.substr(start, end - start);
            auto const* flag
                = std::find_if(std::begin(flags), std::end(flags), [name](auto const& f) { return f.first == name; });
            if (flag == std::end(flags))
                return std::nullopt;
            look.*flag->second = true;
            if (end == text.size())
                break;
            start = end + 1;
        }
        return look;
    }

    std::optional<doc::StyleSheet> sheet_of(
        std::string const& name, InputReader const& read_input, std::string& problem)
    {
        if (name == "builtin")
            return doc::StyleSheet::builtin();
        auto text = read_input(name, problem);
        if (!text)
            return std::nullopt;
        auto sheet = json::from_text<doc::StyleSheet>(*text);
        if (!sheet) {
            problem = name + ": " + sheet.error().message();
            return std::nullopt;
        }
        return std::move(*sheet);
    }

    // One cell of a table: its place and the table's size.
    struct Cell {
        doc::TableLook look;
        size_t row = 0;
        size_t col = 0;
        size_t span = 1;
        size_t rows = 1;
        size_t cols = 1;
    };

    // Reads --look, --cell, --rows, --cols and --span; says what is wrong, if anything.
    std::optional<Cell> cell_of(Options& options, std::string& problem)
    {
        auto look = options.take("--look");
        auto at = options.take("--cell");
        auto rows = options.take("--rows");
        auto cols = options.take("--cols");
        auto span = options.take("--span");
        if (!look || !at || !rows || !cols) {
            problem = "--look, --cell, --rows and --cols are needed together";
            return std::nullopt;
        }
        Cell cell;
        auto parsed_look = look_of(*look);
        auto place = pair_of(*at);
        auto row_count = count(*rows);
        auto col_count = count(*cols);
        auto span_count = span ? count(*span) : std::optional<size_t>(1);
        if (!parsed_look) {
            problem = "unknown look " + *look;
            return std::nullopt;
        }
        if (!place || !row_count || !col_count || !span_count) {
            problem = "cells, counts and spans are whole numbers (--cell R,C)";
            return std::nullopt;
        }
        cell.look = *parsed_look;
        cell.row = place->first;
        cell.col = place->second;
        cell.rows = *row_count;
        cell.cols = *col_count;
        cell.span = *span_count;
        return cell;
    }

    doc::PartSet parts_of(Cell const& c, uint32_t row_band, uint32_t col_band)
    {
        return doc::PartSet::of_cell(c.look, row_band, col_band, c.row, c.rows, c.col, c.span, c.cols);
    }

    doc::PartSet parts_of(Cell const& c, doc::TableStyleProps const& style)
    {
        return parts_of(c, style.parts.bandSize.value_or(0), style.parts.colBandSize.value_or(0));
    }

    // The floats of the direct formatting that --nan can spoil.
    template <class Props> using FloatField = std::pair<std::string_view, std::optional<float> Props::*>;

    constexpr FloatField<doc::ParaProps> para_floats[] = {
        { "indentLeft", &doc::ParaProps::indentLeft },
        { "indentRight", &doc::ParaProps::indentRight },
        { "indentFirst", &doc::ParaProps::indentFirst },
        { "indentLeftChars", &doc::ParaProps::indentLeftChars },
        { "indentRightChars", &doc::ParaProps::indentRightChars },
        { "indentFirstChars", &doc::ParaProps::indentFirstChars },
        { "spaceBefore", &doc::ParaProps::spaceBefore },
        { "spaceAfter", &doc::ParaProps::spaceAfter },
        { "dropCapDistance", &doc::ParaProps::dropCapDistance },
    };

    constexpr FloatField<doc::CharProps> char_floats[] = {
        { "size", &doc::CharProps::size },
        { "spacing", &doc::CharProps::spacing },
        { "scale", &doc::CharProps::scale },
        { "position", &doc::CharProps::position },
        { "kern", &doc::CharProps::kern },
        { "sizeCs", &doc::CharProps::size_cs },
    };

    template <class Props, size_t N>
    std::optional<std::string> spoil(Props& props, std::string_view name, FloatField<Props> const (&fields)[N])
    {
        std::string names;
        for (auto const& [field, member] : fields) {
            if (field == name) {
                props.*member = std::numeric_limits<float>::quiet_NaN();
                return std::nullopt;
            }
            names += (names.empty() ? "" : ", ") + std::string(field);
        }
        return "no float field " + std::string(name) + "; expected one of " + names;
    }

    template <class Props>
    int resolve_one(Options& options, InputReader const& read_input, doc::StyleSheet const& sheet,
        std::optional<std::string> const& para_style, std::optional<doc::TableStyleProps> const& table,
        std::optional<Cell> const& cell)
    {
        auto const nan = options.take("--nan");
        if (options.rest().size() != 2)
            return usage();
        std::string problem;
        auto text = read_input(options.rest()[1], problem);
        if (!text)
            return fail(problem);
        auto props = json::from_text<Props>(*text);
        if (!props)
            return fail(options.rest()[1] + ": " + props.error().message());
        std::optional<doc::CellFormat> format;
        if (table)
            format = doc::cell_format(*table, parts_of(*cell, *table));
        if constexpr (std::is_same_v<Props, doc::ParaProps>) {
            if (nan)
                if (auto bad = spoil(*props, *nan, para_floats))
                    return fail(*bad);
            if (para_style)
                props->style = *para_style;
            print(json::tree_to_compact(
                doc::to_value(doc::resolve_para_in(sheet, *props, format ? &format->para : nullptr))));
        } else {
            if (nan)
                if (auto bad = spoil(*props, *nan, char_floats))
                    return fail(*bad);
            print(json::tree_to_compact(
                doc::to_value(doc::resolve_char_in(sheet, para_style, format ? &format->chr : nullptr, *props))));
        }
        return 0;
    }

}

int resolve_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    Options options(args);
    auto const sheet_name = options.take("--sheet");
    auto const para_style = options.take("--para-style");
    auto const table_style_id = options.take("--table-style");
    if (!sheet_name || options.rest().empty())
        return usage();
    std::string problem;
    auto sheet = sheet_of(*sheet_name, read_input, problem);
    if (!sheet)
        return fail(problem);
    std::optional<doc::TableStyleProps> table;
    std::optional<Cell> cell;
    if (table_style_id) {
        table = doc::table_style(*sheet, *table_style_id);
        if (!table)
            return fail("no table style " + *table_style_id);
        cell = cell_of(options, problem);
        if (!cell)
            return fail(problem);
    }
    std::string const kind = options.rest()[0];
    if (kind == "para")
        return resolve_one<doc::ParaProps>(options, read_input, *sheet, para_style, table, cell);
    if (kind == "char")
        return resolve_one<doc::CharProps>(options, read_input, *sheet, para_style, table, cell);
    return usage();
}

int table_regions_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    Options options(args);
    std::string const op = options.rest().empty() ? "" : options.rest()[0];
    std::string problem;
    if (op == "parts") {
        auto bands_text = options.take("--bands");
        auto cell = cell_of(options, problem);
        if (!cell)
            return fail(problem);
        auto bands = bands_text ? pair_of(*bands_text) : std::optional<std::pair<size_t, size_t>>(std::pair(0, 0));
        constexpr size_t kMaxBand = std::numeric_limits<uint32_t>::max();
        if (!bands || bands->first > kMaxBand || bands->second > kMaxBand)
            return fail("band sizes are two numbers from 0 to 4294967295 (--bands R,C)");
        if (options.rest().size() != 1)
            return usage();
        doc::PartSet const set = parts_of(*cell, uint32_t(bands->first), uint32_t(bands->second));
        std::string names;
        for (doc::TablePart p : doc::PartSet::application_order())
            if (set.contains(p))
                names += (names.empty() ? "" : " ") + std::string(doc::spelling(p));
        print(names);
        print(std::to_string(set.bits));
        return 0;
    }
    if (op == "part-borders") {
        auto sheet_name = options.take("--sheet");
        auto style_id = options.take("--table-style");
        if (!sheet_name || !style_id)
            return usage();
        auto cell = cell_of(options, problem);
        if (!cell)
            return fail(problem);
        if (options.rest().size() != 1)
            return usage();
        auto sheet = sheet_of(*sheet_name, read_input, problem);
        if (!sheet)
            return fail(problem);
        auto table = doc::table_style(*sheet, *style_id);
        if (!table)
            return fail("no table style " + *style_id);
        doc::CellFormat const format = doc::cell_format(*table, parts_of(*cell, *table));
        bool const last_col = cell->col >= cell->cols || cell->span >= cell->cols - cell->col;
        print(json::to_compact(doc::part_borders(format.borders, cell->row, cell->rows, cell->col == 0, last_col)));
        return 0;
    }
    return usage();
}

}
