#include "families.h"

namespace vellomar::probe {

std::optional<int> run_family(std::vector<std::string> const& args, InputReader const&)
{
    if (args.empty())
        return std::nullopt;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "numfmt")
        return numfmt_main(rest);
    return std::nullopt;
}

}
