// The operations of `vellomar-probe doc run` over content controls, bookmarks, range walks,
// copies and the editing primitives.

#include "doc_ops.h"

#include "engine/doc/edit/fragment.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/para_props_json.h"
#include "engine/doc/root/block_json.h"

namespace vellomar::probe {

namespace {

    doc::Pos pos_arg(Json const& op, char const* key = "pos") { return read_arg<doc::Pos>(op, key); }

    Json control_range(doc::control::ControlRange const& r)
    {
        return { { "tag", r.control.tag }, { "start", as_json(r.start) }, { "end", as_json(r.end) },
            { "depth", r.depth }, { "contentStart", as_json(r.content_start()) } };
    }

    Json paths(std::vector<doc::Path> const& list)
    {
        Json out = Json::array();
        for (auto const& p : list)
            out.push_back(as_json(p));
        return out;
    }

    Json fragment(doc::Fragment const& f)
    {
        Json parts = Json::object();
        for (auto const& [id, part] : f.parts)
            parts[std::to_string(id)] = as_json(part);
        return { { "blocks", as_json(f.blocks) }, { "parts", parts } };
    }

    Json fragment_or_null(std::optional<doc::Fragment> const& f) { return f ? fragment(*f) : Json(); }

    template <class T> T checked(std::expected<T, doc::DocError> result)
    {
        if (!result)
            throw OpError { result.error().message() };
        return std::move(*result);
    }

    void checked(std::expected<void, doc::DocError> result)
    {
        if (!result)
            throw OpError { result.error().message() };
    }

    doc::control::ControlRange const& range_arg(std::vector<doc::control::ControlRange> const& ranges, Json const& op)
    {
        auto const index = read_arg<uint64_t>(op, "index");
        if (index >= ranges.size())
            throw OpError { "no control range " + std::to_string(index) };
        return ranges[index];
    }

    // One element of an orphan list: [path, number] or [path, number, flag].
    template <class T> T element(Json const& entry, size_t i)
    {
        if (!entry.is_array() || i >= entry.size())
            throw OpError { "an orphan is an array [path, offset] or [path, index, opening]" };
        auto value = json::from_text<T>(entry[i].dump());
        if (!value)
            throw OpError { value.error().message() };
        return std::move(*value);
    }

    // The orphan lists as "markers": [[path, offset], ...] and "tables": [[path, index,
    // opening], ...].
    std::vector<doc::control::InlineOrphan> inline_orphans(Json const& op)
    {
        std::vector<doc::control::InlineOrphan> out;
        for (auto const& entry : op.value("markers", Json::array()))
            out.push_back({ element<doc::Path>(entry, 0), element<uint64_t>(entry, 1) });
        return out;
    }
    std::vector<doc::control::BlockOrphan> block_orphans(Json const& op)
    {
        std::vector<doc::control::BlockOrphan> out;
        for (auto const& entry : op.value("tables", Json::array()))
            out.push_back({ element<doc::Path>(entry, 0), element<uint32_t>(entry, 1), element<bool>(entry, 2) });
        return out;
    }

    std::pair<doc::Pos, doc::Pos> ends(Json const& op) { return { pos_arg(op, "a"), pos_arg(op, "b") }; }

}

OpTable const& range_ops()
{
    // One line an operation.
    static OpTable const table = {
        { "control_ranges",
            [](doc::Document& d, Json const& op) {
                Json out = Json::array();
                for (auto const& r : d.control_ranges(story_arg(op)))
                    out.push_back(control_range(r));
                return out;
            } },
        { "control_at",
            [](doc::Document& d, Json const& op) {
                auto const r = d.control_at(pos_arg(op));
                return r ? control_range(*r) : Json();
            } },
        { "control_text",
            [](doc::Document& d, Json const& op) {
                return Json(d.control_text(range_arg(d.control_ranges(story_arg(op)), op)));
            } },
        { "fillable_controls", [](doc::Document& d, Json const&) { return Json(d.fillable_controls()); } },
        { "bookmarks",
            [](doc::Document& d, Json const&) {
                Json out = Json::array();
                for (auto const& b : d.bookmarks())
                    out.push_back({ { "name", b.name }, { "pos", as_json(b.pos) } });
                return out;
            } },
        { "typing_pos", [](doc::Document& d, Json const& op) { return as_json(d.typing_pos(pos_arg(op))); } },
        { "remove_orphans",
            [](doc::Document& d, Json const& op) {
                return Json(d.remove_orphans(story_arg(op), inline_orphans(op), block_orphans(op)));
            } },
        { "paths_between",
            [](doc::Document& d, Json const& op) {
                auto const [a, b] = ends(op);
                return paths(d.paths_between(a, b));
            } },
        { "para_paths_in",
            [](doc::Document& d, Json const& op) {
                auto const [a, b] = ends(op);
                return paths(d.para_paths_in(a, b));
            } },
        { "whole_table",
            [](doc::Document& d, Json const& op) {
                auto const [a, b] = ends(op);
                return as_json(d.whole_table(a, b));
            } },
        { "copy_range",
            [](doc::Document& d, Json const& op) {
                auto const [a, b] = ends(op);
                return fragment(d.copy_range(a, b));
            } },
        { "copy_block",
            [](doc::Document& d, Json const& op) {
                return fragment_or_null(d.copy_block(story_arg(op), read_arg<doc::Path>(op, "path")));
            } },
        { "copy_table_cells",
            [](doc::Document& d, Json const& op) {
                auto const rows = read_arg<std::array<uint32_t, 2>>(op, "rows");
                auto const cols = read_arg<std::array<uint32_t, 2>>(op, "cols");
                return fragment_or_null(d.copy_table_cells(
                    story_arg(op), read_arg<doc::Path>(op, "path"), rows[0], rows[1], cols[0], cols[1]));
            } },
        { "body_fragment", [](doc::Document& d, Json const&) { return fragment(d.body_fragment()); } },
        // The texts of the copy of the range from "a" to "b".
        { "fragment_text",
            [](doc::Document& d, Json const& op) {
                auto const [a, b] = ends(op);
                auto const f = d.copy_range(a, b);
                return Json { { "plain", f.plain_text() }, { "clipboard", f.clipboard_text() } };
            } },
        { "sole_equation",
            [](doc::Document& d, Json const& op) {
                auto const [a, b] = ends(op);
                auto const f = d.copy_range(a, b);
                auto const eq = f.sole_equation();
                return eq ? Json { { "linear", std::string(eq->linear) }, { "display", eq->display } } : Json();
            } },
        { "insert_text",
            [](doc::Document& d, Json const& op) {
                auto const props = op.contains("props") ? read_arg<doc::CharProps>(op, "props") : doc::CharProps {};
                return as_json(checked(d.insert_text(pos_arg(op), read_arg<std::string>(op, "text"), props)));
            } },
        { "split_paragraph",
            [](doc::Document& d, Json const& op) { return as_json(checked(d.split_paragraph(pos_arg(op)))); } },
        { "insert_block",
            [](doc::Document& d, Json const& op) {
                checked(
                    d.insert_block(story_arg(op), read_arg<doc::Path>(op, "path"), read_arg<doc::Block>(op, "block")));
                return Json(true);
            } },
        { "remove_block",
            [](doc::Document& d, Json const& op) {
                return as_json(checked(d.remove_block(story_arg(op), read_arg<doc::Path>(op, "path"))));
            } },
        { "format_range",
            [](doc::Document& d, Json const& op) {
                auto const [a, b] = ends(op);
                auto const patch = read_arg<doc::CharProps>(op, "props");
                checked(d.format_range(a, b, [&](doc::CharProps& c) { c.overlay(patch); }));
                return Json(true);
            } },
        { "format_paragraphs",
            [](doc::Document& d, Json const& op) {
                auto const [a, b] = ends(op);
                auto const patch = read_arg<doc::ParaProps>(op, "props");
                checked(d.format_paragraphs(a, b, [&](doc::ParaProps& p) { p.overlay(patch); }));
                return Json(true);
            } },
        { "restyle",
            [](doc::Document& d, Json const& op) {
                auto const to = op.contains("to") ? std::optional(read_arg<std::string>(op, "to")) : std::nullopt;
                return Json(d.restyle(read_arg<std::string>(op, "name"), to));
            } },
        { "set_story",
            [](doc::Document& d, Json const& op) {
                checked(d.set_story(story_arg(op), read_arg<doc::BlockList>(op, "blocks")));
                return Json(true);
            } },
        { "normalize_runs",
            [](doc::Document& d, Json const&) {
                d.normalize_runs();
                return Json(true);
            } },
    };
    return table;
}

}
