// A section's geometry from the command line:
//
//   vellomar-probe section boxes SECTION.json                 the column boxes, one "x width" a line
//   vellomar-probe section grid SECTION.json [--font SIZE]    pitches, characters per line, lines per page
//   vellomar-probe section char-space-for PITCH SIZE          the grid character space for a pitch
//   vellomar-probe section absorb A.json B.json               A with the header and footer references
//                                                             it lacks taken from B
//   vellomar-probe watermark frame WATERMARK.json PAGE_W PAGE_H   the watermark's box, "w h" in points
//
// A file name "-" reads standard input.

#include "families.h"

#include "engine/base/json/number_text.h"
#include "engine/doc/section/page_background.h"
#include "engine/doc/section/section_json.h"

#include <charconv>
#include <cstdio>
#include <fmt/format.h>
#include <limits>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe section boxes SECTION.json\n"
                   "       vellomar-probe section grid SECTION.json [--font SIZE]\n"
                   "       vellomar-probe section char-space-for PITCH SIZE\n"
                   "       vellomar-probe section absorb A.json B.json\n",
            stderr);
        return 2;
    }

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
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

    bool parse_float(std::string const& text, float& out)
    {
        if (text == "nan" || text == "NaN") {
            out = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }

    std::optional<doc::SectionProps> read_section(std::string const& name, InputReader const& read_input)
    {
        std::string problem;
        auto text = read_input(name, problem);
        if (!text) {
            std::fprintf(stderr, "error: %s\n", problem.c_str());
            return std::nullopt;
        }
        auto section = json::from_text<doc::SectionProps>(*text);
        if (!section) {
            std::fprintf(stderr, "error: %s: %s\n", name.c_str(), section.error().message().c_str());
            return std::nullopt;
        }
        return std::move(*section);
    }

}

int section_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return usage();
    std::string const& command = args[0];
    if (command == "boxes" && args.size() == 2) {
        auto section = read_section(args[1], read_input);
        if (!section)
            return 1;
        for (auto const& box : section->column_boxes())
            std::printf("%s %s\n", number(box.x).c_str(), number(box.width).c_str());
        return 0;
    }
    if (command == "grid" && (args.size() == 2 || (args.size() == 4 && args[2] == "--font"))) {
        float font = 10.5f;
        if (args.size() == 4 && !parse_float(args[3], font))
            return fail("not a font size: " + args[3]);
        auto section = read_section(args[1], read_input);
        if (!section)
            return 1;
        auto optional = [](std::optional<float> v) { return v ? number(*v) : std::string("none"); };
        std::printf("line pitch: %s\n", optional(section->grid_line_pitch()).c_str());
        std::printf("char pitch: %s\n", optional(section->grid_char_pitch(font)).c_str());
        std::printf("chars per line: %u\n", section->grid_chars_per_line(font));
        std::printf("lines per page: %u\n", section->grid_lines_per_page());
        return 0;
    }
    if (command == "char-space-for" && args.size() == 3) {
        float pitch = 0;
        float size = 0;
        if (!parse_float(args[1], pitch))
            return fail("not a pitch: " + args[1]);
        if (!parse_float(args[2], size))
            return fail("not a font size: " + args[2]);
        std::printf("%d\n", doc::doc_grid::char_space_for(pitch, size));
        return 0;
    }
    if (command == "absorb" && args.size() == 3) {
        auto a = read_section(args[1], read_input);
        if (!a)
            return 1;
        auto b = read_section(args[2], read_input);
        if (!b)
            return 1;
        a->absorb(*b);
        std::puts(json::to_pretty(*a).c_str());
        return 0;
    }
    return usage();
}

int watermark_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.size() != 4 || args[0] != "frame") {
        std::fputs("usage: vellomar-probe watermark frame WATERMARK.json PAGE_W PAGE_H\n", stderr);
        return 2;
    }
    float page_w = 0;
    float page_h = 0;
    if (!parse_float(args[2], page_w))
        return fail("not a page width: " + args[2]);
    if (!parse_float(args[3], page_h))
        return fail("not a page height: " + args[3]);
    std::string problem;
    auto text = read_input(args[1], problem);
    if (!text)
        return fail(problem);
    auto watermark = json::from_text<doc::Watermark>(*text);
    if (!watermark)
        return fail(args[1] + ": " + watermark.error().message());
    auto const box = watermark->frame(page_w, page_h);
    std::printf("%s\n", fmt::format("{:.2f} {:.2f}", box.width, box.height).c_str());
    return 0;
}

}
