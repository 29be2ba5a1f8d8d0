#include "families.h"

namespace vellomar::probe {

std::optional<int> run_family(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return std::nullopt;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "numfmt")
        return numfmt_main(rest);
    if (args[0] == "collate")
        return collate_main(rest, read_input);
    if (args[0] == "number")
        return number_main(rest);
    if (args[0] == "link")
        return link_main(rest);
    if (args[0] == "form")
        return form_main(rest);
    if (args[0] == "section")
        return section_main(rest, read_input);
    if (args[0] == "watermark")
        return watermark_main(rest, read_input);
    if (args[0] == "guard")
        return guard_main(rest, read_input);
    return std::nullopt;
}

}
