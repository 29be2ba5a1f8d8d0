// The text families: boundaries, layout helpers and counts on a text, the symbol fonts,
// and the legacy code pages. Texts are given as JSON strings, so escapes work.
//
//   vellomar-probe text word-start|word-end|word-at|sentence-at|next|prev|backspace TEXT AT
//   vellomar-probe text clusters|myanmar-breaks|rtl|count TEXT
//   vellomar-probe sym char FONT CODEPOINT      (code point in decimal or as U+XXXX)
//   vellomar-probe sym map FONT TEXT
//   vellomar-probe codepage cp1252 BYTE | windows|code-page|oem CP BYTE | is-text CP

#include "families.h"
#include "output.h"

#include "engine/base/json/json.h"
#include "engine/base/utf8.h"
#include "engine/doc/text/bidi.h"
#include "engine/doc/text/boundaries.h"
#include "engine/doc/text/cluster.h"
#include "engine/doc/text/counts.h"
#include "engine/doc/text/encoding.h"
#include "engine/doc/text/symbol_fonts.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace vellomar::probe {

namespace {

    std::optional<std::string> json_text(std::string const& arg, std::string& problem)
    {
        auto text = json::from_text<std::string>(arg);
        if (!text) {
            problem = "TEXT must be a JSON string: " + text.error().message();
            return std::nullopt;
        }
        return *text;
    }

    template <class T> std::optional<T> number(std::string_view arg, int base = 10)
    {
        T value {};
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), value, base);
        if (ec != std::errc {} || end != arg.data() + arg.size())
            return std::nullopt;
        return value;
    }

    std::string offsets(std::vector<uint64_t> const& list)
    {
        std::string out = "[";
        for (size_t i = 0; i < list.size(); ++i)
            out += (i ? "," : "") + std::to_string(list[i]);
        return out + "]";
    }

    std::string code_point(char32_t c)
    {
        char digits[8];
        auto end = std::to_chars(digits, digits + sizeof digits, uint32_t(c), 16).ptr;
        std::string hex(digits, end);
        for (char& ch : hex)
            if (ch >= 'a' && ch <= 'f')
                ch = char(ch - 'a' + 'A');
        return "U+" + std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
    }

    int text_usage()
    {
        std::fputs("usage: vellomar-probe text word-start|word-end|word-at|sentence-at|next|prev|backspace TEXT AT\n"
                   "       vellomar-probe text clusters|myanmar-breaks|rtl|count TEXT\n",
            stderr);
        return 2;
    }

    int sym_usage()
    {
        std::fputs("usage: vellomar-probe sym char FONT CODEPOINT | sym map FONT TEXT\n", stderr);
        return 2;
    }

    int codepage_usage()
    {
        std::fputs("usage: vellomar-probe codepage cp1252 BYTE | windows|code-page|oem CP BYTE | is-text CP\n", stderr);
        return 2;
    }

}

int text_main(std::vector<std::string> const& args)
{
    if (args.size() < 2)
        return text_usage();
    std::string const& command = args[0];
    std::string problem;
    auto text = json_text(args[1], problem);
    if (!text)
        return fail(problem);

    if (args.size() == 2) {
        if (command == "clusters")
            print(offsets(doc::cluster::cluster_starts(*text)));
        else if (command == "myanmar-breaks")
            print(offsets(doc::cluster::myanmar_breaks(*text)));
        else if (command == "rtl")
            print(std::string("first_strong_is_rtl ") + (doc::bidi::first_strong_is_rtl(*text) ? "true" : "false")
                + "\nhas_rtl " + (doc::bidi::has_rtl(*text) ? "true" : "false"));
        else if (command == "count")
            print("chars " + std::to_string(doc::text_walk::count_chars(*text)) + "\nchars_no_spaces "
                + std::to_string(doc::text_walk::count_chars_no_spaces(*text)) + "\nwords "
                + std::to_string(doc::text_walk::count_words(*text)));
        else
            return text_usage();
        return 0;
    }
    if (args.size() != 3)
        return text_usage();
    auto at = number<uint64_t>(args[2]);
    if (!at)
        return fail("AT must be a byte offset: " + args[2]);
    auto pair
        = [](std::pair<uint64_t, uint64_t> p) { return std::to_string(p.first) + " " + std::to_string(p.second); };
    if (command == "word-start")
        print(std::to_string(doc::word_start(*text, *at)));
    else if (command == "word-end")
        print(std::to_string(doc::word_end(*text, *at)));
    else if (command == "word-at")
        print(pair(doc::word_at(*text, *at)));
    else if (command == "sentence-at")
        print(pair(doc::sentence_at(*text, *at)));
    else if (command == "next")
        print(std::to_string(doc::next_boundary(*text, *at)));
    else if (command == "prev")
        print(std::to_string(doc::prev_boundary(*text, *at)));
    else if (command == "backspace")
        print(std::to_string(doc::backspace_from(*text, *at)));
    else
        return text_usage();
    return 0;
}

int sym_main(std::vector<std::string> const& args)
{
    if (args.size() != 3)
        return sym_usage();
    std::string problem;
    auto font = json_text(args[1], problem);
    if (!font)
        return fail(problem);
    if (args[0] == "char") {
        std::string_view arg = args[2];
        auto c = arg.starts_with("U+") ? number<uint32_t>(arg.substr(2), 16) : number<uint32_t>(arg);
        if (!c)
            return fail("CODEPOINT must be decimal or U+XXXX: " + args[2]);
        auto mapped = doc::symbol_fonts::symbol_char(*font, char32_t(*c));
        print(mapped ? code_point(*mapped) : "none");
        return 0;
    }
    if (args[0] == "map") {
        auto text = json_text(args[2], problem);
        if (!text)
            return fail(problem);
        print(json::to_compact(doc::symbol_fonts::map_text(*font, *text)));
        return 0;
    }
    return sym_usage();
}

int codepage_main(std::vector<std::string> const& args)
{
    if (args.empty())
        return codepage_usage();
    std::string const& command = args[0];
    auto byte_arg = [&](std::string const& arg) {
        return arg.starts_with("0x") ? number<uint8_t>(std::string_view(arg).substr(2), 16) : number<uint8_t>(arg);
    };
    if (command == "is-text" && args.size() == 2) {
        auto cp = number<uint16_t>(args[1]);
        if (!cp)
            return fail("CP must be a code page number: " + args[1]);
        print(doc::encoding::is_text_code_page(*cp) ? "true" : "false");
        return 0;
    }
    if (command == "cp1252" && args.size() == 2) {
        auto byte = byte_arg(args[1]);
        if (!byte)
            return fail("BYTE must be 0 to 255 or 0x00 to 0xFF: " + args[1]);
        print(code_point(doc::encoding::cp1252(*byte)));
        return 0;
    }
    if (args.size() != 3)
        return codepage_usage();
    auto cp = number<uint16_t>(args[1]);
    auto byte = byte_arg(args[2]);
    if (!cp)
        return fail("CP must be a code page number: " + args[1]);
    if (!byte)
        return fail("BYTE must be 0 to 255 or 0x00 to 0xFF: " + args[2]);
    if (command == "windows")
        print(code_point(doc::encoding::windows_byte(*cp, *byte)));
    else if (command == "code-page")
        print(code_point(doc::encoding::code_page_byte(*cp, *byte)));
    else if (command == "oem")
        print(code_point(doc::encoding::oem_byte(*cp, *byte)));
    else
        return codepage_usage();
    return 0;
}

}
