#include "metafile.h"

#include "engine/base/hex.h"
#include "engine/metafile/metafile.h"
#include "engine/metafile/picture.h"

#include <charconv>
#include <cstdio>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vellomar::probe {

namespace {

    namespace mf = vellomar::metafile;

    int usage()
    {
        std::fputs("usage: vellomar-probe dib decode FILE|HEX [--clip X,Y,W,H] [--rop CODE]\n"
                   "       vellomar-probe metafile arc CX CY RX RY START SWEEP\n"
                   "       vellomar-probe metafile parse FILE\n"
                   "       vellomar-probe metafile size FILE\n"
                   "       vellomar-probe metafile place FILE BOX.json [--crop L,T,R,B]\n",
            stderr);
        return 2;
    }

    template <class T> bool parse_number(std::string_view text, T& out)
    {
        int base = 10;
        if constexpr (std::is_integral_v<T>) {
            if (text.starts_with("0x") || text.starts_with("0X")) {
                text.remove_prefix(2);
                base = 16;
            }
            auto const res = std::from_chars(text.data(), text.data() + text.size(), out, base);
            return res.ec == std::errc() && res.ptr == text.data() + text.size();
        } else {
            auto const res = std::from_chars(text.data(), text.data() + text.size(), out);
            return res.ec == std::errc() && res.ptr == text.data() + text.size();
        }
    }

    template <class T, size_t N> bool parse_list(std::string const& text, std::array<T, N>& out)
    {
        size_t start = 0;
        for (size_t i = 0; i < N; ++i) {
            size_t const end = i + 1 < N ? text.find(',', start) : text.size();
            if (end == std::string::npos || !parse_number(std::string_view(text).substr(start, end - start), out[i]))
                return false;
            start = end + 1;
        }
        return true;
    }

    std::optional<std::string> from_hex(std::string const& text)
    {
        if (text.size() % 2 != 0 || text.empty())
            return std::nullopt;
        std::string out;
        for (size_t i = 0; i < text.size(); i += 2) {
            int const hi = base::hex_digit_value(text[i]);
            int const lo = base::hex_digit_value(text[i + 1]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.push_back(char(hi * 16 + lo));
        }
        return out;
    }

    std::span<uint8_t const> as_bytes(std::string const& s)
    {
        return { reinterpret_cast<uint8_t const*>(s.data()), s.size() };
    }

    uint64_t fnv1a(std::vector<uint8_t> const& bytes)
    {
        uint64_t h = 0xcbf29ce484222325ull;
        for (uint8_t b : bytes) {
            h ^= b;
            h *= 0x100000001b3ull;
        }
        return h;
    }

    std::string op_text(mf::geom::Op const& op)
    {
        return std::visit(
            [](auto const& o) -> std::string {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, mf::geom::Move>)
                    return fmt::format("move {} {}", o.to.x, o.to.y);
                else if constexpr (std::is_same_v<T, mf::geom::Line>)
                    return fmt::format("line {} {}", o.to.x, o.to.y);
                else if constexpr (std::is_same_v<T, mf::geom::Cubic>)
                    return fmt::format("cubic {} {} {} {} {} {}", o.c1.x, o.c1.y, o.c2.x, o.c2.y, o.to.x, o.to.y);
                else
                    return "close";
            },
            op);
    }

    std::optional<std::string> load(std::string const& name, InputReader const& read_input)
    {
        std::string problem;
        auto input = read_input(name, problem);
        if (!input)
            std::fprintf(stderr, "error: %s\n", problem.c_str());
        return input;
    }

}

int dib_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.size() < 2 || args[0] != "decode")
        return usage();
    std::array<int64_t, 4> clip { 0, 0, 0, 0 };
    uint32_t rop = 0xCC0020;
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usage();
        if (args[i] == "--clip" && parse_list(args[i + 1], clip))
            continue;
        if (args[i] == "--rop" && parse_number(std::string_view(args[i + 1]), rop))
            continue;
        return usage();
    }
    std::optional<std::string> input = from_hex(args[1]);
    if (!input) {
        input = load(args[1], read_input);
        if (!input)
            return 1;
    }
    mf::bytes::Bytes const all { as_bytes(*input) };
    auto const header = mf::dib::Header::read(all);
    if (!header) {
        std::puts("refused");
        return 1;
    }
    uint64_t const pixels_at = header->table_offset + uint64_t(header->colours) * 4;
    auto bitmap = mf::dib::decode_clip(all, all.from(pixels_at), false, { clip[0], clip[1], clip[2], clip[3] },
        { 0, 0, double(header->width), double(header->height) });
    if (!bitmap) {
        std::puts("refused");
        return 1;
    }
    mf::dib::prepare(*bitmap, uint64_t(rop) << 32);
    size_t transparent = 0;
    for (size_t i = 3; i < bitmap->pixels.size(); i += 4)
        transparent += bitmap->pixels[i] == 0;
    fmt::print("{} x {} checksum={:016x} rop={:06X} transparent={}\n", bitmap->width, bitmap->height,
        fnv1a(bitmap->pixels), rop, transparent);
    return 0;
}

int metafile_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return usage();
    std::string const& command = args[0];
    if (command == "arc") {
        if (args.size() != 7)
            return usage();
        double v[6];
        for (size_t i = 0; i < 6; ++i) {
            if (!parse_number(std::string_view(args[i + 1]), v[i]))
                return usage();
        }
        for (auto const& op : mf::geom::arc(v[0], v[1], v[2], v[3], v[4], v[5]))
            fmt::print("{}\n", op_text(op));
        return 0;
    }
    if (args.size() < 2)
        return usage();
    auto const input = load(args[1], read_input);
    if (!input)
        return 1;
    auto const bytes = as_bytes(*input);
    if (command == "size" && args.size() == 2) {
        auto const size = mf::size::size(bytes);
        if (!size) {
            fmt::print("error {}\n", mf::error_name(size.error()));
            return 1;
        }
        fmt::print("{} {}\n", size->first, size->second);
        return 0;
    }
    if (command != "parse" && command != "place")
        return usage();
    auto const picture = mf::parse(bytes);
    if (!picture) {
        fmt::print("error {}\n", mf::error_name(picture.error()));
        return 1;
    }
    if (command == "parse") {
        if (args.size() != 2)
            return usage();
        size_t counts[3] = {};
        for (auto const& item : picture->items)
            ++counts[item.value.index()];
        fmt::print("size {} {}\npaths {}\npixels {}\ntexts {}\n", picture->width, picture->height, counts[0], counts[1],
            counts[2]);
        return 0;
    }
    if (args.size() != 3 && !(args.size() == 5 && args[3] == "--crop"))
        return usage();
    std::array<float, 4> crop { 0, 0, 0, 0 };
    if (args.size() == 5 && !parse_list(args[4], crop))
        return usage();
    auto const box_text = load(args[2], read_input);
    if (!box_text)
        return 1;
    mf::place::Target target;
    try {
        auto const box = nlohmann::json::parse(*box_text);
        if (box.is_array() && box.size() == 4)
            target = { box[0].get<double>(), box[1].get<double>(), box[2].get<double>(), box[3].get<double>() };
        else
            target = { box.at("x0").get<double>(), box.at("y0").get<double>(), box.at("x1").get<double>(),
                box.at("y1").get<double>() };
    } catch (nlohmann::json::exception const& e) {
        std::fprintf(stderr, "error: the box is not [x0, y0, x1, y1]: %s\n", e.what());
        return 1;
    }
    auto const placed = picture->place(target, { crop[0], crop[1], crop[2], crop[3] });
    for (auto const& item : placed) {
        std::visit(
            [](auto const& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, mf::place::PlacedPath>) {
                    fmt::print("path ops={} fill={} stroke={}\n", p.path.size(), p.fill,
                        p.stroke ? fmt::format("{}", p.stroke->width) : std::string("none"));
                } else if constexpr (std::is_same_v<T, mf::place::PlacedPixels>) {
                    fmt::print("pixels {} {} {} {} {}\n", p.index, p.x0, p.y0, p.x1, p.y1);
                } else {
                    fmt::print("text {} {} {} {} {} {} {}\n", p.index, p.a, p.b, p.c, p.d, p.x, p.y);
                }
            },
            item);
    }
    return 0;
}

}
