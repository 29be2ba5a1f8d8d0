// `vellomar-probe doc run DOC OPS [--write OUT]`: runs a list of story, object and block
// operations on a native JSON document, printing one line per operation.

#include "doc.h"
#include "doc_ops.h"
#include "output.h"

#include "engine/base/json/json.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/root/root.h"
#include "engine/doc/stories/block_edit.h"
#include "engine/doc/text/fields.h"

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace vellomar::probe {

namespace {

    uint32_t id_arg(Json const& op) { return read_arg<uint32_t>(op, "id"); }

    doc::Block const& block_arg(doc::Document const& d, Json const& op)
    {
        auto const path = read_arg<doc::Path>(op, "path");
        doc::Block const* b = d.block(story_arg(op), path);
        if (!b)
            throw OpError { "no block at [" + doc::to_string(path) + "]" };
        return *b;
    }

    doc::Table const& table_arg(doc::Document const& d, Json const& op)
    {
        doc::Table const* t = block_arg(d, op).table();
        if (!t)
            throw OpError { "the block is not a table" };
        return *t;
    }

    Json field_range(doc::fields::FieldRange const& r)
    {
        return { { "instr", r.instr }, { "locked", r.locked }, { "start", as_json(r.start) }, { "end", as_json(r.end) },
            { "depth", r.depth } };
    }

    Json perm_range(doc::PermRange const& r)
    {
        return { { "id", r.id }, { "group", r.group }, { "editor", r.editor }, { "everyone", r.everyone() },
            { "start", as_json(r.start) }, { "end", as_json(r.end) } };
    }

    // One line an operation.
    OpTable const ops = {
        { "counted_stories", [](doc::Document& d, Json const&) { return as_json(d.counted_stories()); } },
        { "shown_stories", [](doc::Document& d, Json const&) { return as_json(d.shown_stories()); } },
        { "convert_notes",
            [](doc::Document& d, Json const& op) {
                return Json(d.convert_notes(read_arg<bool>(op, "footnotes"), read_arg<bool>(op, "endnotes")));
            } },
        { "text_box_chains", [](doc::Document& d, Json const&) { return as_json(d.text_box_chains()); } },
        { "text_box_chain", [](doc::Document& d, Json const& op) { return as_json(d.text_box_chain(id_arg(op))); } },
        { "text_box_sizes",
            [](doc::Document& d, Json const& op) {
                auto const ids = read_arg<std::vector<uint32_t>>(op, "ids");
                Json out = Json::object();
                for (auto const& [id, size] : d.text_box_sizes({ ids.begin(), ids.end() }))
                    out[std::to_string(id)] = { size.first, size.second };
                return out;
            } },
        { "text_box_anchor", [](doc::Document& d, Json const& op) { return as_json(d.text_box_anchor(id_arg(op))); } },
        { "reachable",
            [](doc::Document& d, Json const& op) {
                // "finder": "notes_and_boxes" (the default) or "text_boxes".
                bool const boxes_only = op.value("finder", "notes_and_boxes") == "text_boxes";
                auto const finder = [&](doc::InlineObject const& o) {
                    auto refs = doc::text_walk::notes_and_boxes(o);
                    if (boxes_only)
                        std::erase_if(
                            refs, [](auto const& r) { return r.second != std::vector { doc::PartKind::TextBox }; });
                    return refs;
                };
                return as_json(d.reachable(read_arg<std::vector<doc::StoryRef>>(op, "roots"), finder));
            } },
        { "prune_text_boxes", [](doc::Document& d, Json const&) { return Json(d.prune_text_boxes()); } },
        { "notes_in_text_box",
            [](doc::Document& d, Json const& op) { return as_json(d.notes_in_text_box(id_arg(op))); } },
        { "story_word_count",
            [](doc::Document& d, Json const& op) { return Json(d.story_word_count(story_arg(op))); } },
        { "insert_object",
            [](doc::Document& d, Json const& op) {
                auto const pos = read_arg<doc::Pos>(op, "pos");
                auto const props = op.contains("props") ? read_arg<doc::CharProps>(op, "props") : doc::CharProps {};
                auto at = d.insert_object(
                    pos, doc::InlineObject { nlohmann::json::parse(arg(op, "object").dump()) }, props);
                if (!at)
                    throw OpError { at.error().message() };
                return as_json(*at);
            } },
        { "next_shape_id", [](doc::Document& d, Json const&) { return Json(d.next_shape_id()); } },
        { "field_ranges",
            [](doc::Document& d, Json const& op) {
                Json out = Json::array();
                for (auto const& r : d.field_ranges(story_arg(op)))
                    out.push_back(field_range(r));
                return out;
            } },
        { "balance_field_ranges", [](doc::Document& d, Json const&) { return Json(d.balance_field_ranges()); } },
        { "past_field_ends",
            [](doc::Document& d, Json const& op) {
                return as_json(d.past_field_ends(read_arg<doc::Pos>(op, "pos")));
            } },
        { "perm_ranges",
            [](doc::Document& d, Json const&) {
                Json out = Json::array();
                for (auto const& r : d.perm_ranges())
                    out.push_back(perm_range(r));
                return out;
            } },
        { "table_height",
            [](doc::Document& d, Json const& op) { return Json(doc::edit::table_height(table_arg(d, op))); } },
        { "fit_tables",
            [](doc::Document& d, Json const& op) {
                doc::BlockList out;
                doc::edit::fit_tables(
                    std::make_shared<doc::Block const>(block_arg(d, op)), read_arg<uint64_t>(op, "limit"), out);
                return as_json(out);
            } },
        { "order",
            [](doc::Document&, Json const& op) {
                auto const [first, second] = doc::edit::order(read_arg<doc::Pos>(op, "a"), read_arg<doc::Pos>(op, "b"));
                return Json::array({ as_json(first), as_json(second) });
            } },
    };

    std::string run_one(doc::Document& document, Json const& op)
    {
        try {
            if (!op.is_object() || !op.contains("op") || !op["op"].is_string())
                return "error: an operation is an object with an \"op\" name";
            auto const& name = op["op"].get_ref<std::string const&>();
            for (auto const* table : { &ops, &range_ops() })
                if (auto it = table->find(name); it != table->end())
                    return it->second(document, op).dump();
            return "error: unknown operation " + name;
        } catch (OpError const& e) {
            return "error: " + e.message;
        }
    }

}

int doc_run(std::vector<std::string> const& args, InputReader const& read_input)
{
    std::vector<std::string> files;
    std::optional<std::string> write_to;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--write" && i + 1 < args.size())
            write_to = args[++i];
        else
            files.push_back(args[i]);
    }
    if (files.size() != 2) {
        std::fputs("usage: vellomar-probe doc run DOC.json OPS.json [--write OUT]\n", stderr);
        return 2;
    }
    std::string problem;
    auto doc_text = read_input(files[0], problem);
    if (!doc_text)
        return fail(problem);
    auto document = doc::read_document(*doc_text);
    if (!document)
        return fail(document.error().message());
    auto ops_text = read_input(files[1], problem);
    if (!ops_text)
        return fail(problem);
    Json const list = Json::parse(*ops_text, nullptr, false);
    if (!list.is_array())
        return fail("the operations must be a JSON array");
    for (auto const& op : list)
        print(run_one(*document, op));
    if (write_to) {
        std::ofstream out(*write_to, std::ios::binary | std::ios::trunc);
        out << doc::write_document(*document);
        if (!out.flush())
            return fail("cannot write " + *write_to);
    }
    return 0;
}

}
