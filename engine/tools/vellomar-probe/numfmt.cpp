// Number text from the command line:
//
//   vellomar-probe numfmt NAME N            N (0 to 4294967295) written in the format NAME
//   vellomar-probe numfmt --from-ooxml WORD the format a Word name gives (decimal when unknown)
//   vellomar-probe numfmt --ooxml NAME      the Word name of a format

#include "families.h"

#include "engine/doc/section/num_format.h"

#include <charconv>
#include <cstdio>

namespace vellomar::probe {

namespace {

    int usage()
    {
        std::fputs("usage: vellomar-probe numfmt NAME N\n"
                   "       vellomar-probe numfmt --from-ooxml WORD\n"
                   "       vellomar-probe numfmt --ooxml NAME\n",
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

}

int numfmt_main(std::vector<std::string> const& args)
{
    if (args.size() != 2)
        return usage();
    if (args[0] == "--from-ooxml") {
        print(doc::num_format::ooxml(doc::num_format::from_ooxml(args[1])));
        return 0;
    }
    bool word = args[0] == "--ooxml";
    std::string const& name = word ? args[1] : args[0];
    auto format = doc::from_spelling<doc::NumFormat>(name);
    if (!format)
        return fail("unknown number format " + name);
    if (word) {
        print(doc::num_format::ooxml(*format));
        return 0;
    }
    uint32_t n = 0;
    auto const& text = args[1];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size())
        return fail("not a number from 0 to 4294967295: " + text);
    print(doc::num_format::format(*format, n));
    return 0;
}

}
