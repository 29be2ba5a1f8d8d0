// Style sheet and list-definition operations from the command line. The sheet or numbering
// is read from a JSON file ("-" for standard input); results are printed as compact JSON,
// ids one per line.
//
//   vellomar-probe styles new-id NAME --sheet FILE      a fresh id for a display name
//   vellomar-probe styles chain ID --sheet FILE         the basedOn chain, root first
//   vellomar-probe styles find NAME --sheet FILE        the style found by id or name
//   vellomar-probe styles remove ID --sheet FILE        the removed style, then the sheet
//   vellomar-probe styles builtin [--ids | --name ID]   the built-in sheet, its ids or one style
//   vellomar-probe styles merge-gallery SHEET.json      the sheet with the gallery merged in
//   vellomar-probe numbering level NUMID LEVEL --numbering FILE
//   vellomar-probe numbering shows-label NUMID LEVEL --numbering FILE
//   vellomar-probe numbering restart NUMID --numbering FILE        the new id, then the numbering
//   vellomar-probe numbering add-levels LEVELS.json --numbering FILE   likewise
//   vellomar-probe numbering add-list KIND --numbering FILE         likewise
//   vellomar-probe numbering levels-for KIND                        the kind's nine levels
//   vellomar-probe numbering template-levels TEXT                   the levels a template names
//   vellomar-probe numbering labels NUMBERING.json 'NUMID:LEVEL ...'   labels in reading order
//   vellomar-probe numbering render TEMPLATE --values V0,V1,... [--formats F0,F1,...]

#include "families.h"

#include "engine/doc/styles/counters.h"
#include "engine/doc/styles/list_kind.h"
#include "engine/doc/styles/style_sheet_json.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe styles new-id|chain|find|remove ARG --sheet FILE\n"
                   "       vellomar-probe styles builtin [--ids | --name ID]\n"
                   "       vellomar-probe styles merge-gallery SHEET.json\n"
                   "       vellomar-probe numbering level|shows-label NUMID LEVEL --numbering FILE\n"
                   "       vellomar-probe numbering restart NUMID --numbering FILE\n"
                   "       vellomar-probe numbering add-levels LEVELS.json --numbering FILE\n"
                   "       vellomar-probe numbering add-list KIND --numbering FILE\n"
                   "       vellomar-probe numbering levels-for KIND\n"
                   "       vellomar-probe numbering template-levels TEXT\n"
                   "       vellomar-probe numbering labels NUMBERING.json 'NUMID:LEVEL ...'\n"
                   "       vellomar-probe numbering render TEMPLATE --values V0,V1,... [--formats F0,F1,...]\n",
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

    std::vector<std::string> split(std::string const& text, char separator)
    {
        std::vector<std::string> out;
        size_t start = 0;
        for (;;) {
            size_t const end = text.find(separator, start);
            std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!piece.empty())
                out.push_back(std::move(piece));
            if (end == std::string::npos)
                return out;
            start = end + 1;
        }
    }

    // The commands that need no numbering file, or nothing when `args` names none of them.
    std::optional<int> numbering_without_file(std::vector<std::string>& args, InputReader const& read_input)
    {
        std::string const op = args.empty() ? "" : args[0];
        if (op == "levels-for" && args.size() == 2) {
            auto kind = doc::ListKind::parse(args[1]);
            if (!kind)
                return fail("unknown list kind " + args[1]);
            print(json::to_compact(doc::levels_for(*kind)));
            return 0;
        }
        if (op == "template-levels" && args.size() == 2) {
            std::string out;
            for (size_t level : doc::template_levels(args[1]))
                out += (out.empty() ? "" : " ") + std::to_string(level);
            print(out);
            return 0;
        }
        if (op == "labels" && args.size() == 3) {
            std::string problem;
            auto numbering = load<doc::Numbering>(read_input, args[1], problem);
            if (!numbering)
                return fail(problem);
            doc::Counters counters;
            std::string out;
            for (auto const& ref : split(args[2], ' ')) {
                auto colon = ref.find(':');
                auto id = number<uint32_t>(ref.substr(0, colon));
                auto level = colon == std::string::npos ? std::nullopt : number<uint8_t>(ref.substr(colon + 1));
                if (!id || !level)
                    return fail("not a NUMID:LEVEL reference: " + ref);
                auto label = counters.next_label(*numbering, *id, *level);
                out += (out.empty() ? "" : " | ") + (label ? label->first : std::string("-"));
            }
            print(out);
            return 0;
        }
        if (op == "render") {
            auto values_text = take_option(args, "--values");
            auto formats_text = take_option(args, "--formats");
            if (args.size() != 2 || !values_text)
                return usage();
            doc::Numbering numbering;
            doc::AbstractNum def;
            doc::LevelValues values {};
            doc::LevelFlagSet flags {};
            auto given = split(*values_text, ',');
            if (given.size() > 9)
                return fail("at most nine values");
            for (size_t i = 0; i < given.size(); ++i) {
                auto v = number<uint32_t>(given[i]);
                if (!v)
                    return fail("not a value from 0 to 4294967295: " + given[i]);
                values[i] = *v;
                flags[i].counted = true;
            }
            def.levels.resize(9);
            if (formats_text) {
                auto formats = split(*formats_text, ',');
                for (size_t i = 0; i < formats.size() && i < 9; ++i) {
                    auto f = doc::from_spelling<doc::NumFormat>(formats[i]);
                    if (!f)
                        return fail("unknown number format " + formats[i]);
                    def.levels[i].format = *f;
                }
            }
            numbering.abstracts.push_back(std::move(def));
            numbering.nums.push_back(doc::Num { 1, 0, {}, {} });
            doc::Level level;
            level.text = args[1];
            print(doc::render_label(numbering, 1, level, values, flags));
            return 0;
        }
        return std::nullopt;
    }

    // The commands on the built-in gallery, or nothing when `args` names none of them.
    std::optional<int> styles_without_sheet(std::vector<std::string> const& args, InputReader const& read_input)
    {
        std::string const op = args.empty() ? "" : args[0];
        if (op == "builtin") {
            doc::StyleSheet const& gallery = doc::StyleSheet::builtin_ref();
            if (args.size() == 1) {
                print(json::to_compact(gallery));
                return 0;
            }
            if (args.size() == 2 && args[1] == "--ids") {
                for (doc::Style const& s : gallery.styles)
                    print(s.id);
                return 0;
            }
            if (args.size() == 3 && args[1] == "--name") {
                doc::Style const* s = gallery.get(args[2]);
                if (!s)
                    return fail("no built-in style " + args[2]);
                print(json::to_compact(*s));
                return 0;
            }
            return usage();
        }
        if (op == "merge-gallery" && args.size() == 2) {
            std::string problem;
            auto sheet = load<doc::StyleSheet>(read_input, args[1], problem);
            if (!sheet)
                return fail(problem);
            sheet->add_default_gallery();
            print(json::to_compact(*sheet));
            return 0;
        }
        return std::nullopt;
    }

}

int styles_main(std::vector<std::string> const& arguments, InputReader const& read_input)
{
    std::vector<std::string> args = arguments;
    if (auto status = styles_without_sheet(args, read_input))
        return *status;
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
    if (auto status = numbering_without_file(args, read_input))
        return *status;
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
    if (op == "add-list" && args.size() == 2) {
        auto kind = doc::ListKind::parse(args[1]);
        if (!kind)
            return fail("unknown list kind " + args[1]);
        auto id = numbering->try_add_list(*kind);
        if (!id)
            return fail(id.error().message());
        print(std::to_string(*id));
        print(json::to_compact(*numbering));
        return 0;
    }
    return usage();
}

}
