// Tables from the command line:
//
//   vellomar-probe table new ROWS COLS WIDTH [--count-rows]   the new table's JSON, or only its
//                                                             row and column counts
//   vellomar-probe table dist-from-text JSON-ARRAY            the four distances of a floating
//                                                             table, brought into range
//   vellomar-probe table grid TABLE.json ROW                  each cell's grid column, then the
//                                                             cell covering each grid column
//   vellomar-probe table ops TABLE.json OPS.json              applies a list of edits such as
//                                                             {"op":"merge","top":1,"bottom":3,"left":0,"right":1}
//                                                             and prints the table after each one
//                                                             (the answer of split_cell_grid and
//                                                             vertical_extent; the slice of slice;
//                                                             the kept and the new table of split_off)
//   vellomar-probe table slice-bounds TABLE.json T B L R      the widened columns and whether a
//                                                             cell lies in the rectangle
//
// A file name "-" reads standard input.

#include "families.h"

#include "engine/doc/root/block_json.h"

#include <charconv>
#include <cstdio>
#include <fmt/format.h>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe table new ROWS COLS WIDTH [--count-rows]\n"
                   "       vellomar-probe table dist-from-text JSON-ARRAY\n"
                   "       vellomar-probe table grid TABLE.json ROW\n"
                   "       vellomar-probe table ops TABLE.json OPS.json\n"
                   "       vellomar-probe table slice-bounds TABLE.json TOP BOTTOM LEFT RIGHT\n",
            stderr);
        return 2;
    }

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }

    template <class T> bool parse_number(std::string const& text, T& out)
    {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }

    // A float in the engine's shortest form ("12.0", "21.5").
    std::string number(float v)
    {
        std::string out;
        json::StringSink sink(out);
        json::Writer w(sink);
        w.f32(v);
        return out;
    }

    int new_table(std::vector<std::string> const& args)
    {
        uint32_t rows = 0;
        uint32_t cols = 0;
        float width = 0;
        if (!parse_number(args[1], rows))
            return fail("not a row count: " + args[1]);
        if (!parse_number(args[2], cols))
            return fail("not a column count: " + args[2]);
        auto w = json::from_text<float>(args[3]);
        if (args[3] == "nan")
            width = std::numeric_limits<float>::quiet_NaN();
        else if (!w)
            return fail("not a width: " + args[3]);
        else
            width = *w;
        doc::Table table = doc::Table::create(rows, cols, width);
        if (args.size() == 5) {
            std::printf("%zu rows, %zu columns of %s\n", table.rows.size(), table.grid.size(),
                number(table.grid.front()).c_str());
            return 0;
        }
        std::printf("%s\n", json::to_pretty(table).c_str());
        return 0;
    }

    int dist_from_text(std::string const& text)
    {
        auto dist = json::from_text<std::array<float, 4>>(text);
        if (!dist)
            return fail(dist.error().message());
        doc::TableFloat f;
        f.dist = *dist;
        auto const safe = f.dist_from_text();
        std::printf("%s %s %s %s\n", number(safe[0]).c_str(), number(safe[1]).c_str(), number(safe[2]).c_str(),
            number(safe[3]).c_str());
        return 0;
    }

    std::optional<doc::Table> read_table(std::string const& name, InputReader const& read_input)
    {
        std::string problem;
        auto text = read_input(name, problem);
        if (!text) {
            std::fprintf(stderr, "error: %s\n", problem.c_str());
            return std::nullopt;
        }
        auto table = json::from_text<doc::Table>(*text);
        if (!table) {
            std::fprintf(stderr, "error: %s: %s\n", name.c_str(), table.error().message().c_str());
            return std::nullopt;
        }
        return std::move(*table);
    }

}

namespace {

    // An edit's unsigned argument by name; absent, negative or fractional ones fail.
    std::optional<uint64_t> argument(json::Tree const& op, char const* name, std::string& problem)
    {
        auto it = op.find(name);
        if (it == op.end() || !it->is_number_unsigned()) {
            problem = fmt::format("\"{}\" needs a whole number \"{}\"", op.value("op", std::string("?")), name);
            return std::nullopt;
        }
        return it->get<uint64_t>();
    }

    uint32_t narrow(uint64_t v) { return uint32_t(std::min<uint64_t>(v, UINT32_MAX)); }

    // Applies one edit and prints what it answers; false with `problem` set when the edit is
    // not one the probe knows or lacks an argument.
    bool apply(doc::Table& table, json::Tree const& op, std::string& problem)
    {
        std::string const name = op.is_object() ? op.value("op", std::string()) : std::string();
        std::vector<uint64_t> a;
        auto take = [&](std::initializer_list<char const*> names) {
            for (char const* n : names) {
                auto v = argument(op, n, problem);
                if (!v)
                    return false;
                a.push_back(*v);
            }
            return true;
        };
        auto print = [](doc::Table const& t) { std::printf("%s\n", json::to_compact(t).c_str()); };
        if (name == "insert_row" && take({ "at", "template" }))
            table.insert_row(a[0], a[1]);
        else if (name == "insert_col" && take({ "at" }))
            table.insert_col(narrow(a[0]));
        else if (name == "delete_row" && take({ "row" }))
            table.delete_row(a[0]);
        else if (name == "delete_col" && take({ "col" }))
            table.delete_col(narrow(a[0]));
        else if (name == "merge_right" && take({ "row", "first", "last" }))
            table.merge_right(a[0], a[1], a[2]);
        else if (name == "merge" && take({ "top", "bottom", "left", "right" }))
            table.merge(a[0], a[1], narrow(a[2]), narrow(a[3]));
        else if (name == "split_cell" && take({ "row", "cell", "pieces" }))
            table.split_cell(a[0], a[1], narrow(a[2]));
        else if (name == "split_cell_grid" && take({ "row", "cell", "cols", "rows" })) {
            bool const done = table.split_cell_grid(a[0], a[1], narrow(a[2]), narrow(a[3]));
            std::printf("%s\n", done ? "true" : "false");
            return true;
        } else if (name == "vertical_extent" && take({ "row", "cell" })) {
            auto extent = table.vertical_extent(a[0], a[1]);
            std::printf("%s\n", extent ? fmt::format("{} {}", extent->first, extent->count).c_str() : "none");
            return true;
        } else if (name == "slice" && take({ "top", "bottom", "left", "right" })) {
            print(table.slice(a[0], a[1], narrow(a[2]), narrow(a[3])));
            return true;
        } else if (name == "split_off" && take({ "at" })) {
            doc::Table rest = table.split_off(a[0]);
            print(table);
            print(rest);
            return true;
        } else {
            if (problem.empty())
                problem = fmt::format("unknown edit \"{}\"", name);
            return false;
        }
        print(table);
        return true;
    }

}

int table_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return usage();
    std::string const& command = args[0];
    // The regions of a table style are the resolver's; they share the family's name.
    if (command == "parts" || command == "part-borders")
        return table_regions_main(args, read_input);
    if (command == "new" && (args.size() == 4 || (args.size() == 5 && args[4] == "--count-rows")))
        return new_table(args);
    if (command == "dist-from-text" && args.size() == 2)
        return dist_from_text(args[1]);
    if (command == "grid" && args.size() == 3) {
        size_t row = 0;
        if (!parse_number(args[2], row))
            return fail("not a row index: " + args[2]);
        auto table = read_table(args[1], read_input);
        if (!table)
            return 1;
        if (row >= table->rows.size())
            return fail(fmt::format("no row {}: the table has {} rows", row, table->rows.size()));
        auto const& cells = table->rows[row].cells;
        for (size_t i = 0; i < cells.size(); ++i)
            std::printf("cell %zu: column %u\n", i, table->grid_col(row, i));
        uint32_t const cols = table->cols();
        for (uint32_t c = 0; c < cols; ++c) {
            auto cell = table->cell_at_grid(row, c);
            std::printf("column %u: %s\n", c, cell ? std::to_string(*cell).c_str() : "none");
        }
        return 0;
    }
    if (command == "ops" && args.size() == 3) {
        auto table = read_table(args[1], read_input);
        if (!table)
            return 1;
        std::string problem;
        auto text = read_input(args[2], problem);
        if (!text)
            return fail(problem);
        auto ops = json::parse_tree(*text);
        if (!ops)
            return fail(args[2] + ": " + ops.error().message());
        if (!ops->is_array())
            return fail(args[2] + ": expected an array of edits");
        for (auto const& op : *ops)
            if (!apply(*table, op, problem))
                return fail(problem);
        return 0;
    }
    if (command == "slice-bounds" && args.size() == 6) {
        uint64_t n[4] = {};
        for (size_t i = 0; i < 4; ++i)
            if (!parse_number(args[2 + i], n[i]))
                return fail("not an index: " + args[2 + i]);
        auto table = read_table(args[1], read_input);
        if (!table)
            return 1;
        auto const b = table->slice_bounds(n[0], n[1], narrow(n[2]), narrow(n[3]));
        std::printf("%u %u %s\n", b.left, b.right, b.found ? "found" : "none");
        return 0;
    }
    return usage();
}

}
