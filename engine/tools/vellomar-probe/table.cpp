// Tables from the command line:
//
//   vellomar-probe table new ROWS COLS WIDTH [--count-rows]   the new table's JSON, or only its
//                                                             row and column counts
//   vellomar-probe table dist-from-text JSON-ARRAY            the four distances of a floating
//                                                             table, brought into range
//   vellomar-probe table grid TABLE.json ROW                  each cell's grid column, then the
//                                                             cell covering each grid column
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
                   "       vellomar-probe table grid TABLE.json ROW\n",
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

int table_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return usage();
    std::string const& command = args[0];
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
    return usage();
}

}
