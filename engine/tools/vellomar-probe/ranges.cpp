// `vellomar-probe doc ranges`, `doc controls` and `fragment block-cost`: the control ranges,
// orphans and balancing of a document, its controls with their ends, and the size
// estimate of one block.

#include "doc.h"
#include "families.h"
#include "output.h"

#include "engine/base/json/json.h"
#include "engine/doc/controls/control_ranges.h"
#include "engine/doc/measure/block_cost.h"
#include "engine/doc/root/root.h"

#include <nlohmann/json.hpp>

namespace vellomar::probe {

namespace {

    using Json = nlohmann::ordered_json;

    Json place(doc::Path const& path, std::optional<uint64_t> off)
    {
        Json out { { "path", Json::parse(json::to_compact(path)) } };
        if (off)
            out["off"] = *off;
        return out;
    }

    // The addresses of what a copy of each block would allocate anew.
    std::vector<void const*> buffers(std::vector<doc::Block> const& blocks)
    {
        std::vector<void const*> out;
        for (auto const& b : blocks) {
            if (auto const* p = b.para())
                out.insert(out.end(), { p->runs.data(), p->objects.data() });
            else
                out.push_back(b.table()->rows.data());
        }
        return out;
    }

    int print_ranges(doc::Document const& d, bool same_pointers)
    {
        for (auto const& r : d.control_ranges(doc::StoryRef::body()))
            print(Json { { "start", place(r.start.path, r.start.off) }, { "end", place(r.end.path, r.end.off) },
                { "depth", r.depth }, { "contentStart", place(r.content_start().path, r.content_start().off) } }
                      .dump());
        std::vector<doc::control::InlineOrphan> markers;
        std::vector<doc::control::BlockOrphan> tables;
        doc::Path path;
        doc::control::orphans(d.body, path, 0, markers, tables);
        for (auto const& o : markers)
            print(Json { { "orphan", place(o.path, o.offset) } }.dump());
        for (auto const& o : tables)
            print(
                Json { { "tableOrphan", place(o.path, std::nullopt) }, { "index", o.index }, { "opening", o.opening } }
                    .dump());
        std::vector<doc::Block> blocks;
        for (auto const& b : d.body)
            blocks.push_back(*b);
        auto const before = buffers(blocks);
        doc::control::balance_blocks(blocks);
        print(Json { { "balanced", Json::parse(json::to_compact(blocks)) } }.dump());
        if (same_pointers)
            print(Json { { "samePointers", buffers(blocks) == before } }.dump());
        return 0;
    }

    // Each control of the list and its cells, with whether both of its ends are there.
    void list_controls(doc::StoryRef story, doc::BlockList const& blocks, doc::Path& path, int depth)
    {
        if (depth > doc::control::kMaxControlDepth)
            return;
        auto const events = doc::control::control_events(blocks);
        auto const pairing = doc::control::pair_events(events);
        std::vector<bool> paired(events.size(), false);
        for (auto const& p : pairing.pairs)
            paired[p.start] = paired[p.end] = true;
        for (size_t i = 0; i < events.size(); ++i) {
            auto const& e = events[i];
            doc::Path at = path;
            at.ix.push_back(e.block);
            Json line { { "story", Json::parse(json::to_compact(story)) }, { "at", place(at, e.offset) } };
            if (e.is_start())
                line["tag"] = doc::control::event_control(e).tag;
            line["ends"] = paired[i] ? "both" : e.is_start() ? "start only" : "end only";
            print(line.dump());
        }
        for (uint32_t b = 0; b < blocks.size(); ++b)
            if (auto const* t = blocks[b]->table())
                for (uint32_t r = 0; r < t->rows.size(); ++r)
                    for (uint32_t c = 0; c < t->rows[r].cells.size(); ++c) {
                        path.ix.insert(path.ix.end(), { b, r, c });
                        list_controls(story, t->rows[r].cells[c].blocks, path, depth + 1);
                        path.ix.resize(path.ix.size() - 3);
                    }
    }

    int print_controls(doc::Document const& d)
    {
        doc::Path path;
        list_controls(doc::StoryRef::body(), d.body, path, 0);
        for (auto const& [id, part] : d.parts)
            list_controls(doc::StoryRef::part(id), part.blocks, path, 0);
        return 0;
    }

    int usage()
    {
        std::fputs("usage: vellomar-probe doc ranges FILE [--same-pointers]\n"
                   "       vellomar-probe doc controls FILE\n"
                   "       vellomar-probe fragment block-cost BLOCK.json\n",
            stderr);
        return 2;
    }

}

int doc_controls_main(std::string const& command, std::vector<std::string> const& args, InputReader const& read_input)
{
    bool same_pointers = false;
    std::vector<std::string> files;
    for (auto const& a : args) {
        if (a == "--same-pointers" && command == "ranges")
            same_pointers = true;
        else
            files.push_back(a);
    }
    if (files.size() != 1)
        return usage();
    std::string problem;
    auto text = read_input(files[0], problem);
    if (!text)
        return fail(problem);
    auto document = doc::read_document(*text);
    if (!document)
        return fail(document.error().message());
    return command == "ranges" ? print_ranges(*document, same_pointers) : print_controls(*document);
}

int fragment_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.size() != 2 || args[0] != "block-cost")
        return usage();
    std::string problem;
    auto text = read_input(args[1], problem);
    if (!text)
        return fail(problem);
    auto block = json::from_text<doc::Block>(*text);
    if (!block)
        return fail(block.error().message());
    auto const cost = doc::edit::block_cost(*block);
    print(Json { { "cost", cost.cost }, { "holdsTextBox", cost.holds_text_box } }.dump());
    return 0;
}

}
