#pragma once
// The pieces a command family is built from: reading a record from a named input, printing
// a result as compact JSON, reading numbers from arguments, and a table of commands with
// their operands, which also gives the usage text.

#include "families.h"
#include "output.h"

#include "engine/base/json/json.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vellomar::probe {

// The record of type T in the input `name` ("-" is standard input), or nothing after
// printing why not.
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

template <class T> int print_json(T const& value)
{
    std::puts(json::to_compact(value).c_str());
    return 0;
}

// The whole argument as a number, in the engine's locale-free form.
template <class T> bool parse_number(std::string const& text, T& out)
{
    auto const res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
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

// Runs the command that args[0] names with its arguments, or prints the family's usage
// and answers 2.
inline int dispatch(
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
