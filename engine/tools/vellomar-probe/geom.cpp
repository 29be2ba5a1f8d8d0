#include "geom.h"

#include "engine/geom/geom.h"
#include "engine/geom/picture/picture.h"

#include <charconv>
#include <cstdio>
#include <fmt/format.h>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe picture probe FILE\n"
                   "       vellomar-probe picture decode FILE --budget N\n"
                   "       vellomar-probe region TAG\n"
                   "       vellomar-probe paper NAME\n"
                   "       vellomar-probe spin bounds|apply|extent ANGLE FLIPH FLIPV X Y W H\n",
            stderr);
        return 2;
    }

    template <class T> bool parse(std::string const& text, T& out)
    {
        auto const res = std::from_chars(text.data(), text.data() + text.size(), out);
        return res.ec == std::errc() && res.ptr == text.data() + text.size();
    }

    bool parse_flag(std::string const& text, bool& out)
    {
        if (text == "1" || text == "true") {
            out = true;
            return true;
        }
        if (text == "0" || text == "false") {
            out = false;
            return true;
        }
        return false;
    }

    char const* unit_name(geom::Unit unit)
    {
        switch (unit) {
        case geom::Unit::Inches:
            return "inches";
        case geom::Unit::Centimeters:
            return "centimeters";
        case geom::Unit::Millimeters:
            return "millimeters";
        case geom::Unit::Points:
            return "points";
        case geom::Unit::Picas:
            return "picas";
        }
        return "";
    }

}

int picture_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.size() < 2)
        return usage();
    std::string const& command = args[0];
    uint64_t budget = geom::pixels::kDecodeBudgetBytes;
    if (command == "probe") {
        if (args.size() != 2)
            return usage();
    } else if (command == "decode") {
        if (args.size() == 4 && args[2] == "--budget") {
            if (!parse(args[3], budget))
                return usage();
        } else if (args.size() != 2) {
            return usage();
        }
    } else {
        return usage();
    }
    std::string problem;
    auto input = read_input(args[1], problem);
    if (!input) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
        return 1;
    }
    std::span<uint8_t const> const bytes(reinterpret_cast<uint8_t const*>(input->data()), input->size());
    auto const probed = geom::picture::probe(bytes);
    if (!probed) {
        std::printf("%s\n", probed.error().message().c_str());
        return 1;
    }
    if (command == "probe") {
        std::printf("format=%s width=%u height=%u peak=%llu\n", geom::picture::format_name(probed->format),
            probed->width, probed->height, static_cast<unsigned long long>(probed->peak));
        return 0;
    }
    auto const decoded = probed->decode(budget);
    if (!decoded) {
        std::printf("%s\n", decoded.error().message().c_str());
        return 1;
    }
    std::printf("%u x %u %s\n", decoded->width, decoded->height, geom::picture::layout_name(decoded->layout));
    return 0;
}

int region_main(std::vector<std::string> const& args)
{
    if (args.size() != 1)
        return usage();
    auto const r = geom::region::Region::from_tag(args[0]);
    std::printf("language=%s region=%s paper=%.*s units=%s decimal=%c\n", r.language.c_str(), r.region.c_str(),
        int(r.paper().name.size()), r.paper().name.data(), unit_name(r.units()), r.decimal());
    return 0;
}

int paper_main(std::vector<std::string> const& args)
{
    if (args.size() != 1)
        return usage();
    auto const paper = geom::paper_by_name(args[0]);
    if (!paper) {
        std::puts("none");
        return 1;
    }
    fmt::print("{} {} {}\n", paper->name, paper->width, paper->height);
    return 0;
}

int spin_main(std::vector<std::string> const& args)
{
    if (args.size() != 8)
        return usage();
    float angle = 0;
    bool fh = false;
    bool fv = false;
    float x = 0, y = 0, w = 0, h = 0;
    if (!parse(args[1], angle) || !parse_flag(args[2], fh) || !parse_flag(args[3], fv) || !parse(args[4], x)
        || !parse(args[5], y) || !parse(args[6], w) || !parse(args[7], h))
        return usage();
    auto const spin = geom::Spin::make(angle, fh, fv);
    if (args[0] == "bounds") {
        auto const r = spin.bounds(geom::Rect { x, y, w, h });
        fmt::print("{} {} {} {}\n", r.x, r.y, r.w, r.h);
    } else if (args[0] == "apply") {
        // The box's four corners (top-left, top-right, bottom-right, bottom-left), turned
        // about its centre: where a drawing object's corners land on the page.
        float const cx = x + w / 2;
        float const cy = y + h / 2;
        std::pair<float, float> const corners[4] = { { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } };
        for (auto const& [px, py] : corners) {
            auto const [ax, ay] = spin.apply(cx, cy, px, py);
            fmt::print("{} {}\n", ax, ay);
        }
    } else if (args[0] == "extent") {
        auto const [ew, eh] = spin.extent(w, h);
        fmt::print("{} {}\n", ew, eh);
    } else {
        return usage();
    }
    return 0;
}

}
