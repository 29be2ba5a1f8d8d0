// Graphics, chart and SmartArt descriptions, connectors, dashes, freeform drawings and ink
// from the command line:
//
//   vellomar-probe graphic filter ITEMS.json              the items without those that are not finite
//   vellomar-probe chart sanitize SPEC.json               the sanitized chart spec
//   vellomar-probe chart from-id type|legend ID           the chart type or legend side, or null
//   vellomar-probe chart sample TYPE                      what a new chart of the type starts with
//   vellomar-probe smartart sanitize SPEC.json            the sanitized SmartArt spec
//   vellomar-probe smartart parents SPEC.json             each item's parent, or null
//   vellomar-probe smartart descendants SPEC.json INDEX   [start, end) of the items under one
//   vellomar-probe smartart style-accent SPEC.json INDEX  the accent of the item's shape, or null
//   vellomar-probe smartart from-id layout|colors ID      the layout or colour style, or null
//   vellomar-probe connector reroute GROUP.json           {"changed", "children"} after rerouting
//   vellomar-probe connector site-point KIND X Y W H [--rot A] [--flip H,V] SITE
//   vellomar-probe connector nearest-site KIND X Y W H [--rot A] [--flip H,V] PX PY
//   vellomar-probe dash pattern DASH.json WIDTH           the dash and gap lengths
//   vellomar-probe freeform sanitize FREEFORM.json        the sanitized drawing
//   vellomar-probe freeform distance FREEFORM.json X Y W H PX PY   the distance, or null
//   vellomar-probe ink TOOL POINTS.json W H               a new ink stroke through the points
//
// GROUP.json is a group as connector rerouting reads it: {"w", "h", "ch_w", "ch_h",
// "children": [{"x", "y", "obj": {"type": "shape", "kind", "w", "h", "rot", "flipH",
// "flipV", "extra"}}]}; children of another type are passed over. Results are printed as
// compact JSON. A file name "-" reads standard input.

#include "commands.h"

#include "engine/doc/drawing/chart_json.h"
#include "engine/doc/drawing/connector.h"
#include "engine/doc/drawing/freeform_json.h"
#include "engine/doc/drawing/graphic_item_json.h"
#include "engine/doc/drawing/line_dash_json.h"
#include "engine/doc/drawing/shape_extra_json.h"
#include "engine/doc/drawing/smart_art_json.h"
#include "engine/doc/para/paragraph_json.h"

#include <nlohmann/json.hpp>

namespace vellomar::probe {

namespace {

    // The enumeration value whose JSON name is `name`.
    template <class T> std::optional<T> enum_named(std::string const& name)
    {
        auto value = json::from_text<T>(json::to_compact(name));
        return value ? std::optional<T>(*value) : std::nullopt;
    }

    // The group form the reroute command reads, held as stand-in children.
    class ProbeGroup final : public doc::ConnectorGroup {
    public:
        static json::Result<ProbeGroup> read(std::string_view text)
        {
            auto const tree = TRY(json::parse_tree(text));
            auto const not_object = json::error("a group and each of its children are JSON objects");
            if (!tree.is_object())
                return std::unexpected(not_object);
            auto number = [](nlohmann::json const& v, char const* key) {
                auto it = v.find(key);
                return it != v.end() && it->is_number() ? it->get<float>() : 0.0f;
            };
            auto member = [](nlohmann::json const& v, char const* key, nlohmann::json fallback) {
                auto it = v.find(key);
                return it != v.end() ? *it : fallback;
            };
            ProbeGroup g;
            g.m_w = number(tree, "w");
            g.m_h = number(tree, "h");
            g.m_ch_w = number(tree, "ch_w");
            g.m_ch_h = number(tree, "ch_h");
            auto const children = member(tree, "children", nlohmann::json::array());
            if (!children.is_array())
                return std::unexpected(json::error("\"children\" is an array"));
            for (auto const& child : children) {
                auto const obj = child.is_object() ? member(child, "obj", nlohmann::json::object()) : nlohmann::json();
                if (!obj.is_object())
                    return std::unexpected(not_object);
                Child c;
                if (member(obj, "type", "") == "shape") {
                    Shape s;
                    s.x = number(child, "x");
                    s.y = number(child, "y");
                    s.kind = TRY(json::from_tree<doc::ShapeKind>(member(obj, "kind", "rectangle")));
                    s.w = number(obj, "w");
                    s.h = number(obj, "h");
                    s.rotation = number(obj, "rot");
                    s.flip_h = member(obj, "flipH", false) == true;
                    s.flip_v = member(obj, "flipV", false) == true;
                    c.extra = TRY(json::from_tree<doc::ShapeExtra>(member(obj, "extra", nlohmann::json::object())));
                    c.shape = s;
                }
                g.m_children.push_back(std::move(c));
            }
            return g;
        }

        bool is_group() const override { return true; }
        float w() const override { return m_w; }
        float h() const override { return m_h; }
        float ch_w() const override { return m_ch_w; }
        float ch_h() const override { return m_ch_h; }
        size_t child_count() const override { return m_children.size(); }
        std::optional<Shape> shape(size_t i) const override
        {
            auto const& c = m_children[i];
            if (!c.shape)
                return std::nullopt;
            Shape s = *c.shape;
            s.extra = &c.extra;
            return s;
        }
        void place_connector(size_t i, doc::Frame const& f) override
        {
            auto& s = *m_children[i].shape;
            s.x = f.x;
            s.y = f.y;
            s.w = f.w;
            s.h = f.h;
            s.rotation = 0;
            s.flip_h = f.flip_h;
            s.flip_v = f.flip_v;
        }

        // The shapes' placements, null for other children.
        std::string placements() const
        {
            std::string out = "[";
            for (size_t i = 0; i < m_children.size(); ++i) {
                if (i)
                    out += ',';
                auto const& s = m_children[i].shape;
                if (!s) {
                    out += "null";
                    continue;
                }
                out += fmt::format(R"({{"x":{},"y":{},"w":{},"h":{},"rot":{},"flipH":{},"flipV":{}}})",
                    json::to_compact(s->x), json::to_compact(s->y), json::to_compact(s->w), json::to_compact(s->h),
                    json::to_compact(s->rotation), s->flip_h, s->flip_v);
            }
            return out + "]";
        }

    private:
        struct Child {
            std::optional<Shape> shape;
            doc::ShapeExtra extra;
        };
        float m_w = 0, m_h = 0, m_ch_w = 0, m_ch_h = 0;
        std::vector<Child> m_children;
    };

    // KIND X Y W H [--rot A] [--flip H,V] followed by `tail` operands.
    struct SiteArgs {
        doc::ShapeKind kind {};
        doc::ShapeBox box;
        geom::Spin spin;
        std::vector<std::string> tail;
    };

    std::optional<SiteArgs> site_args(Args const& args, size_t tail)
    {
        SiteArgs out;
        auto kind = enum_named<doc::ShapeKind>(args[1]);
        if (!kind) {
            fail("not a shape kind: " + args[1]);
            return std::nullopt;
        }
        out.kind = *kind;
        float* box[] = { &out.box.x, &out.box.y, &out.box.w, &out.box.h };
        if (args.size() < 6) {
            fail("a box needs X Y W H");
            return std::nullopt;
        }
        for (size_t i = 0; i < 4; ++i)
            if (!parse_number(args[2 + i], *box[i])) {
                fail("not a number: " + args[2 + i]);
                return std::nullopt;
            }
        float angle = 0;
        bool flip_h = false, flip_v = false;
        size_t i = 6;
        for (; i + 1 < args.size() && args[i].starts_with("--"); i += 2) {
            if (args[i] == "--rot" && parse_number(args[i + 1], angle))
                continue;
            if (args[i] == "--flip") {
                for (char c : args[i + 1]) {
                    if (c == 'H' || c == 'h')
                        flip_h = true;
                    else if (c == 'V' || c == 'v')
                        flip_v = true;
                    else if (c != ',') {
                        fail("flips are H, V or H,V: " + args[i + 1]);
                        return std::nullopt;
                    }
                }
                continue;
            }
            fail("not an option: " + args[i] + " " + args[i + 1]);
            return std::nullopt;
        }
        out.tail.assign(args.begin() + ptrdiff_t(i), args.end());
        if (out.tail.size() != tail) {
            fail("wrong number of operands after the box");
            return std::nullopt;
        }
        out.spin = geom::Spin::make(angle, flip_h, flip_v);
        return out;
    }

    int site_command(Args const& args, bool nearest)
    {
        auto a = site_args(args, nearest ? 2 : 1);
        if (!a)
            return 1;
        if (!nearest) {
            uint32_t site = 0;
            if (!parse_number(a->tail[0], site))
                return fail("not a site index: " + a->tail[0]);
            return print_json(doc::site_point(a->kind, a->box, a->spin, site));
        }
        doc::Point p {};
        if (!parse_number(a->tail[0], p[0]) || !parse_number(a->tail[1], p[1]))
            return fail("not a point: " + a->tail[0] + " " + a->tail[1]);
        auto const n = doc::nearest_site(a->kind, a->box, a->spin, p);
        if (!n) {
            print("null");
            return 0;
        }
        print(fmt::format(R"({{"point":{},"index":{},"distance":{}}})", json::to_compact(n->point), n->index,
            json::to_compact(n->distance)));
        return 0;
    }

    bool parse_floats(Args const& args, size_t from, std::initializer_list<float*> out)
    {
        size_t i = from;
        for (float* f : out) {
            if (!parse_number(args[i], *f)) {
                fail("not a number: " + args[i]);
                return false;
            }
            ++i;
        }
        return true;
    }

}

int graphic_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("graphic",
        {
            { "filter", "ITEMS.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto items = read_value<std::vector<doc::GraphicItem>>(args[1], read_input);
                    return items ? print_json(doc::finite_items(std::move(*items))) : 1;
                } },
        },
        args, read_input);
}

int chart_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("chart",
        {
            { "sanitize", "SPEC.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto spec = read_value<doc::ChartSpec>(args[1], read_input);
                    return spec ? print_json(doc::ChartSpec::sanitized(std::move(*spec))) : 1;
                } },
            { "from-id", "type|legend ID", 2,
                [](Args const& args, InputReader const&) {
                    if (args[1] == "type")
                        return print_json(doc::chart_type_from_id(args[2]));
                    if (args[1] == "legend")
                        return print_json(doc::legend_pos_from_id(args[2]));
                    return fail("ids are of a type or a legend: " + args[1]);
                } },
            { "sample", "TYPE", 1,
                [](Args const& args, InputReader const&) {
                    auto kind = enum_named<doc::ChartType>(args[1]);
                    return kind ? print_json(doc::ChartSpec::sample(*kind)) : fail("not a chart type: " + args[1]);
                } },
        },
        args, read_input);
}

int smartart_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("smartart",
        {
            { "sanitize", "SPEC.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto spec = read_value<doc::SmartArtSpec>(args[1], read_input);
                    return spec ? print_json(doc::SmartArtSpec::sanitized(std::move(*spec))) : 1;
                } },
            { "parents", "SPEC.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto spec = read_value<doc::SmartArtSpec>(args[1], read_input);
                    return spec ? print_json(spec->parents()) : 1;
                } },
            { "descendants", "SPEC.json INDEX", 2,
                [](Args const& args, InputReader const& read_input) {
                    size_t index = 0;
                    if (!parse_number(args[2], index))
                        return fail("not an index: " + args[2]);
                    auto spec = read_value<doc::SmartArtSpec>(args[1], read_input);
                    if (!spec)
                        return 1;
                    auto const [start, end] = spec->descendants(index);
                    return print_json(std::vector<size_t> { start, end });
                } },
            { "style-accent", "SPEC.json INDEX", 2,
                [](Args const& args, InputReader const& read_input) {
                    size_t index = 0;
                    if (!parse_number(args[2], index))
                        return fail("not an index: " + args[2]);
                    auto spec = read_value<doc::SmartArtSpec>(args[1], read_input);
                    return spec ? print_json(spec->style_accent(index)) : 1;
                } },
            { "from-id", "layout|colors ID", 2,
                [](Args const& args, InputReader const&) {
                    if (args[1] == "layout")
                        return print_json(doc::smart_art_layout_from_id(args[2]));
                    if (args[1] == "colors")
                        return print_json(doc::smart_art_colors_from_id(args[2]));
                    return fail("ids are of a layout or colors: " + args[1]);
                } },
        },
        args, read_input);
}

int connector_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    // The site commands take options, so their number of arguments varies; the table below
    // gives their usage and the smallest form.
    if (!args.empty() && args[0] == "site-point" && args.size() >= 7)
        return site_command(args, false);
    if (!args.empty() && args[0] == "nearest-site" && args.size() >= 8)
        return site_command(args, true);
    return dispatch("connector",
        {
            { "reroute", "GROUP.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    std::string problem;
                    auto text = read_input(args[1], problem);
                    if (!text)
                        return fail(problem);
                    auto group = ProbeGroup::read(*text);
                    if (!group)
                        return fail(args[1] + ": " + group.error().message());
                    bool const changed = doc::reroute_group(*group);
                    print(fmt::format(R"({{"changed":{},"children":{}}})", changed, group->placements()));
                    return 0;
                } },
            { "site-point", "KIND X Y W H [--rot A] [--flip H,V] SITE", 6,
                [](Args const& args, InputReader const&) { return site_command(args, false); } },
            { "nearest-site", "KIND X Y W H [--rot A] [--flip H,V] PX PY", 7,
                [](Args const& args, InputReader const&) { return site_command(args, true); } },
        },
        args, read_input);
}

int dash_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("dash",
        {
            { "pattern", "DASH.json WIDTH", 2,
                [](Args const& args, InputReader const& read_input) {
                    float width = 0;
                    if (!parse_number(args[2], width))
                        return fail("not a number: " + args[2]);
                    auto dash = read_value<doc::LineDash>(args[1], read_input);
                    return dash ? print_json(dash->pattern(width)) : 1;
                } },
        },
        args, read_input);
}

int freeform_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("freeform",
        {
            { "sanitize", "FREEFORM.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto d = read_value<doc::Freeform>(args[1], read_input);
                    return d ? print_json(doc::Freeform::sanitized(std::move(*d))) : 1;
                } },
            { "distance", "FREEFORM.json X Y W H PX PY", 7,
                [](Args const& args, InputReader const& read_input) {
                    float x, y, w, h, px, py;
                    if (!parse_floats(args, 2, { &x, &y, &w, &h, &px, &py }))
                        return 1;
                    auto d = read_value<doc::Freeform>(args[1], read_input);
                    return d ? print_json(d->distance(x, y, w, h, px, py)) : 1;
                } },
        },
        args, read_input);
}

int ink_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.size() != 4) {
        std::fputs("usage: vellomar-probe ink TOOL POINTS.json W H\n", stderr);
        return 2;
    }
    auto tool = doc::parse_ink_tool(args[0]);
    if (!tool)
        return fail("not an ink tool: " + args[0]);
    float w, h;
    if (!parse_floats(args, 2, { &w, &h }))
        return 1;
    auto points = read_value<std::vector<doc::FreePoint>>(args[1], read_input);
    return points ? print_json(doc::Freeform::ink_stroke(*tool, std::move(*points), w, h)) : 1;
}

}
