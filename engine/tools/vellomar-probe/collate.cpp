// Sort keys and locale numbers from the command line:
//
//   vellomar-probe collate sort [--lang TAG] [FILE|-]   the lines of the input in key order
//   vellomar-probe collate key TEXT [--lang TAG]        primaries, secondaries and the text
//   vellomar-probe collate heading TEXT [--lang TAG]    the heading letter, or none
//   vellomar-probe number parse TEXT [--lang TAG]       the value, or none
//   vellomar-probe number format VALUE [--lang TAG]
//   vellomar-probe number separator [TAG]

#include "families.h"

#include "engine/doc/styles/collate.h"
#include "engine/doc/styles/locale_number.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fmt/format.h>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe collate sort [--lang TAG] [FILE|-]\n"
                   "       vellomar-probe collate key TEXT [--lang TAG]\n"
                   "       vellomar-probe collate heading TEXT [--lang TAG]\n"
                   "       vellomar-probe number parse TEXT [--lang TAG]\n"
                   "       vellomar-probe number format VALUE [--lang TAG]\n"
                   "       vellomar-probe number separator [TAG]\n",
            stderr);
        return 2;
    }

    void print(std::string_view text)
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }

    // Splits off "--lang TAG"; answers the one remaining positional argument, if any.
    bool split_args(
        std::vector<std::string> const& args, std::optional<std::string>& lang, std::vector<std::string>& positional)
    {
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--lang") {
                if (i + 1 == args.size())
                    return false;
                lang = args[++i];
            } else {
                positional.push_back(args[i]);
            }
        }
        return true;
    }

    std::optional<std::string_view> view(std::optional<std::string> const& s)
    {
        return s ? std::optional<std::string_view>(*s) : std::nullopt;
    }

}

int collate_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return usage();
    std::optional<std::string> lang;
    std::vector<std::string> rest;
    if (!split_args(std::vector<std::string>(args.begin() + 1, args.end()), lang, rest))
        return usage();
    if (args[0] == "sort" && rest.size() <= 1) {
        std::string problem;
        auto input = read_input(rest.empty() ? "-" : rest[0], problem);
        if (!input) {
            std::fprintf(stderr, "error: %s\n", problem.c_str());
            return 1;
        }
        std::vector<std::pair<doc::SortKey, std::string>> lines;
        size_t start = 0;
        while (start < input->size()) {
            size_t end = input->find('\n', start);
            if (end == std::string::npos)
                end = input->size();
            std::string line = input->substr(start, end - start);
            lines.emplace_back(doc::collate::sort_key(line, view(lang)), line);
            start = end + 1;
        }
        std::stable_sort(lines.begin(), lines.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
        for (auto const& [key, line] : lines)
            print(line);
        return 0;
    }
    if (args[0] == "key" && rest.size() == 1) {
        auto key = doc::collate::sort_key(rest[0], view(lang));
        print(fmt::format("{}", fmt::join(key.primary, " ")));
        print(fmt::format("{}", fmt::join(key.secondary, " ")));
        print(key.text);
        return 0;
    }
    if (args[0] == "heading" && rest.size() == 1) {
        print(doc::collate::heading_letter(rest[0], view(lang)).value_or("none"));
        return 0;
    }
    return usage();
}

int number_main(std::vector<std::string> const& args)
{
    if (args.empty())
        return usage();
    std::optional<std::string> lang;
    std::vector<std::string> rest;
    if (!split_args(std::vector<std::string>(args.begin() + 1, args.end()), lang, rest))
        return usage();
    if (args[0] == "parse" && rest.size() == 1) {
        auto value = doc::locale_number::parse_number(rest[0], view(lang));
        print(value ? fmt::format("{}", *value) : "none");
        return 0;
    }
    if (args[0] == "format" && rest.size() == 1) {
        double value = 0;
        auto const& text = rest[0];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
            std::fprintf(stderr, "error: not a number: %s\n", text.c_str());
            return 1;
        }
        print(doc::locale_number::format_number(value, view(lang)));
        return 0;
    }
    if (args[0] == "separator" && rest.size() <= 1 && !lang) {
        std::optional<std::string_view> tag;
        if (!rest.empty())
            tag = rest[0];
        print(std::string(1, doc::locale_number::decimal_separator(tag)));
        return 0;
    }
    return usage();
}

}
