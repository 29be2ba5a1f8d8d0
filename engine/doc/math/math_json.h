#pragma once
// The JSON form of equations and math properties.
//
// A node is an object whose first key "t" names its kind ("run", "frac", ... "phant"), then
// the kind's keys in a fixed order. A structure writes every key, an unset character or
// limit location as null; a run writes "text" and then only what is set. An equation
// leaves out what has its default, so the empty equation is {}.
//
// Equations and nodes are read only from buffered content: a reader that meets one in
// JSON text or a value tree first takes it in whole. A node may also come as an array
// whose first element is the tag, and the tag may be the kind's index (0 to 15). Math
// properties are read straight from the text.

#include "engine/base/json/json.h"
#include "engine/doc/json_support.h"
#include "engine/doc/math/math.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

template <> struct EnumNames<MSty> {
    static constexpr std::array<std::string_view, 4> names { "plain", "bold", "italic", "boldItalic" };
};
template <> struct EnumNames<MScr> {
    static constexpr std::array<std::string_view, 6> names { "roman", "script", "fraktur", "doubleStruck", "sansSerif",
        "monospace" };
};
template <> struct EnumNames<FracKind> {
    static constexpr std::array<std::string_view, 4> names { "bar", "skewed", "linear", "noBar" };
};
template <> struct EnumNames<ScriptKind> {
    static constexpr std::array<std::string_view, 4> names { "sup", "sub", "subSup", "pre" };
};
template <> struct EnumNames<LimLoc> {
    static constexpr std::array<std::string_view, 2> names { "undOvr", "subSup" };
};
template <> struct EnumNames<ColJc> {
    static constexpr std::array<std::string_view, 3> names { "center", "left", "right" };
};
template <> struct EnumNames<MathJc> {
    static constexpr std::array<std::string_view, 4> names { "centerGroup", "center", "left", "right" };
};
template <> struct EnumNames<BrkBin> {
    static constexpr std::array<std::string_view, 3> names { "before", "after", "repeat" };
};
template <> struct EnumNames<BrkBinSub> {
    static constexpr std::array<std::string_view, 3> names { "minusMinus", "minusPlus", "plusMinus" };
};

inline constexpr auto msty_json = make_enum_json<MSty>("MSty");
inline constexpr auto mscr_json = make_enum_json<MScr>("MScr");
inline constexpr auto frac_kind_json = make_enum_json<FracKind>("FracKind");
inline constexpr auto script_kind_json = make_enum_json<ScriptKind>("ScriptKind");
inline constexpr auto lim_loc_json = make_enum_json<LimLoc>("LimLoc");
inline constexpr auto col_jc_json = make_enum_json<ColJc>("ColJc");
inline constexpr auto math_jc_json = make_enum_json<MathJc>("MathJc");
inline constexpr auto brk_bin_json = make_enum_json<BrkBin>("BrkBin");
inline constexpr auto brk_bin_sub_json = make_enum_json<BrkBinSub>("BrkBinSub");
constexpr auto const& json_enum(MSty const*) { return msty_json; }
constexpr auto const& json_enum(MScr const*) { return mscr_json; }
constexpr auto const& json_enum(FracKind const*) { return frac_kind_json; }
constexpr auto const& json_enum(ScriptKind const*) { return script_kind_json; }
constexpr auto const& json_enum(LimLoc const*) { return lim_loc_json; }
constexpr auto const& json_enum(ColJc const*) { return col_jc_json; }
constexpr auto const& json_enum(MathJc const*) { return math_jc_json; }
constexpr auto const& json_enum(BrkBin const*) { return brk_bin_json; }
constexpr auto const& json_enum(BrkBinSub const*) { return brk_bin_sub_json; }

// The tag values of the node kinds, in the order of MNode::Kind.
inline constexpr std::array<std::string_view, MNode::kinds> mnode_tags { "run", "frac", "script", "rad", "nary",
    "delim", "func", "lim", "acc", "bar", "borderBox", "boxed", "groupChr", "eqArr", "matrix", "phant" };

inline constexpr auto mrun_json = json::record<MRun>("MRun", json::field("text", &MRun::text),
    json::field("sty", &MRun::sty, json::omit_absent, json::defaulted),
    json::field("scr", &MRun::scr, json::omit_default, json::defaulted),
    json::field("nor", &MRun::nor, json::omit_default, json::defaulted),
    json::field("lit", &MRun::lit, json::omit_default, json::defaulted),
    json::field("size", &MRun::size, json::omit_absent, json::defaulted),
    json::field("color", &MRun::color, json::omit_absent, json::defaulted),
    json::field("font", &MRun::font, json::omit_absent, json::defaulted),
    json::field("brk", &MRun::brk, json::omit_absent, json::defaulted));
constexpr auto const& json_record(MRun const*) { return mrun_json; }

// The structures write every key. A key marked `defaulted` may be missing on reading; an
// optional one that is not may be missing from an object (it is then unset) but not from
// the positional array form.
namespace mnode {

    using json::defaulted;
    using json::field;
    using json::record;

    inline constexpr auto frac_json = record<Frac>("variant MNode::Frac", field("kind", &Frac::kind, defaulted),
        field("num", &Frac::num), field("den", &Frac::den));
    inline constexpr auto script_json = record<Script>("variant MNode::Script", field("kind", &Script::kind),
        field("base", &Script::base), field("sub", &Script::sub, defaulted), field("sup", &Script::sup, defaulted));
    inline constexpr auto rad_json = record<Rad>("variant MNode::Rad", field("deg", &Rad::deg, defaulted),
        field("deg_hide", &Rad::deg_hide, defaulted), field("e", &Rad::e));
    inline constexpr auto nary_json = record<Nary>("variant MNode::Nary", field("chr", &Nary::chr),
        field("lim_loc", &Nary::lim_loc, defaulted), field("grow", &Nary::grow, defaulted),
        field("sub_hide", &Nary::sub_hide, defaulted), field("sup_hide", &Nary::sup_hide, defaulted),
        field("sub", &Nary::sub, defaulted), field("sup", &Nary::sup, defaulted), field("e", &Nary::e));
    inline constexpr auto delim_json = record<Delim>("variant MNode::Delim", field("beg", &Delim::beg),
        field("end", &Delim::end), field("sep", &Delim::sep, defaulted), field("grow", &Delim::grow, defaulted),
        field("shp_match", &Delim::shp_match, defaulted), field("elems", &Delim::elems));
    inline constexpr auto func_json
        = record<Func>("variant MNode::Func", field("name", &Func::name), field("e", &Func::e));
    inline constexpr auto lim_json
        = record<Lim>("variant MNode::Lim", field("upper", &Lim::upper), field("e", &Lim::e), field("lim", &Lim::lim));
    inline constexpr auto acc_json = record<Acc>("variant MNode::Acc", field("chr", &Acc::chr), field("e", &Acc::e));
    inline constexpr auto bar_json = record<Bar>("variant MNode::Bar", field("top", &Bar::top), field("e", &Bar::e));
    inline constexpr auto border_box_json
        = record<BorderBox>("variant MNode::BorderBox", field("hide", &BorderBox::hide, defaulted),
            field("strike", &BorderBox::strike, defaulted), field("e", &BorderBox::e));
    inline constexpr auto boxed_json = record<Boxed>("variant MNode::Boxed", field("e", &Boxed::e));
    inline constexpr auto group_chr_json = record<GroupChr>("variant MNode::GroupChr", field("chr", &GroupChr::chr),
        field("top", &GroupChr::top), field("e", &GroupChr::e));
    inline constexpr auto eq_arr_json = record<EqArr>("variant MNode::EqArr", field("rows", &EqArr::rows));
    inline constexpr auto matrix_json = record<Matrix>(
        "variant MNode::Matrix", field("rows", &Matrix::rows), field("col_jc", &Matrix::col_jc, defaulted));
    inline constexpr auto phant_json = record<Phant>("variant MNode::Phant", field("show", &Phant::show, defaulted),
        field("zero_wid", &Phant::zero_wid, defaulted), field("zero_asc", &Phant::zero_asc, defaulted),
        field("zero_desc", &Phant::zero_desc, defaulted), field("e", &Phant::e));

    // The field table of each alternative, MRun's included.
    constexpr auto const& table_of(MRun const*) { return mrun_json; }
    constexpr auto const& table_of(Frac const*) { return frac_json; }
    constexpr auto const& table_of(Script const*) { return script_json; }
    constexpr auto const& table_of(Rad const*) { return rad_json; }
    constexpr auto const& table_of(Nary const*) { return nary_json; }
    constexpr auto const& table_of(Delim const*) { return delim_json; }
    constexpr auto const& table_of(Func const*) { return func_json; }
    constexpr auto const& table_of(Lim const*) { return lim_json; }
    constexpr auto const& table_of(Acc const*) { return acc_json; }
    constexpr auto const& table_of(Bar const*) { return bar_json; }
    constexpr auto const& table_of(BorderBox const*) { return border_box_json; }
    constexpr auto const& table_of(Boxed const*) { return boxed_json; }
    constexpr auto const& table_of(GroupChr const*) { return group_chr_json; }
    constexpr auto const& table_of(EqArr const*) { return eq_arr_json; }
    constexpr auto const& table_of(Matrix const*) { return matrix_json; }
    constexpr auto const& table_of(Phant const*) { return phant_json; }

}

inline constexpr auto math_json = json::record<Math>("Math", json::defaults,
    json::field("nodes", &Math::nodes, json::omit_empty), json::field("omml", &Math::omml, json::omit_empty),
    json::field("jc", &Math::jc, json::omit_default), json::field("linear", &Math::linear, json::omit_default));

inline constexpr auto math_props_json = json::record<MathProps>("MathProps", json::defaults,
    json::field("brkBin", &MathProps::brkBin), json::field("brkBinSub", &MathProps::brkBinSub),
    json::field("wrapIndent", &MathProps::wrapIndent), json::field("wrapRight", &MathProps::wrapRight));

// Reads one node from its buffered content (an object or an array), counting what it
// builds against the budget of `outer`.
json::Result<MNode> read_mnode(json::Content const& content, json::Source const& outer);

}

namespace vellomar::json {

template <> struct Codec<doc::MNode> {
    static Result<void> read(Source& in, doc::MNode& out, Hints = {});
    template <class Out> static void write(Out& w, doc::MNode const& node)
    {
        std::visit(
            [&](auto const& alt) {
                w.begin_object();
                w.key("t");
                w.string(doc::mnode_tags[node.value.index()]);
                detail::write_fields(w, doc::mnode::table_of(&alt), alt);
                w.end_object();
            },
            node.value);
    }
};

template <> struct Codec<doc::Math> {
    static Result<void> read(Source& in, doc::Math& out, Hints = {});
    template <class Out> static void write(Out& w, doc::Math const& math)
    {
        w.begin_object();
        detail::write_fields(w, doc::math_json, math);
        w.end_object();
    }
};

template <> struct Codec<doc::MathProps> {
    static Result<void> read(Source& in, doc::MathProps& out, Hints = {})
    {
        return detail::read_record(in, doc::math_props_json, out);
    }
    template <class Out> static void write(Out& w, doc::MathProps const& props)
    {
        // The indent is a required number, which has no spelling for a value that is not
        // finite (null would not read back): such a value is written finite instead.
        doc::MathProps written = props;
        written.wrapIndent = doc::finite_for_writing(props.wrapIndent);
        w.begin_object();
        detail::write_fields(w, doc::math_props_json, written);
        w.end_object();
    }
};

}
