// The equation model from the command line:
//
//   vellomar-probe math symbol NAME                       the character a control word names
//   vellomar-probe math alnum CHAR [--sty S] [--scr S]    the mathematical alphanumeric of CHAR
//   vellomar-probe math merge-runs JSON [--nan-size INDEX] merges a node list; INDEX names a
//                                                         top-level run whose size becomes NaN
//   vellomar-probe math heap-bytes JSON                   the retained size of an equation
//   vellomar-probe math too-deep JSON                     the nesting guard on one node
//   vellomar-probe math linear TEXT                       the node list of linear text
//   vellomar-probe math to-linear JSON                    the linear text of a node list
//   vellomar-probe math linear-roundtrip FILE             the lines L of FILE whose tree changes
//                                                         through linear text, with the time per line
//   vellomar-probe math latex TEXT                        the node list of LaTeX math
//   vellomar-probe math to-latex JSON                     the LaTeX of a node list
//   vellomar-probe math latex-roundtrip FILE              per line of FILE: unknown commands kept
//                                                         literal, and a tree that changes through
//                                                         LaTeX, with the time per line
//   vellomar-probe math edit SCRIPT.json                  runs editing steps on an equation (see
//                                                         math_edit.cpp), printing tree and caret
//   vellomar-probe math actions JSON CARET                the structure actions offered at a caret
//   vellomar-probe math caret JSON                        {"nodes", "caret"}: the caret clamped
//   vellomar-probe eq parse INSTR                         an overstrike and its enclosure
//   vellomar-probe eq write ENCLOSURE.json                {"text", "shape", "style"} as instructions
//   vellomar-probe eq fits TEXT                           whether TEXT may be enclosed
//
// JSON arguments are JSON text, or "-" for standard input. Results are printed as compact
// JSON or as plain words.

#include "math.h"

#include "engine/base/utf8.h"
#include "engine/doc/math/eq.h"
#include "engine/doc/math/math_json.h"
#include "engine/doc/math/math_linear.h"
#include "engine/doc/math/math_symbols.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fmt/core.h>

namespace vellomar::probe {

namespace {

    int usage() { return math_usage(); }

    std::string describe(char32_t c)
    {
        std::string s;
        base::append_utf8(s, c);
        return fmt::format("U+{:04X} {}", uint32_t(c), s);
    }

    // The value of `--name VALUE` among the arguments after the command's operands.
    bool take_option(std::vector<std::string>& args, std::string_view name, std::optional<std::string>& value)
    {
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] != name)
                continue;
            if (i + 1 >= args.size() || value)
                return false;
            value = args[i + 1];
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
            return true;
        }
        return true;
    }

    int alnum(std::vector<std::string> args)
    {
        std::optional<std::string> sty, scr;
        if (!take_option(args, "--sty", sty) || !take_option(args, "--scr", scr) || args.size() != 1)
            return usage();
        auto const c = json::detail::single_character(args[0]);
        if (!c)
            return fail("CHAR must be one character");
        doc::MSty style = doc::MSty::Plain;
        doc::MScr alphabet = doc::MScr::Roman;
        if (sty) {
            auto s = doc::from_spelling<doc::MSty>(*sty);
            if (!s)
                return fail("unknown style " + *sty);
            style = *s;
        }
        if (scr) {
            auto s = doc::from_spelling<doc::MScr>(*scr);
            if (!s)
                return fail("unknown alphabet " + *scr);
            alphabet = *s;
        }
        bool const bold = style == doc::MSty::Bold || style == doc::MSty::BoldItalic;
        bool const italic = style == doc::MSty::Italic || style == doc::MSty::BoldItalic;
        print(describe(doc::math_alnum(*c, bold, italic, alphabet)));
        return 0;
    }

    int merge(std::vector<std::string> args, InputReader const& read_input)
    {
        std::optional<std::string> nan_at;
        if (!take_option(args, "--nan-size", nan_at) || args.size() != 1)
            return usage();
        std::string problem;
        auto text = math_json_argument(args[0], read_input, problem);
        if (!text)
            return fail(problem);
        auto nodes = json::from_text<doc::MNodes>(*text);
        if (!nodes)
            return fail(nodes.error().message());
        if (nan_at) {
            size_t index = 0;
            auto [end, ec] = std::from_chars(nan_at->data(), nan_at->data() + nan_at->size(), index);
            if (ec != std::errc() || end != nan_at->data() + nan_at->size())
                return usage();
            if (index >= nodes->size() || !(*nodes)[index].run())
                return fail("--nan-size must name a run of the list");
            (*nodes)[index].run()->size = std::nanf("");
        }
        print(json::to_compact(doc::merge_runs(std::move(*nodes))));
        return 0;
    }

    template <class T>
    std::optional<T> read_json_arg(std::vector<std::string> const& args, InputReader const& read_input, int& status)
    {
        if (args.size() != 1) {
            status = usage();
            return std::nullopt;
        }
        return math_read_json<T>(args[0], read_input, status);
    }

    // Prints each line L where parse(to_linear(parse(L))) differs from parse(L), with the
    // linear text written and the time the three steps took.
    int linear_roundtrip(std::string_view text)
    {
        size_t changed = 0;
        while (!text.empty()) {
            size_t const nl = text.find('\n');
            std::string_view const line = text.substr(0, nl);
            text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
            auto const start = std::chrono::steady_clock::now();
            auto const first = doc::math_linear::parse(line);
            auto const written = doc::to_linear(first);
            auto const second = doc::math_linear::parse(written);
            auto const us
                = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
            if (second == first)
                continue;
            ++changed;
            print(fmt::format("{}\t{}\t{} us", line, written, us.count()));
        }
        print(fmt::format("{} changed", changed));
        return 0;
    }

    // The probe's own JSON form of an enclosure; the document formats carry enclosures as
    // instructions.
    struct EnclosureInput {
        std::string text;
        std::string shape;
        std::string style = "shrink";
    };
    inline constexpr auto enclosure_input_json = json::record<EnclosureInput>("Enclosure",
        json::field("text", &EnclosureInput::text), json::field("shape", &EnclosureInput::shape),
        json::field("style", &EnclosureInput::style, json::defaulted));
    constexpr auto const& json_record(EnclosureInput const*) { return enclosure_input_json; }

    std::string overstrike_json(doc::eq::Overstrike const& over)
    {
        std::string out;
        json::StringSink sink(out);
        json::Writer w(sink);
        w.begin_object();
        w.key("args");
        w.begin_array();
        for (auto const& a : over.args)
            w.string(a);
        w.end_array();
        w.key("align");
        w.string(over.align == doc::eq::OverstrikeAlign::Left   ? "left"
                : over.align == doc::eq::OverstrikeAlign::Right ? "right"
                                                                : "center");
        w.end_object();
        return out;
    }

    std::string enclosure_json(doc::eq::Enclosure const& e)
    {
        std::string out;
        json::StringSink sink(out);
        json::Writer w(sink);
        w.begin_object();
        w.key("text");
        w.string(e.text);
        w.key("shape");
        w.string(doc::eq::enclose_shape_name(e.shape));
        w.key("style");
        w.string(doc::eq::enclose_style_name(e.style));
        w.end_object();
        return out;
    }

}

int math_usage()
{
    std::fputs("usage: vellomar-probe math symbol NAME\n"
               "       vellomar-probe math alnum CHAR [--sty plain|bold|italic|boldItalic] [--scr SCR]\n"
               "       vellomar-probe math merge-runs JSON|- [--nan-size INDEX]\n"
               "       vellomar-probe math heap-bytes JSON|-\n"
               "       vellomar-probe math too-deep JSON|-\n"
               "       vellomar-probe math linear TEXT\n"
               "       vellomar-probe math to-linear JSON|-\n"
               "       vellomar-probe math linear-roundtrip FILE|-\n"
               "       vellomar-probe math latex TEXT\n"
               "       vellomar-probe math to-latex JSON|-\n"
               "       vellomar-probe math latex-roundtrip FILE|-\n"
               "       vellomar-probe math edit SCRIPT.json|-\n"
               "       vellomar-probe math actions JSON|- CARET\n"
               "       vellomar-probe math caret JSON|-\n"
               "       vellomar-probe eq parse INSTR\n"
               "       vellomar-probe eq write ENCLOSURE.json|-\n"
               "       vellomar-probe eq fits TEXT\n",
        stderr);
    return 2;
}

std::optional<std::string> math_json_argument(
    std::string const& arg, InputReader const& read_input, std::string& problem)
{
    if (arg != "-")
        return arg;
    return read_input("-", problem);
}

int math_main(std::vector<std::string> const& all, InputReader const& read_input)
{
    if (all.empty())
        return usage();
    std::string const command = all[0];
    std::vector<std::string> args(all.begin() + 1, all.end());
    if (command == "symbol") {
        if (args.size() != 1)
            return usage();
        auto c = doc::math_symbols::symbol(args[0]);
        if (!c)
            return fail("unknown symbol name " + args[0]);
        print(describe(*c));
        return 0;
    }
    if (command == "alnum")
        return alnum(std::move(args));
    if (command == "merge-runs")
        return merge(std::move(args), read_input);
    int status = 0;
    if (command == "heap-bytes") {
        auto math = read_json_arg<doc::Math>(args, read_input, status);
        if (!math)
            return status;
        print(std::to_string(math->heap_bytes()));
        return 0;
    }
    if (command == "linear") {
        if (args.size() != 1)
            return usage();
        print(json::to_compact(doc::math_linear::parse(args[0])));
        return 0;
    }
    if (command == "to-linear") {
        auto nodes = read_json_arg<doc::MNodes>(args, read_input, status);
        if (!nodes)
            return status;
        print(doc::to_linear(*nodes));
        return 0;
    }
    if (command == "linear-roundtrip") {
        if (args.size() != 1)
            return usage();
        std::string problem;
        auto text = read_input(args[0], problem);
        if (!text)
            return fail(problem);
        return linear_roundtrip(*text);
    }
    if (command == "too-deep") {
        auto node = read_json_arg<doc::MNode>(args, read_input, status);
        if (!node)
            return status;
        print(doc::too_deep(*node) ? "true" : "false");
        return 0;
    }
    if (auto handled = math_latex_command(command, args, read_input))
        return *handled;
    if (auto handled = math_edit_command(command, args, read_input))
        return *handled;
    return usage();
}

int eq_main(std::vector<std::string> const& all, InputReader const& read_input)
{
    if (all.size() != 2)
        return usage();
    std::string const& command = all[0];
    std::string const& arg = all[1];
    if (command == "parse") {
        auto over = doc::eq::parse_overstrike(arg);
        auto enclosure = doc::eq::Enclosure::parse(arg);
        print(fmt::format("{{\"overstrike\":{},\"enclosure\":{}}}", over ? overstrike_json(*over) : "null",
            enclosure ? enclosure_json(*enclosure) : "null"));
        return 0;
    }
    if (command == "fits") {
        print(doc::eq::fits_enclosure(arg) ? "true" : "false");
        return 0;
    }
    if (command == "write") {
        std::string problem;
        auto text = read_input(arg, problem);
        if (!text)
            return fail(problem);
        auto input = json::from_text<EnclosureInput>(*text);
        if (!input)
            return fail(input.error().message());
        auto shape = doc::eq::enclose_shape_parse(input->shape);
        if (!shape)
            return fail("unknown shape " + input->shape);
        auto style = doc::eq::enclose_style_parse(input->style);
        if (!style)
            return fail("unknown style " + input->style);
        doc::eq::Enclosure const e { input->text, *style, *shape };
        std::string out;
        json::StringSink sink(out);
        json::Writer w(sink);
        w.begin_object();
        w.key("word_instr");
        w.string(e.word_instr());
        w.key("instr");
        w.string(e.instr());
        w.key("fits");
        w.boolean(doc::eq::fits_enclosure(e.text));
        w.end_object();
        print(out);
        return 0;
    }
    return usage();
}

}
