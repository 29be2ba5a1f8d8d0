// Fills and text fills from the command line:
//
//   vellomar-probe fill sanitize FILL.json          the cleaned fill, or null when none is left
//   vellomar-probe fill main-color FILL.json        the one colour that stands for the fill
//   vellomar-probe textfill sanitize TEXTFILL.json  the cleaned text fill, or null
//
// Results are printed as compact JSON. A file name "-" reads standard input.

#include "families.h"

#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/text_fill_json.h"

#include <cstdio>

namespace vellomar::probe {

namespace {

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }

    template <class T> std::optional<T> read_value(std::string const& name, InputReader const& read_input)
    {
        std::string problem;
        auto text = read_input(name, problem);
        if (!text) {
            fail(problem);
            return std::nullopt;
        }
        auto value = json::from_text<T>(*text);
        if (!value) {
            fail(name + ": " + value.error().message());
            return std::nullopt;
        }
        return std::move(*value);
    }

    template <class T> int print(T const& value)
    {
        std::puts(json::to_compact(value).c_str());
        return 0;
    }

    using Args = std::vector<std::string>;

    // One command of a family: its name, what follows it (for the usage text), how many
    // arguments that is, and what it does.
    struct Command {
        char const* name;
        char const* operands;
        size_t arity;
        int (*run)(Args const& args, InputReader const& read_input);
    };

    int dispatch(
        char const* family, std::initializer_list<Command> commands, Args const& args, InputReader const& read_input)
    {
        if (!args.empty())
            for (auto const& command : commands)
                if (args[0] == command.name && args.size() == command.arity + 1)
                    return command.run(args, read_input);
        char const* lead = "usage:";
        for (auto const& command : commands) {
            std::fprintf(stderr, "%s vellomar-probe %s %s %s\n", lead, family, command.name, command.operands);
            lead = "      ";
        }
        return 2;
    }

}

int fill_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("fill",
        {
            { "sanitize", "FILL.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fill = read_value<doc::Fill>(args[1], read_input);
                    return fill ? print(fill->sanitized()) : 1;
                } },
            { "main-color", "FILL.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fill = read_value<doc::Fill>(args[1], read_input);
                    return fill ? print(fill->main_color()) : 1;
                } },
        },
        args, read_input);
}

int textfill_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("textfill",
        {
            { "sanitize", "TEXTFILL.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fill = read_value<doc::TextFill>(args[1], read_input);
                    return fill ? print(fill->sanitized()) : 1;
                } },
        },
        args, read_input);
}

}
