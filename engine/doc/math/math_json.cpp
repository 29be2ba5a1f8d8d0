#include "engine/doc/math/math_json.h"

#include "engine/base/try.h"

#include <fmt/core.h>
#include <span>

namespace vellomar::doc {

namespace {

    using json::Content;

    json::Result<void> fail(std::string text) { return std::unexpected(json::error(std::move(text))); }

    // The kind that a tag value names: one of the tag texts, or the kind's index.
    json::Result<size_t> tag_index(Content const& tag)
    {
        if (tag.kind == Content::Kind::String) {
            for (size_t i = 0; i < mnode_tags.size(); ++i) {
                if (mnode_tags[i] == tag.s)
                    return i;
            }
            return std::unexpected(json::error(json::text::unknown_variant(tag.s, mnode_tags)));
        }
        if (tag.kind == Content::Kind::Unsigned) {
            if (tag.number.u < mnode_tags.size())
                return size_t(tag.number.u);
            return std::unexpected(json::error(json::text::invalid_value(
                json::found::unsigned_integer(tag.number.u), json::detail::variant_index_expectation(MNode::kinds))));
        }
        return std::unexpected(json::error(json::text::invalid_type(tag.describe(), "variant identifier")));
    }

    // The object form: the tag may stand anywhere among the entries and is checked as soon as
    // it is reached; the other entries are read afterwards as the kind's fields, where the
    // tag's own key is no field and is passed over.
    json::Result<size_t> object_tag(Content const& object)
    {
        std::optional<size_t> found;
        for (auto const& entry : object.map) {
            if (entry.key.kind != Content::Kind::String || entry.key.s != "t")
                continue;
            if (found)
                return std::unexpected(json::error(json::text::duplicate_field("t")));
            found = TRY(tag_index(entry.value));
        }
        if (!found)
            return std::unexpected(json::error(json::text::missing_field("t")));
        return *found;
    }

    std::string elements_in_sequence(size_t n)
    {
        return n == 1 ? std::string("1 element in sequence") : fmt::format("{} elements in sequence", n);
    }

    // The array form of a kind's fields: the elements after the tag, in table order. Each
    // element is read on its own, so nothing is copied however deep the node is.
    template <class Table, class R, size_t... I>
    json::Result<void> read_elements(std::span<Content const> elems, json::Source const& outer, Table const& table,
        R& value, std::index_sequence<I...>)
    {
        constexpr size_t N = sizeof...(I);
        json::Result<void> r;
        auto one = [&](auto const& f, size_t index) -> bool {
            if (index < elems.size()) {
                json::ContentSource in(elems[index]);
                in.share_read(outer);
                r = json::detail::read_field(in, f, value);
                return bool(r);
            }
            if (table.defaults || f.options.defaulted)
                return true;
            r = fail(json::text::invalid_length(index, json::detail::struct_length_expectation(table.name, N)));
            return false;
        };
        if (!(one(std::get<I>(table.fields), I) && ...))
            return r;
        if (elems.size() > N)
            return fail(json::text::invalid_length(elems.size(), elements_in_sequence(N)));
        return {};
    }

    template <class T> json::Result<MNode> read_kind(Content const& content, json::Source const& outer)
    {
        auto const& table = mnode::table_of(static_cast<T const*>(nullptr));
        constexpr size_t N = std::remove_cvref_t<decltype(table)>::size;
        T value {};
        if (content.kind == Content::Kind::Map) {
            json::ContentSource in(content);
            in.share_read(outer);
            TRY(json::detail::read_object(in, table, value, std::make_index_sequence<N> {}));
        } else {
            std::span<Content const> const elems(content.seq.data() + 1, content.seq.size() - 1);
            TRY(read_elements(elems, outer, table, value, std::make_index_sequence<N> {}));
        }
        return MNode(std::move(value));
    }

    template <size_t... I>
    json::Result<MNode> read_kind_at(
        size_t kind, Content const& content, json::Source const& outer, std::index_sequence<I...>)
    {
        json::Result<MNode> r = std::unexpected(json::error(""));
        ((kind == I ? (r = read_kind<std::variant_alternative_t<I, MNode::Value>>(content, outer), true) : false)
            || ...);
        return r;
    }

}

json::Result<MNode> read_mnode(Content const& content, json::Source const& outer)
{
    size_t kind = 0;
    if (content.kind == Content::Kind::Map) {
        kind = TRY(object_tag(content));
    } else if (content.kind == Content::Kind::Seq) {
        if (content.seq.empty())
            return std::unexpected(json::error(json::text::missing_field("t")));
        kind = TRY(tag_index(content.seq.front()));
    } else {
        return std::unexpected(
            json::error(json::text::invalid_type(content.describe(), "internally tagged enum MNode")));
    }
    return read_kind_at(kind, content, outer, std::make_index_sequence<MNode::kinds> {});
}

}

namespace vellomar::json {

Result<void> Codec<doc::MNode>::read(Source& in, doc::MNode& out, Hints)
{
    if (Content const* content = in.buffered_next()) {
        out = TRY(doc::read_mnode(*content, in));
        return in.skip();
    }
    // A node met in text or in a value tree is taken in whole first, then read as buffered
    // content; an error then stands where the node ends.
    auto content = in.buffer();
    if (!content)
        return std::unexpected(content.error());
    auto node = doc::read_mnode(*content, in);
    if (!node)
        return std::unexpected(in.locate(node.error()));
    out = std::move(*node);
    return {};
}

Result<void> Codec<doc::Math>::read(Source& in, doc::Math& out, Hints)
{
    if (in.buffered_next())
        return detail::read_record(in, doc::math_json, out);
    auto content = in.buffer();
    if (!content)
        return std::unexpected(content.error());
    ContentSource inner(*content);
    inner.share_read(in);
    if (auto r = detail::read_record(inner, doc::math_json, out); !r)
        return std::unexpected(in.locate(r.error()));
    return {};
}

}
