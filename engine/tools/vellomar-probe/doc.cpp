#include "doc.h"
#include "output.h"

#include "engine/doc/root/root.h"
#include "engine/doc/section/section_records_json.h"
#include "engine/doc/text/fields.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace vellomar::probe {

namespace {

    int doc_usage()
    {
        std::fputs("usage: vellomar-probe doc roundtrip|paths|text|words [FILE|-]\n"
                   "       vellomar-probe doc text FILE --view plain|shown|final [--story body|N]\n"
                   "       vellomar-probe doc fields FILE [--story body|N]\n"
                   "       vellomar-probe doc note-options FILE --section INDEX --kind footnote|endnote\n"
                   "       vellomar-probe doc run DOC.json OPS.json [--write OUT]\n",
            stderr);
        return 2;
    }

    struct Options {
        std::string file = "-";
        std::string view;
        std::string story = "body";
        std::string section;
        std::string kind;
    };

    // One optional FILE and the flags, each with its value.
    std::optional<Options> parse_options(std::vector<std::string> const& args)
    {
        Options out;
        bool have_file = false;
        for (size_t i = 0; i < args.size(); ++i) {
            std::string* flag = args[i] == "--view" ? &out.view
                : args[i] == "--story"              ? &out.story
                : args[i] == "--section"            ? &out.section
                : args[i] == "--kind"               ? &out.kind
                                                    : nullptr;
            if (flag) {
                if (i + 1 == args.size())
                    return std::nullopt;
                *flag = args[++i];
            } else if (!have_file) {
                out.file = args[i];
                have_file = true;
            } else {
                return std::nullopt;
            }
        }
        return out;
    }

    template <class T> std::optional<T> number(std::string const& text)
    {
        T value {};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc {} || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

    std::optional<doc::StoryRef> story_of(std::string const& text)
    {
        if (text == "body")
            return doc::StoryRef::body();
        if (auto id = number<uint32_t>(text))
            return doc::StoryRef::part(*id);
        return std::nullopt;
    }

    std::optional<doc::TextView> view_of(std::string const& text)
    {
        if (text == "plain")
            return doc::TextView::Plain;
        if (text == "shown")
            return doc::TextView::Shown;
        if (text == "final")
            return doc::TextView::Final;
        return std::nullopt;
    }

    nlohmann::ordered_json place(doc::Path const& path, uint64_t off)
    {
        return { { "path", path.ix }, { "off", off } };
    }

    int print_fields(doc::Document const& document, doc::StoryRef story)
    {
        auto const* blocks = document.story(story);
        if (!blocks)
            return fail("the document has no story " + doc::debug_text(story));
        auto const scan = doc::fields::scan_story(story, *blocks);
        for (auto const& r : scan.ranges)
            print(nlohmann::ordered_json { { "instr", r.instr }, { "locked", r.locked },
                { "start", place(r.start.path, r.start.off) }, { "end", place(r.end.path, r.end.off) },
                { "depth", r.depth } }
                      .dump());
        for (auto const& [path, off] : scan.unmatched)
            print(nlohmann::ordered_json { { "unmatched", place(path, off) } }.dump());
        return 0;
    }

    int print_note_options(doc::Document const& document, Options const& options)
    {
        auto index = number<size_t>(options.section);
        if (!index)
            return fail("--section must be a section index: " + options.section);
        if (options.kind != "footnote" && options.kind != "endnote")
            return fail("--kind must be footnote or endnote: " + options.kind);
        auto const sections = document.sections();
        if (*index >= sections.size())
            return fail("the document has " + std::to_string(sections.size()) + " sections");
        auto const kind = options.kind == "endnote" ? doc::NoteKind::Endnote : doc::NoteKind::Footnote;
        print(json::to_compact(document.note_options(*sections[*index].props, kind)));
        return 0;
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
    if (args.empty())
        return doc_usage();
    std::string const& command = args[0];
    if (command == "run")
        return doc_run(std::vector<std::string>(args.begin() + 1, args.end()), read_input);
    if (command == "ranges" || command == "controls")
        return doc_controls_main(command, std::vector<std::string>(args.begin() + 1, args.end()), read_input);
    if (command != "roundtrip" && command != "paths" && command != "text" && command != "words" && command != "fields"
        && command != "note-options")
        return doc_usage();
    auto options = parse_options(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!options)
        return doc_usage();
    std::string problem;
    auto input = read_input(options->file, problem);
    if (!input)
        return fail(problem);
    auto document = doc::read_document(*input);
    if (!document)
        return fail(document.error().message());
    if (command == "roundtrip") {
        print(doc::write_document(*document));
        return 0;
    }
    auto story = story_of(options->story);
    if (!story)
        return fail("--story must be body or a part id: " + options->story);
    if (command == "text" && !options->view.empty()) {
        auto view = view_of(options->view);
        if (!view)
            return fail("--view must be plain, shown or final: " + options->view);
        print(document->story_text(*story, *view));
        return 0;
    }
    if (command == "words") {
        print(std::to_string(document->word_count()));
        return 0;
    }
    if (command == "fields")
        return print_fields(*document, *story);
    if (command == "note-options")
        return print_note_options(*document, *options);
    for (auto const& path : document->para_paths(doc::StoryRef::body())) {
        if (command == "paths") {
            print("[" + doc::to_string(path) + "]");
        } else {
            doc::Paragraph const* p = document->para(doc::StoryRef::body(), path);
            print(p ? readable_text(*p) : std::string());
        }
    }
    return 0;
}

}
