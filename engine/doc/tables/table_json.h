#pragma once
// What the JSON forms of tables need beyond their field tables (which sit with the block
// forms): the nesting guards. A reader refuses a table nested deeper than the model's
// limit, and a writer at the limit writes the tables inside its cells as their paragraphs,
// so that whatever the engine writes reads back.

#include "engine/base/json/source.h"
#include "engine/doc/tables/table.h"

namespace vellomar::doc {

// One more level of tables open in a read, for the scope's life.
class ReadTableDepth {
public:
    explicit ReadTableDepth(json::Source& in)
        : m_depth(in.read_state().table_depth)
    {
        ++m_depth;
    }
    ~ReadTableDepth() { --m_depth; }
    ReadTableDepth(ReadTableDepth const&) = delete;
    ReadTableDepth& operator=(ReadTableDepth const&) = delete;
    bool exceeded() const { return m_depth > kMaxTableNesting; }

private:
    int& m_depth;
};

// One more level of tables open in a write. A write runs to its end on one thread without
// writing anything else in between, so its depth is counted per thread.
class WriteTableDepth {
public:
    WriteTableDepth() { ++s_depth; }
    ~WriteTableDepth() { --s_depth; }
    WriteTableDepth(WriteTableDepth const&) = delete;
    WriteTableDepth& operator=(WriteTableDepth const&) = delete;
    // The cells of a table at the limit may not hold tables.
    static bool at_limit() { return s_depth >= kMaxTableNesting; }

private:
    static inline thread_local int s_depth = 0;
};

// The blocks with every table replaced by the paragraphs of its cells, row by row and cell
// by cell, at any depth. Paragraphs stay shared.
BlockList without_tables(BlockList const& blocks);
bool holds_table(BlockList const& blocks);

}
