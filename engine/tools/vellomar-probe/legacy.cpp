// Legacy-input helpers from the command line:
//
//   vellomar-probe link target INSTR       the target of a HYPERLINK instruction, or none
//   vellomar-probe link args INSTR         the tokens as JSON pairs [text, quoted]
//   vellomar-probe link safe HREF          safe or unsafe
//   vellomar-probe form parse MARKUP       the form field as JSON, or none
//   vellomar-probe guard zip FILE [--max N]   ok, or the reason the archive is refused
//   vellomar-probe guard cfb FILE             ok, or the reason the compound file is refused

#include "families.h"

#include "engine/base/json/json.h"
#include "engine/doc/cfb_guard.h"
#include "engine/doc/legacy_form.h"
#include "engine/doc/link.h"
#include "engine/doc/zip_guard.h"

#include <charconv>
#include <cstdio>
#include <span>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe link target|args|safe TEXT\n"
                   "       vellomar-probe form parse MARKUP\n"
                   "       vellomar-probe guard zip FILE [--max N]\n"
                   "       vellomar-probe guard cfb FILE\n",
            stderr);
        return 2;
    }

    void print(std::string_view text)
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }

    std::string json_text(std::string_view text) { return json::to_compact(std::string(text)); }

    std::string form_json(doc::LegacyForm const& form)
    {
        if (auto const* box = std::get_if<doc::LegacyForm::CheckBox>(&form.kind)) {
            return "{\"kind\":\"checkBox\",\"name\":" + json_text(box->name)
                + ",\"size\":" + (box->size ? json::to_compact(*box->size) : "null")
                + ",\"checked\":" + (box->checked ? "true" : "false") + "}";
        }
        if (auto const* list = std::get_if<doc::LegacyForm::DropDown>(&form.kind)) {
            std::string entries;
            for (auto const& e : list->entries)
                entries += (entries.empty() ? "" : ",") + json_text(e);
            return "{\"kind\":\"dropDown\",\"name\":" + json_text(list->name) + ",\"entries\":[" + entries
                + "],\"selected\":" + std::to_string(list->selected) + "}";
        }
        auto const& input = std::get<doc::LegacyForm::TextInput>(form.kind);
        return "{\"kind\":\"textInput\",\"name\":" + json_text(input.name)
            + ",\"maxLength\":" + (input.max_length ? std::to_string(*input.max_length) : "null") + "}";
    }

}

int link_main(std::vector<std::string> const& args)
{
    if (args.size() != 2)
        return usage();
    if (args[0] == "target") {
        print(doc::link::hyperlink_target(args[1]).value_or("none"));
        return 0;
    }
    if (args[0] == "args") {
        std::string out = "[";
        for (auto const& arg : doc::link::field_args(args[1]))
            out += (out.size() > 1 ? "," : "") + std::string("[") + json_text(arg.text) + ","
                + (arg.quoted ? "true" : "false") + "]";
        print(out + "]");
        return 0;
    }
    if (args[0] == "safe") {
        print(doc::link::is_safe_href(args[1]) ? "safe" : "unsafe");
        return 0;
    }
    return usage();
}

int form_main(std::vector<std::string> const& args)
{
    if (args.size() != 2 || args[0] != "parse")
        return usage();
    auto form = doc::LegacyForm::parse(args[1]);
    print(form ? form_json(*form) : "none");
    return 0;
}

int guard_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.size() < 2 || (args[0] != "zip" && args[0] != "cfb"))
        return usage();
    uint64_t max = doc::zip_guard::package_max_entries;
    if (args.size() == 4 && args[0] == "zip" && args[2] == "--max") {
        auto const& n = args[3];
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), max);
        if (ec != std::errc() || end != n.data() + n.size())
            return usage();
    } else if (args.size() != 2) {
        return usage();
    }
    std::string problem;
    auto input = read_input(args[1], problem);
    if (!input) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
        return 1;
    }
    std::span<uint8_t const> bytes(reinterpret_cast<uint8_t const*>(input->data()), input->size());
    auto refusal = args[0] == "zip" ? doc::zip_guard::check(bytes, max) : doc::cfb_guard::check(bytes);
    if (refusal) {
        std::fprintf(stderr, "error: %s\n", refusal->c_str());
        return 1;
    }
    print("ok");
    return 0;
}

}
