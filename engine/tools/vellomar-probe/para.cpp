// Paragraph edits from the command line, so the edits can be tried on any paragraph:
//
//   vellomar-probe para insert AT TEXT [--props CHARPROPS] [FILE|-]
//   vellomar-probe para insert-object AT OBJECT [--props CHARPROPS] [FILE|-]
//   vellomar-probe para delete A B [FILE|-]
//   vellomar-probe para delete-except A B KEEP[,KEEP...] [FILE|-]
//   vellomar-probe para format A B CHARPROPS [FILE|-]     lays CHARPROPS over the range
//   vellomar-probe para split AT [FILE|-]                 prints [first, second]
//   vellomar-probe para join [FILE|-]                     reads [first, second]
//   vellomar-probe para normalize [FILE|-]
//   vellomar-probe para runs [FILE|-]                     prints [[start, end, props], ...]
//   vellomar-probe para props-at AT [FILE|-]
//
// The paragraph comes from FILE or standard input; the result is printed as compact JSON.

#include "para.h"

#include "engine/doc/para/paragraph_json.h"

#include <charconv>
#include <cstdio>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe para insert AT TEXT [--props CHARPROPS] [FILE|-]\n"
                   "       vellomar-probe para insert-object AT OBJECT [--props CHARPROPS] [FILE|-]\n"
                   "       vellomar-probe para delete A B [FILE|-]\n"
                   "       vellomar-probe para delete-except A B KEEP[,KEEP...] [FILE|-]\n"
                   "       vellomar-probe para format A B CHARPROPS [FILE|-]\n"
                   "       vellomar-probe para split AT [FILE|-]\n"
                   "       vellomar-probe para join [FILE|-]\n"
                   "       vellomar-probe para normalize [FILE|-]\n"
                   "       vellomar-probe para runs [FILE|-]\n"
                   "       vellomar-probe para props-at AT [FILE|-]\n",
            stderr);
        return 2;
    }

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }

    void print(std::string const& text)
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }

    std::optional<uint64_t> number(std::string const& s)
    {
        uint64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size())
            return std::nullopt;
        return v;
    }

    struct Args {
        std::vector<std::string> positional;
        std::optional<std::string> props;
    };

    std::optional<Args> split_args(std::vector<std::string> const& args)
    {
        Args out;
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--props") {
                if (i + 1 >= args.size() || out.props)
                    return std::nullopt;
                out.props = args[++i];
            } else {
                out.positional.push_back(args[i]);
            }
        }
        return out;
    }

    template <class T> std::string compact(T const& v) { return json::to_compact(v); }

}

int para_main(std::vector<std::string> const& all, InputReader const& read_input)
{
    if (all.empty())
        return usage();
    std::string const command = all[0];
    auto parsed = split_args(std::vector<std::string>(all.begin() + 1, all.end()));
    if (!parsed)
        return usage();
    auto& args = parsed->positional;

    // Operands per command; one more positional argument names the input.
    size_t operands = 0;
    if (command == "insert" || command == "insert-object" || command == "delete")
        operands = 2;
    else if (command == "delete-except" || command == "format")
        operands = 3;
    else if (command == "split" || command == "props-at")
        operands = 1;
    else if (command != "join" && command != "normalize" && command != "runs")
        return usage();
    if (args.size() < operands || args.size() > operands + 1)
        return usage();
    if (parsed->props && command != "insert" && command != "insert-object")
        return usage();

    std::string problem;
    auto input = read_input(args.size() > operands ? args[operands] : "-", problem);
    if (!input)
        return fail(problem);

    doc::CharProps props;
    if (parsed->props) {
        auto p = json::from_text<doc::CharProps>(*parsed->props);
        if (!p)
            return fail("--props: " + p.error().message());
        props = std::move(*p);
    }

    if (command == "join") {
        auto pair = json::from_text<std::vector<doc::Paragraph>>(*input);
        if (!pair)
            return fail(pair.error().message());
        if (pair->size() != 2)
            return fail("join needs an array of two paragraphs");
        (*pair)[0].append(std::move((*pair)[1]));
        print(compact((*pair)[0]));
        return 0;
    }

    auto para = json::from_text<doc::Paragraph>(*input);
    if (!para)
        return fail(para.error().message());
    auto offset = [&](size_t i) { return number(args[i]); };

    if (command == "insert") {
        auto at = offset(0);
        if (!at)
            return usage();
        auto n = para->insert_text(*at, args[1], props);
        if (!n)
            return fail(n.error().message());
    } else if (command == "insert-object") {
        auto at = offset(0);
        auto object = json::from_text<doc::InlineObject>(args[1]);
        if (!at)
            return usage();
        if (!object)
            return fail("object: " + object.error().message());
        if (auto r = para->insert_object(*at, std::move(*object), props); !r)
            return fail(r.error().message());
    } else if (command == "delete") {
        auto a = offset(0), b = offset(1);
        if (!a || !b)
            return usage();
        if (auto r = para->delete_range(*a, *b); !r)
            return fail(r.error().message());
    } else if (command == "delete-except") {
        auto a = offset(0), b = offset(1);
        if (!a || !b)
            return usage();
        std::vector<uint64_t> keep;
        std::string_view list = args[2];
        while (!list.empty()) {
            auto comma = list.find(',');
            auto k = number(std::string(list.substr(0, comma)));
            if (!k)
                return usage();
            keep.push_back(*k);
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
        if (auto r = para->delete_except(*a, *b, keep); !r)
            return fail(r.error().message());
    } else if (command == "format") {
        auto a = offset(0), b = offset(1);
        auto top = json::from_text<doc::CharProps>(args[2]);
        if (!a || !b)
            return usage();
        if (!top)
            return fail("props: " + top.error().message());
        if (auto r = para->format(*a, *b, [&](doc::CharProps& c) { c.overlay(*top); }); !r)
            return fail(r.error().message());
    } else if (command == "split") {
        auto at = offset(0);
        if (!at)
            return usage();
        auto second = para->split_off(*at);
        if (!second)
            return fail(second.error().message());
        print("[" + compact(*para) + "," + compact(*second) + "]");
        return 0;
    } else if (command == "normalize") {
        para->normalize();
    } else if (command == "runs") {
        std::string out = "[";
        for (auto const& [range, p] : para->run_ranges()) {
            if (out.size() > 1)
                out += ",";
            out += "[" + std::to_string(range.start) + "," + std::to_string(range.end) + "," + compact(*p) + "]";
        }
        print(out + "]");
        return 0;
    } else if (command == "props-at") {
        auto at = offset(0);
        if (!at)
            return usage();
        print(compact(para->props_at(*at)));
        return 0;
    }
    print(compact(*para));
    return 0;
}

}
