// The kept family: content fingerprints of a native document, and scripts of keep
// operations, sealing and lookups on its kept-markup store.
//
//   vellomar-probe kept fp para|table DOC.json PATH      PATH as "1/0/0/0"
//   vellomar-probe kept fp run DOC.json PATH...
//   vellomar-probe kept fp pages|styles DOC.json
//   vellomar-probe kept fp story DOC.json PART_ID
//   vellomar-probe kept fp family DOC.json COMMENT_ID     prints the fingerprint and the size
//   vellomar-probe kept run DOC.json SCRIPT.json
//
// A script is a JSON array of steps, each an object with "op": the keep operations "keep",
// "keep_wrap", "keep_index", "keep_group" (on a body paragraph named by "path"; the probe
// files them under its edit stamp), "keep_table", "keep_table_wrap" (by "ordinal"),
// "keep_def", "keep_file" (by "name"); "seal"; and the lookups "para", "wrap", "group",
// "index" (by "path") and "table", "table_wrap" (by the "path" of a body table). Each step
// prints one JSON line.

#include "families.h"
#include "output.h"

#include "engine/base/json/json.h"
#include "engine/doc/kept/fingerprint.h"
#include "engine/doc/kept/kept_xml.h"
#include "engine/doc/kept_record.h"
#include "engine/doc/root/root.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace vellomar::probe {

namespace {

    using nlohmann::ordered_json;

    int kept_usage()
    {
        std::fputs("usage: vellomar-probe kept fp para|table DOC.json PATH\n"
                   "       vellomar-probe kept fp run DOC.json PATH...\n"
                   "       vellomar-probe kept fp pages|styles DOC.json\n"
                   "       vellomar-probe kept fp story|family DOC.json ID\n"
                   "       vellomar-probe kept run DOC.json SCRIPT.json\n",
            stderr);
        return 2;
    }

    std::optional<uint32_t> u32(std::string_view text)
    {
        uint32_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc {} || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

    // "1/0/0/0": indices joined by "/".
    std::optional<doc::Path> parse_path(std::string_view text)
    {
        doc::Path path;
        while (true) {
            size_t const slash = text.find('/');
            auto index = u32(text.substr(0, slash));
            if (!index)
                return std::nullopt;
            path.ix.push_back(*index);
            if (slash == std::string_view::npos)
                return path;
            text.remove_prefix(slash + 1);
        }
    }

    std::optional<doc::Document> load(std::string const& name, InputReader const& read_input, std::string& problem)
    {
        auto input = read_input(name, problem);
        if (!input)
            return std::nullopt;
        auto document = doc::read_document(*input);
        if (!document) {
            problem = document.error().message();
            return std::nullopt;
        }
        return std::move(*document);
    }

    int fp_main(std::vector<std::string> const& args, InputReader const& read_input)
    {
        if (args.size() < 2)
            return kept_usage();
        std::string const& kind = args[0];
        std::string problem;
        auto document = load(args[1], read_input, problem);
        if (!document)
            return fail(problem);
        auto const& d = *document;
        auto paragraph = [&](std::string const& text) -> doc::Paragraph const* {
            auto path = parse_path(text);
            return path ? d.para(doc::StoryRef::body(), *path) : nullptr;
        };
        if ((kind == "pages" || kind == "styles") && args.size() == 2) {
            print(std::to_string(kind == "pages" ? doc::kept::pages_fingerprint(d) : doc::kept::styles_fingerprint(d)));
            return 0;
        }
        if (kind == "run") {
            std::vector<doc::Paragraph const*> list;
            for (size_t i = 2; i < args.size(); ++i) {
                auto const* p = paragraph(args[i]);
                if (!p)
                    return fail("no body paragraph at " + args[i]);
                list.push_back(p);
            }
            print(std::to_string(doc::kept::run_fingerprint(list)));
            return 0;
        }
        if (args.size() != 3)
            return kept_usage();
        if (kind == "para") {
            auto const* p = paragraph(args[2]);
            if (!p)
                return fail("no body paragraph at " + args[2]);
            print(std::to_string(doc::kept::fingerprint(*p)));
            return 0;
        }
        if (kind == "table") {
            auto path = parse_path(args[2]);
            auto const* t = path ? d.table(doc::StoryRef::body(), *path) : nullptr;
            if (!t)
                return fail("no body table at " + args[2]);
            print(std::to_string(doc::kept::table_fingerprint(*t)));
            return 0;
        }
        auto id = u32(args[2]);
        if (!id)
            return fail("ID must be an unsigned 32-bit number: " + args[2]);
        if (kind == "story") {
            print(std::to_string(doc::kept::story_fingerprint(d, *id)));
            return 0;
        }
        if (kind == "family") {
            auto [fp, size] = doc::kept::family_fingerprint(d, *id, doc::kept::replies(d));
            print(std::to_string(fp) + " " + std::to_string(size));
            return 0;
        }
        return kept_usage();
    }

    doc::SharedText shared(nlohmann::json const& step, char const* key)
    {
        auto it = step.find(key);
        return std::make_shared<std::string const>(it != step.end() && it->is_string() ? it->get<std::string>() : "");
    }

    doc::KeptWrap wrap_of(nlohmann::json const& step)
    {
        doc::KeptWrap wrap;
        if (auto it = step.find("opens"); it != step.end() && it->is_array())
            for (auto const& open : *it)
                wrap.opens.push_back(
                    std::make_shared<std::string const>(open.is_string() ? open.get<std::string>() : ""));
        wrap.closes = step.value("closes", 0u);
        return wrap;
    }

    ordered_json text_or_null(doc::SharedText const* text) { return text && *text ? ordered_json(**text) : nullptr; }

    ordered_json wrap_json(doc::KeptWrap const* wrap)
    {
        if (!wrap)
            return nullptr;
        ordered_json opens = ordered_json::array();
        for (auto const& open : wrap->opens)
            opens.push_back(open ? *open : "");
        return { { "opens", opens }, { "closes", wrap->closes } };
    }

    // One step of a script; the line it prints, or an error text.
    std::expected<ordered_json, std::string> run_step(doc::Document& d, nlohmann::json const& step)
    {
        if (!step.is_object() || !step.contains("op") || !step["op"].is_string())
            return std::unexpected("each step must be an object with an \"op\" text");
        std::string const op = step["op"].get<std::string>();
        ordered_json out { { "op", op } };
        std::string const path_text = step.value("path", std::string());
        auto const path = parse_path(path_text);
        auto const* p = path ? d.para(doc::StoryRef::body(), *path) : nullptr;
        auto const* t = path ? d.table(doc::StoryRef::body(), *path) : nullptr;
        bool const on_para = op == "keep" || op == "keep_wrap" || op == "keep_index" || op == "keep_group"
            || op == "para" || op == "wrap" || op == "group" || op == "index";
        if (on_para && !p)
            return std::unexpected("no body paragraph at \"" + path_text + "\"");
        if ((op == "table" || op == "table_wrap") && !t)
            return std::unexpected("no body table at \"" + path_text + "\"");

        doc::KeptXml& store = *d.kept.get_mut();
        uint64_t const ordinal = step.value("ordinal", uint64_t(0));
        if (op == "keep") {
            store.keep_pending(p->rev, shared(step, "xml"));
        } else if (op == "keep_wrap") {
            store.keep_pending_wrap(p->rev, wrap_of(step));
        } else if (op == "keep_index") {
            store.keep_pending_index(p->rev, step.value("count", uint64_t(0)), shared(step, "xml"));
        } else if (op == "keep_group") {
            store.keep_pending_group(p->rev, step.value("number", 0u), step.value("members", 0u));
        } else if (op == "keep_table") {
            store.keep_pending_table(ordinal, shared(step, "xml"));
        } else if (op == "keep_table_wrap") {
            store.keep_pending_table_wrap(ordinal, wrap_of(step));
        } else if (op == "keep_def") {
            store.keep_def(step.value("name", std::string()), shared(step, "xml"));
        } else if (op == "keep_file") {
            std::string const bytes = step.value("text", std::string());
            store.keep_file(step.value("name", std::string()), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        } else if (op == "seal") {
            d.seal_kept();
            auto const* s = d.kept.get();
            out["para_xml"] = s->para_xml.size();
            out["wrap_xml"] = s->wrap_xml.size();
            out["wrap_xml_by_stamp"] = s->wrap_xml_by_stamp.size();
            out["table_xml"] = s->table_xml.size();
            out["table_wrap_xml"] = s->table_wrap_xml.size();
            out["index_xml"] = s->index_xml.size();
            out["groups"] = s->groups.size();
            return out;
        } else if (op == "para") {
            out["xml"] = text_or_null(d.kept.get()->para(*p));
            return out;
        } else if (op == "wrap") {
            out["wrap"] = wrap_json(d.kept.get()->wrap(*p));
            return out;
        } else if (op == "group") {
            auto g = d.kept.get()->group(*p);
            out["group"] = g ? ordered_json { { "number", g->number }, { "members", g->members } } : nullptr;
            return out;
        } else if (op == "index") {
            auto const* index = d.kept.get()->index(*p);
            out["index"]
                = index ? ordered_json { { "count", index->count }, { "xml", text_or_null(&index->xml) } } : nullptr;
            return out;
        } else if (op == "table") {
            out["xml"] = text_or_null(d.kept.get()->table(*t));
            return out;
        } else if (op == "table_wrap") {
            out["wrap"] = wrap_json(d.kept.get()->table_wrap(*t));
            return out;
        } else {
            return std::unexpected("unknown op \"" + op + "\"");
        }
        out["kept_bytes"] = d.kept.get()->kept_bytes;
        return out;
    }

    int run_main(std::vector<std::string> const& args, InputReader const& read_input)
    {
        if (args.size() != 2)
            return kept_usage();
        std::string problem;
        auto document = load(args[0], read_input, problem);
        if (!document)
            return fail(problem);
        auto script_text = read_input(args[1], problem);
        if (!script_text)
            return fail(problem);
        // The engine's reader bounds the nesting depth of what it parses.
        auto script = json::from_text<doc::JsonValue>(*script_text);
        if (!script)
            return fail(script.error().message());
        if (!script->value.is_array())
            return fail("the script must be a JSON array of steps");
        doc::Document& d = *document;
        if (!d.kept) {
            doc::KeptXml xml;
            xml.format = "odt";
            d.kept = doc::Kept::make(std::move(xml));
        }
        for (auto const& step : script->value) {
            auto line = run_step(d, step);
            if (!line)
                return fail(line.error());
            print(line->dump());
        }
        return 0;
    }

}

int kept_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.empty())
        return kept_usage();
    std::vector<std::string> const rest(args.begin() + 1, args.end());
    if (args[0] == "fp")
        return fp_main(rest, read_input);
    if (args[0] == "run")
        return run_main(rest, read_input);
    return kept_usage();
}

}
