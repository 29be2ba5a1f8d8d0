#pragma once
// The native JSON document: one object with the sixteen saved fields of a Document in
// declaration order. body, lastSection, parts, styles, numbering, comments, revisions,
// settings, core, sources and customProps are always written; the note separators are
// left out when they hold no story, media, passthrough and glossary when empty. Readers
// take the keys in any order (unknown keys skipped, a repeated key refused, absent keys
// as in a new document) or the array of the fields in order. The media index and kept
// markup are never saved: a document read has those of a new document.

#include "engine/base/try.h"
#include "engine/doc/root/block_json.h"
#include "engine/doc/root/byte_store.h"
#include "engine/doc/root/document.h"
#include "engine/doc/styles/style_sheet_json.h"

#include <string>
#include <string_view>

namespace vellomar::json {

// Shared records (the style sheet, the numbering) read and write as their value.
template <class T>
requires doc::IsKeptRecord<T>
struct Codec<std::shared_ptr<T const>> {
    static Result<void> read(Source& in, std::shared_ptr<T const>& out, Hints hints = {})
    {
        T value;
        TRY(Codec<T>::read(in, value, hints));
        out = std::make_shared<T const>(std::move(value));
        return {};
    }
    template <class Out> static void write(Out& w, std::shared_ptr<T const> const& v)
    {
        if (v)
            Codec<T>::write(w, *v);
        else
            w.null();
    }
};

}

namespace vellomar::doc {

inline constexpr auto document_json
    = json::record<Document>("Document", json::defaults, json::field("body", &Document::body),
        json::field("lastSection", &Document::lastSection), json::field("parts", &Document::parts),
        json::field("styles", &Document::styles), json::field("numbering", &Document::numbering),
        json::field("comments", &Document::comments), json::field("revisions", &Document::revisions),
        json::field("settings", &Document::settings), json::field("core", &Document::core),
        json::field("sources", &Document::sources), json::field("customProps", &Document::customProps),
        json::field("footnoteSeparators", &Document::footnoteSeparators, json::omit_empty),
        json::field("endnoteSeparators", &Document::endnoteSeparators, json::omit_empty),
        json::field("media", &Document::media, json::omit_empty),
        json::field("passthrough", &Document::passthrough, json::omit_empty),
        json::field("glossary", &Document::glossary, json::omit_empty));
constexpr auto const& json_record(Document const*) { return document_json; }

// The largest native document text the reader takes. The JSON reader's memory budget
// bounds what a read builds by a multiple of the text's length, so this limit also bounds
// the memory a read can take.
inline constexpr size_t kMaxDocumentJsonBytes = size_t(1) << 30;

// The most blocks (paragraphs and tables, in every story and cell) one read builds.
inline constexpr uint64_t kMaxDocumentBlocks = uint64_t(1) << 21;

// Reads a complete native document; never a partial one. `max_blocks` bounds the blocks
// the read builds.
json::Result<Document> read_document(std::string_view text, uint64_t max_blocks = kMaxDocumentBlocks);
// The native document file's text: indented by two spaces per level.
std::string write_document(Document const& doc);

}
