#include "engine/doc/root/compare.h"

#include "engine/doc/root/block.h"

namespace vellomar::doc {

bool same_block(BlockPtr const& a, BlockPtr const& b)
{
    if (a.get() == b.get())
        return true;
    if (!a || !b)
        return false;
    // Block equality reaches cells, whose blocks compare through same_blocks again, so
    // shared blocks deep inside tables are recognised too.
    return *a == *b;
}

bool same_blocks(BlockList const& a, BlockList const& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!same_block(a[i], b[i]))
            return false;
    }
    return true;
}

bool same_optional_blocks(std::optional<BlockList> const& a, std::optional<BlockList> const& b)
{
    if (!a || !b)
        return !a && !b;
    return same_blocks(*a, *b);
}

bool same_parts(PartMap const& a, PartMap const& b)
{
    if (a.size() != b.size())
        return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.kind != ib->second.kind || !(ia->second.body == ib->second.body)
            || !same_blocks(ia->second.blocks, ib->second.blocks))
            return false;
    }
    return true;
}

bool same_bytes(ByteStore const& a, ByteStore const& b)
{
    if (a.size() != b.size())
        return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first)
            return false;
        SharedBytes const& x = ia->second;
        SharedBytes const& y = ib->second;
        if (x.get() == y.get())
            continue;
        if (!x || !y || *x != *y)
            return false;
    }
    return true;
}

bool same_glossary(std::vector<BuildingBlock> const& a, std::vector<BuildingBlock> const& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

bool operator==(Part const& a, Part const& b)
{
    return a.kind == b.kind && a.body == b.body && same_blocks(a.blocks, b.blocks);
}

bool operator==(BuildingBlock const& a, BuildingBlock const& b)
{
    // The fields in this order; the first difference ends the comparison.
    return a.name == b.name && a.gallery == b.gallery && a.category == b.category && a.description == b.description
        && a.guid == b.guid && a.style == b.style && a.types == b.types && a.behaviors == b.behaviors
        && same_blocks(a.blocks, b.blocks);
}

bool same_separators(NoteSeparators const& a, NoteSeparators const& b)
{
    return same_optional_blocks(a.separator, b.separator)
        && same_optional_blocks(a.continuationSeparator, b.continuationSeparator)
        && same_optional_blocks(a.continuationNotice, b.continuationNotice);
}

}
