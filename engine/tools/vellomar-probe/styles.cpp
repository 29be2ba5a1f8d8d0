// Style sheet and list-definition operations from the command line. The sheet or numbering
// is read from a JSON file ("-" for standard input); results are printed as compact JSON,
// ids one per line.
//
//   vellomar-probe styles new-id NAME --sheet FILE      a fresh id for a display name
//   vellomar-probe styles chain ID --sheet FILE         the basedOn chain, root first
//   vellomar-probe styles find NAME --sheet FILE        the style found by id or name
//   vellomar-probe styles remove ID --sheet FILE        the removed style, then the sheet
//   vellomar-probe numbering level NUMID LEVEL --numbering FILE
//   vellomar-probe numbering shows-label NUMID LEVEL --numbering FILE
//   vellomar-probe numbering restart NUMID --numbering FILE        the new id, then the numbering
//   vellomar-probe numbering add-levels LEVELS.json --numbering FILE   likewise

#include "families.h"

#include "engine/doc/styles/style_sheet_json.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe styles new-id|chain|find|remove ARG --sheet FILE\n"
                   "       vellomar-probe numbering level|shows-label NUMID LEVEL --numbering FILE\n"
                   "       vellomar-probe numbering restart NUMID --numbering FILE\n"
                   "       vellomar-probe numbering add-levels LEVELS.json --numbering FILE\n",
            stderr);
        return 2;
    }

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }

    void print(std::string_view text)
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }

    // Splits off "--OPTION FILE"; the rest are the operation and its arguments.
    std::optional<std::string> take_option(std::vector<std::string>& args, std::string_view option)
    {
        for (size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == option) {
                std::string value = args[i + 1];
                args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
                return value;
            }
        }
        return std::nullopt;
    }

    template <class T> std::optional<T> number(std::string const& text)
    {
        T n {};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return n;
    }

    // Reads a JSON file into a record, or says why not.
    template <class T>
    std::optional<T> load(InputReader const& read_input, std::string const& name, std::string& problem)
    {
        auto text = read_input(name, problem);
        if (!text)
            return std::nullopt;
        auto value = json::from_text<T>(*text);
        if (!value) {
            problem = name + ": " + value.error().message();
            return std::nullopt;
        }
        return std::move(*value);
    }

}

int styles_main(std::vector<std::string> const& arguments, InputReader const& read_input)
{
    std::vector<std::string> args = arguments;
    auto file = take_option(args, "--sheet");
    if (!file || args.size() != 2)
        return usage();
    std::string problem;
    auto sheet = load<doc::StyleSheet>(read_input, *file, problem);
    if (!sheet)
        return fail(problem);
    std::string const& op = args[0];
    std::string const& arg = args[1];
    if (op == "new-id") {
        print(sheet->new_id(arg));
        return 0;
    }
    if (op == "chain") {
        for (doc::Style const* s : sheet->chain(arg))
            print(s->id);
        return 0;
    }
    if (op == "find") {
        doc::Style const* s = sheet->find(arg);
        if (!s)
            return fail("no style " + arg);
        print(json::to_compact(*s));
        return 0;
    }
    if (op == "remove") {
        auto removed = sheet->remove(arg);
        if (!removed)
            return fail("no style " + arg);
        print(json::to_compact(*removed));
        print(json::to_compact(*sheet));
        return 0;
    }
    return usage();
}

int numbering_main(std::vector<std::string> const& arguments, InputReader const& read_input)
{
    std::vector<std::string> args = arguments;
    auto file = take_option(args, "--numbering");
    if (!file || args.empty())
        return usage();
    std::string problem;
    auto numbering = load<doc::Numbering>(read_input, *file, problem);
    if (!numbering)
        return fail(problem);
    std::string const& op = args[0];
    if ((op == "level" || op == "shows-label") && args.size() == 3) {
        auto id = number<uint32_t>(args[1]);
        auto level = number<uint8_t>(args[2]);
        if (!id || !level)
            return fail("NUMID must be 0 to 4294967295 and LEVEL 0 to 255");
        if (op == "shows-label") {
            print(numbering->shows_label(*id, *level) ? "true" : "false");
            return 0;
        }
        doc::Level const* l = numbering->level(*id, *level);
        if (!l)
            return fail("no level " + args[2] + " in list " + args[1]);
        print(json::to_compact(*l));
        return 0;
    }
    if (op == "restart" && args.size() == 2) {
        auto id = number<uint32_t>(args[1]);
        if (!id)
            return fail("NUMID must be 0 to 4294967295");
        auto fresh = numbering->restart(*id);
        if (!fresh)
            return fail("no list " + args[1]);
        print(std::to_string(*fresh));
        print(json::to_compact(*numbering));
        return 0;
    }
    if (op == "add-levels" && args.size() == 2) {
        auto levels = load<std::vector<doc::Level>>(read_input, args[1], problem);
        if (!levels)
            return fail(problem);
        auto id = numbering->try_add_levels(std::nullopt, std::move(*levels));
        if (!id)
            return fail(id.error().message());
        print(std::to_string(*id));
        print(json::to_compact(*numbering));
        return 0;
    }
    return usage();
}

}
