#include "families.h"
#include "geom.h"
#include "math.h"
#include "metafile.h"

#include <functional>

namespace vellomar::probe {

namespace {

    using Rest = std::vector<std::string>;

    // A family takes the arguments after its name; those that read input get the reader.
    struct Family {
        char const* name;
        std::function<int(Rest const&, InputReader const&)> run;
    };

    template <int (*F)(Rest const&)> int without_input(Rest const& rest, InputReader const&) { return F(rest); }

    // One line a family.
    Family const families[] = {
        { "numfmt", without_input<numfmt_main> },
        { "collate", collate_main },
        { "number", without_input<number_main> },
        { "link", without_input<link_main> },
        { "form", without_input<form_main> },
        { "guard", guard_main },
        { "picture", picture_main },
        { "region", without_input<region_main> },
        { "paper", without_input<paper_main> },
        { "spin", without_input<spin_main> },
        { "dib", dib_main },
        { "metafile", metafile_main },
        { "math", math_main },
        { "eq", eq_main },
        { "styles", styles_main },
        { "numbering", numbering_main },
        { "resolve", resolve_main },
        { "table", table_main },
        { "section", section_main },
        { "watermark", watermark_main },
        { "text", without_input<text_main> },
        { "sym", without_input<sym_main> },
        { "codepage", without_input<codepage_main> },
        { "kept", kept_main },
        { "fill", fill_main },
        { "textfill", textfill_main },
        { "effects", effects_main },
        { "warp", warp_main },
        { "art-style", without_input<art_style_main> },
        { "graphic", graphic_main },
        { "chart", chart_main },
        { "smartart", smartart_main },
        { "connector", connector_main },
        { "dash", dash_main },
        { "freeform", freeform_main },
        { "ink", ink_main },
        { "control", without_input<control_main> },
        { "comments", comments_main },
        { "props", props_main },
        { "fragment", fragment_main },
    };

}

std::optional<int> run_family(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return std::nullopt;
    for (Family const& family : families)
        if (args[0] == family.name)
            return family.run(Rest(args.begin() + 1, args.end()), read_input);
    return std::nullopt;
}

}
