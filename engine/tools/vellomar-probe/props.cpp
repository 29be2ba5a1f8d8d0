// A document's custom properties by name from the command line:
//
//   vellomar-probe props get-custom PROPS.json NAME            the first match's value
//   vellomar-probe props set-custom PROPS.json NAME VALUE      the list with NAME set to VALUE
//   vellomar-probe props remove-custom PROPS.json NAME         the list without every NAME
//
// PROPS.json is a list of custom properties (a document's "customProps"); names match
// ignoring ASCII case. A changed list is printed as pretty JSON. A name that matches
// nothing fails the get and the removal. A file name "-" reads standard input.

#include "families.h"

#include "engine/doc/section/settings.h"

#include <cstdio>

namespace vellomar::probe {

namespace {

    int props_usage()
    {
        std::fputs("usage: vellomar-probe props get-custom PROPS.json NAME\n"
                   "       vellomar-probe props set-custom PROPS.json NAME VALUE\n"
                   "       vellomar-probe props remove-custom PROPS.json NAME\n",
            stderr);
        return 2;
    }

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }

}

int props_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return props_usage();
    std::string const& command = args[0];
    size_t const wanted = command == "set-custom" ? 4 : 3;
    if ((command != "get-custom" && command != "set-custom" && command != "remove-custom") || args.size() != wanted)
        return props_usage();
    std::string problem;
    auto text = read_input(args[1], problem);
    if (!text)
        return fail(problem);
    auto props = json::from_text<std::vector<doc::CustomProp>>(*text);
    if (!props)
        return fail(args[1] + ": " + props.error().message());
    std::string const& name = args[2];
    std::string const missing = "no custom property named `" + name + "`";
    if (command == "get-custom") {
        auto value = doc::find_custom_prop(*props, name);
        if (!value)
            return fail(missing);
        std::puts(value->c_str());
        return 0;
    }
    if (command == "set-custom")
        doc::set_custom_prop(*props, name, args[3]);
    else if (!doc::remove_custom_prop(*props, name))
        return fail(missing);
    std::puts(json::to_pretty(*props).c_str());
    return 0;
}

}
