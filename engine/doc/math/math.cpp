#include "engine/doc/math/math.h"

#include <limits>
#include <utility>

namespace vellomar::doc {

MNode::MNode() = default;
MNode::MNode(MNode const&) = default;
MNode::MNode(MNode&&) noexcept = default;
MNode& MNode::operator=(MNode const&) = default;
MNode& MNode::operator=(MNode&&) noexcept = default;

bool MNode::operator==(MNode const& other) const { return value == other.value; }

namespace {

    // Whether some argument list of the node holds a node that has argument lists itself:
    // only then can destroying it recurse more than one level.
    bool has_nested_structure(MNode const& node)
    {
        bool nested = false;
        for_each_arg_list(node, [&](MNodes const& list) {
            for (auto const& child : list) {
                if (child.kind() != MNode::Kind::Run) {
                    nested = true;
                    return;
                }
            }
        });
        return nested;
    }

    void move_children(MNode& node, MNodes& into)
    {
        for_each_arg_list(node, [&](MNodes& list) {
            for (auto& child : list)
                into.push_back(std::move(child));
            list.clear();
        });
    }

}

MNode::~MNode()
{
    if (value.index() == 0 || !has_nested_structure(*this))
        return;
    // Each node taken from the work list gives up its children before it is destroyed, so
    // its own destructor finds nothing nested and returns at once.
    MNodes pending;
    move_children(*this, pending);
    while (!pending.empty()) {
        MNode node = std::move(pending.back());
        pending.pop_back();
        move_children(node, pending);
    }
}

MNode map_args(MNode node, std::function<MNodes(MNodes)> const& f)
{
    for_each_arg_list(node, [&](MNodes& list) { list = f(std::move(list)); });
    return node;
}

namespace {

    bool same_props(MRun const& a, MRun const& b)
    {
        // A size that is not a number makes the sizes unequal, so such a run never merges.
        return a.sty == b.sty && a.scr == b.scr && a.nor == b.nor && a.lit == b.lit && a.size == b.size
            && a.color == b.color && a.font == b.font;
    }

}

bool runs_merge(MRun const& last, MRun const& next) { return !next.brk && same_props(last, next); }

MNodes merge_runs(MNodes nodes)
{
    MNodes out;
    out.reserve(nodes.size());
    for (auto& node : nodes) {
        if (MRun* run = node.run()) {
            MRun* last = out.empty() ? nullptr : out.back().run();
            // The last run's own break is not compared: a run that begins with a break
            // takes in the following runs that have none.
            if (last && runs_merge(*last, *run)) {
                last->text += run->text;
                continue;
            }
            out.push_back(std::move(node));
            continue;
        }
        for_each_arg_list(node, [](MNodes& list) { list = merge_runs(std::move(list)); });
        out.push_back(std::move(node));
    }
    return out;
}

bool has_number_mark(MNodes const& nodes)
{
    for (auto const& node : nodes) {
        MRun const* run = node.run();
        if (run && !run->nor && !run->lit && run->text.find('#') != std::string::npos)
            return true;
    }
    return false;
}

namespace {

    uint64_t saturating_add(uint64_t a, uint64_t b)
    {
        return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
    }

    uint64_t saturating_mul(uint64_t a, uint64_t b)
    {
        if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a)
            return std::numeric_limits<uint64_t>::max();
        return a * b;
    }

    // The count of one node without its children.
    uint64_t node_bytes(MNode const& node)
    {
        constexpr uint64_t kNode = 88;
        constexpr uint64_t kList = 24;
        using K = MNode::Kind;
        switch (node.kind()) {
        case K::Run: {
            MRun const& run = *node.run();
            uint64_t n = saturating_add(kNode, run.text.size());
            return run.font ? saturating_add(n, run.font->size()) : n;
        }
        case K::Frac:
        case K::Rad:
        case K::Func:
        case K::Lim:
            return kNode + 2 * kList;
        case K::Script:
        case K::Nary:
            return kNode + 3 * kList;
        case K::Delim:
            return saturating_add(kNode, saturating_mul(kList, std::get<mnode::Delim>(node.value).elems.size()));
        case K::EqArr:
            return saturating_add(kNode, saturating_mul(kList, std::get<mnode::EqArr>(node.value).rows.size()));
        case K::Matrix: {
            uint64_t cells = 0;
            for (auto const& row : std::get<mnode::Matrix>(node.value).rows)
                cells = saturating_add(cells, row.size());
            return saturating_add(kNode, saturating_mul(kList, cells));
        }
        default:
            return kNode + kList;
        }
    }

}

uint64_t Math::heap_bytes() const
{
    uint64_t total = omml.size();
    std::vector<MNode const*> work;
    work.reserve(nodes.size());
    for (auto const& node : nodes)
        work.push_back(&node);
    while (!work.empty()) {
        MNode const* node = work.back();
        work.pop_back();
        total = saturating_add(total, node_bytes(*node));
        for_each_arg_list(*node, [&](MNodes const& list) {
            for (auto const& child : list)
                work.push_back(&child);
        });
    }
    return total;
}

bool too_deep(MNode const& node)
{
    std::vector<std::pair<MNode const*, int>> work { { &node, 1 } };
    while (!work.empty()) {
        auto [current, level] = work.back();
        work.pop_back();
        if (level >= kMathTooDeepLevel)
            return true;
        for_each_arg_list(*current, [&](MNodes const& list) {
            for (auto const& child : list)
                work.push_back({ &child, level + 1 });
        });
    }
    return false;
}

}
