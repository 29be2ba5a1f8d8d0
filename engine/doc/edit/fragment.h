#pragma once
// A detached piece of a document: body blocks that it owns outright, and the text-box
// stories those blocks show, under the ids they have in the document the piece came from.
// Copy and cut make fragments, paste places them, the spike collects cut pieces in one,
// and the clipboard takes their texts.

#include "engine/doc/controls/markers_access.h"
#include "engine/doc/root/document.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc {

struct Fragment {
    std::vector<Block> blocks;
    PartMap parts;

    // One paragraph per line: the text is split at line feeds (so a final line feed gives a
    // last empty paragraph) and carriage returns are cut from the end of each line.
    static Fragment from_text(std::string_view text);

    // A new document whose body is a copy of the blocks; the parts stay behind.
    Document to_document() const;
    // The blocks' text in the plain or the shown view, without the final line feed.
    std::string plain_text() const;
    std::string clipboard_text() const;
    // The linear text and display flag of the one equation the fragment holds, when it
    // holds nothing else but white space.
    std::optional<markers::EquationText> sole_equation() const;
    // Appends a piece (consumed) so that it ends with an empty paragraph, renumbering its
    // parts past this fragment's own and dropping this fragment's trailing empty paragraph.
    void append_piece(Fragment piece);

    friend bool operator==(Fragment const&, Fragment const&) = default;
};

namespace edit {

    // Shared pointers that borrow the blocks without owning them, for walks written over
    // shared block lists; valid while the blocks are.
    BlockList borrowed(std::span<Block const> blocks);

    // One more than the largest permission-range id of the blocks' markers, tables
    // included; 0 without any.
    uint32_t perm_end(BlockList const& blocks);

}

}
