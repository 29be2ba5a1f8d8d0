#pragma once
// A block of a story: a paragraph or a table.

#include "engine/doc/block_list.h"
#include "engine/doc/para/paragraph.h"
#include "engine/doc/tables/table.h"

#include <variant>

namespace vellomar::doc {

struct Block {
    std::variant<Paragraph, Table> value;

    Block() = default;
    Block(Paragraph p)
        : value(std::move(p))
    {
    }
    Block(Table t)
        : value(std::move(t))
    {
    }

    Paragraph const* para() const { return std::get_if<Paragraph>(&value); }
    Paragraph* para() { return std::get_if<Paragraph>(&value); }
    Table const* table() const { return std::get_if<Table>(&value); }
    Table* table() { return std::get_if<Table>(&value); }

    // Record equality; a paragraph's edit stamp is not compared.
    bool operator==(Block const&) const = default;
};

// A new shared block that holds the paragraph.
BlockPtr para_block(Paragraph paragraph);
BlockPtr table_block(Table table);

// The block at `slot` for change: copied first when another holder shares it.
Block& make_mut(BlockPtr& slot);

}
