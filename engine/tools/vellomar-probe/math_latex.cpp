// `vellomar-probe math latex|to-latex|latex-roundtrip`: LaTeX math read into equation
// trees and written back.

#include "math.h"
#include "output.h"

#include "engine/doc/math/math_json.h"
#include "engine/doc/math/math_latex.h"

#include <cctype>
#include <chrono>
#include <fmt/core.h>
#include <set>

namespace vellomar::probe {

namespace {

    // The literal control words a tree keeps: runs whose text holds a backslash, which
    // the reader makes of commands it does not know.
    void unknown_commands(doc::MNodes const& nodes, std::set<std::string>& out)
    {
        for (auto const& node : nodes) {
            if (doc::MRun const* run = node.run()) {
                for (size_t at = run->text.find('\\'); at != std::string::npos; at = run->text.find('\\', at + 1)) {
                    size_t end = at + 1;
                    while (end < run->text.size() && std::isalpha(static_cast<unsigned char>(run->text[end])))
                        ++end;
                    out.insert(run->text.substr(at, end - at));
                }
            }
            doc::for_each_arg_list(node, [&](doc::MNodes const& list) { unknown_commands(list, out); });
        }
    }

    // Per line: the unknown commands kept as literal text, and whether reading what the
    // writer makes of the tree gives another tree; with the time the three steps took.
    int latex_roundtrip(std::string_view text)
    {
        size_t literal = 0, changed = 0;
        while (!text.empty()) {
            size_t const nl = text.find('\n');
            std::string_view const line = text.substr(0, nl);
            text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
            auto const start = std::chrono::steady_clock::now();
            auto const first = doc::parse_latex(line);
            auto const written = doc::to_latex(first);
            auto const second = doc::parse_latex(written);
            auto const us
                = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
            std::set<std::string> unknown;
            unknown_commands(first, unknown);
            if (!unknown.empty()) {
                ++literal;
                std::string words;
                for (auto const& w : unknown)
                    words += (words.empty() ? "" : " ") + w;
                print(fmt::format("{}\tliteral {}\t{} us", line, words, us.count()));
            }
            if (second != first) {
                ++changed;
                print(fmt::format("{}\tchanged {}\t{} us", line, written, us.count()));
            }
        }
        print(fmt::format("{} literal, {} changed", literal, changed));
        return 0;
    }

}

std::optional<int> math_latex_command(
    std::string const& command, std::vector<std::string> const& args, InputReader const& read_input)
{
    if (command != "latex" && command != "to-latex" && command != "latex-roundtrip")
        return std::nullopt;
    if (args.size() != 1)
        return math_usage();
    if (command == "latex") {
        print(json::to_compact(doc::parse_latex(args[0])));
        return 0;
    }
    std::string problem;
    auto text = command == "to-latex" ? math_json_argument(args[0], read_input, problem) : read_input(args[0], problem);
    if (!text)
        return fail(problem);
    if (command == "latex-roundtrip")
        return latex_roundtrip(*text);
    auto nodes = json::from_text<doc::MNodes>(*text);
    if (!nodes)
        return fail(nodes.error().message());
    print(doc::to_latex(*nodes));
    return 0;
}

}
