#include "doc.h"

#include "engine/doc/root/root.h"

#include <cstdio>

namespace vellomar::probe {

namespace {

    int doc_usage()
    {
        std::fputs("usage: vellomar-probe doc roundtrip|paths|text [FILE|-]\n", stderr);
        return 2;
    }

    // The paragraph's text with the placeholders of its inline objects left out.
    std::string readable_text(doc::Paragraph const& p)
    {
        std::string out;
        std::string_view text = p.text;
        for (size_t i = 0; i < text.size();) {
            if (text.substr(i, doc::kObjectPlaceholder.size()) == doc::kObjectPlaceholder) {
                i += doc::kObjectPlaceholder.size();
                continue;
            }
            out.push_back(text[i++]);
        }
        return out;
    }

}

int doc_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty() || args.size() > 2)
        return doc_usage();
    std::string const& command = args[0];
    if (command != "roundtrip" && command != "paths" && command != "text")
        return doc_usage();
    std::string problem;
    auto input = read_input(args.size() == 2 ? args[1] : "-", problem);
    if (!input) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
        return 1;
    }
    auto document = doc::read_document(*input);
    if (!document) {
        std::fprintf(stderr, "error: %s\n", document.error().message().c_str());
        return 1;
    }
    if (command == "roundtrip") {
        std::string const text = doc::write_document(*document);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    for (auto const& path : document->para_paths(doc::StoryRef::body())) {
        std::string line;
        if (command == "paths") {
            line = "[" + doc::to_string(path) + "]";
        } else {
            doc::Paragraph const* p = document->para(doc::StoryRef::body(), path);
            line = p ? readable_text(*p) : std::string();
        }
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}

}
