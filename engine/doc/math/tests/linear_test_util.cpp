#include "linear_test_util.h"

#include "engine/base/json/fixed_codecs.h"
#include "engine/base/utf8.h"
#include "tests/support/test_paths.h"

#include <fstream>

namespace vellomar::doc::test {

namespace {

    std::string ch(std::optional<char32_t> c)
    {
        if (!c)
            return "_";
        std::string s;
        base::append_utf8(s, *c);
        return s;
    }

    std::string node_shape(MNode const& node)
    {
        return std::visit(
            [&](auto const& n) -> std::string {
                using T = std::decay_t<decltype(n)>;
                if constexpr (std::is_same_v<T, MRun>) {
                    std::string s = "\"" + n.text + "\"";
                    if (n.sty)
                        s += n.sty == MSty::Plain   ? "/p"
                            : n.sty == MSty::Bold   ? "/b"
                            : n.sty == MSty::Italic ? "/i"
                                                    : "/bi";
                    return s;
                } else if constexpr (std::is_same_v<T, mnode::Frac>) {
                    static constexpr char const* kinds[] = { "frac", "skew", "linfrac", "nobar" };
                    return std::string(kinds[int(n.kind)]) + "(" + shape(n.num) + "; " + shape(n.den) + ")";
                } else if constexpr (std::is_same_v<T, mnode::Script>) {
                    switch (n.kind) {
                    case ScriptKind::Sup:
                        return "sup(" + shape(n.base) + "; " + shape(n.sup) + ")";
                    case ScriptKind::Sub:
                        return "sub(" + shape(n.base) + "; " + shape(n.sub) + ")";
                    case ScriptKind::SubSup:
                        return "subsup(" + shape(n.base) + "; " + shape(n.sub) + "; " + shape(n.sup) + ")";
                    case ScriptKind::Pre:
                        return "pre(" + shape(n.base) + "; " + shape(n.sub) + "; " + shape(n.sup) + ")";
                    }
                    return "";
                } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                    return std::string(n.deg_hide ? "rad-(" : "rad(") + shape(n.deg) + "; " + shape(n.e) + ")";
                } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                    return "nary" + ch(n.chr) + "(" + (n.sub_hide ? "~" : "") + shape(n.sub) + "; "
                        + (n.sup_hide ? "~" : "") + shape(n.sup) + "; " + shape(n.e) + ")";
                } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                    std::string s = "delim" + ch(n.beg) + ch(n.end) + ch(n.sep) + "(";
                    for (size_t i = 0; i < n.elems.size(); ++i)
                        s += (i ? " | " : "") + shape(n.elems[i]);
                    return s + ")";
                } else if constexpr (std::is_same_v<T, mnode::Func>) {
                    return "func(" + shape(n.name) + "; " + shape(n.e) + ")";
                } else if constexpr (std::is_same_v<T, mnode::Lim>) {
                    return std::string(n.upper ? "limup(" : "limlow(") + shape(n.e) + "; " + shape(n.lim) + ")";
                } else if constexpr (std::is_same_v<T, mnode::Acc>) {
                    return "acc" + ch(n.chr) + "(" + shape(n.e) + ")";
                } else if constexpr (std::is_same_v<T, mnode::Bar>) {
                    return std::string(n.top ? "over(" : "under(") + shape(n.e) + ")";
                } else if constexpr (std::is_same_v<T, mnode::BorderBox>) {
                    return "border(" + shape(n.e) + ")";
                } else if constexpr (std::is_same_v<T, mnode::Boxed>) {
                    return "box(" + shape(n.e) + ")";
                } else if constexpr (std::is_same_v<T, mnode::GroupChr>) {
                    return "group" + ch(n.chr) + (n.top ? "top(" : "bot(") + shape(n.e) + ")";
                } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                    std::string s = "eqarr(";
                    for (size_t i = 0; i < n.rows.size(); ++i)
                        s += (i ? " @ " : "") + shape(n.rows[i]);
                    return s + ")";
                } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                    std::string s = "matrix(";
                    for (size_t r = 0; r < n.rows.size(); ++r) {
                        s += r ? " @ " : "";
                        for (size_t c = 0; c < n.rows[r].size(); ++c)
                            s += (c ? " & " : "") + shape(n.rows[r][c]);
                    }
                    return s + ")";
                } else {
                    return std::string(n.show ? "phant(" : "phant-(") + shape(n.e) + ")";
                }
            },
            node.value);
    }

}

std::string shape(MNodes const& nodes)
{
    std::string s;
    for (size_t i = 0; i < nodes.size(); ++i)
        s += (i ? " " : "") + node_shape(nodes[i]);
    return s;
}

std::vector<CorpusLine> load_corpus(std::string const& name)
{
    std::ifstream in(std::string(tessarin::test_support::sourceDir()) + "/tests/data/math/" + name);
    std::vector<CorpusLine> lines;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#')
            continue;
        auto const tab = line.find('\t');
        lines.push_back({ n, line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1) });
    }
    return lines;
}

}
