#include "engine/doc/root/block_json.h"

#include "engine/base/try.h"

#include <charconv>
#include <fmt/format.h>

namespace vellomar::json {

namespace {

    // The members of an object whose tag was its first member, presented to a record reader
    // as a whole object: the reader's begin_object() finds it already open, and the tag met
    // again among the remaining members is refused as repeated. Blocks the engine wrote put
    // the tag first, so they are read in one pass without buffering.
    class ResumedObject final : public Source {
    public:
        explicit ResumedObject(Source& inner)
            : m_in(inner)
        {
            share_read(inner);
        }

        Result<Shape> peek() override
        {
            if (!m_began)
                return Shape::Object;
            return m_in.peek();
        }
        Result<bool> read_bool() override { return m_in.read_bool(); }
        Result<Number> read_number() override { return m_in.read_number(); }
        Result<std::string> read_string() override { return m_in.read_string(); }
        Result<void> read_null() override { return m_in.read_null(); }
        Error invalid_type(std::string_view expected) override { return m_in.invalid_type(expected); }
        Error fail(std::string text) override { return m_in.fail(std::move(text)); }
        Error locate(Error e) override { return m_in.locate(std::move(e)); }
        Result<void> begin_array() override
        {
            ++m_depth;
            return m_in.begin_array();
        }
        Result<bool> next_element() override { return m_in.next_element(); }
        Result<void> end_array(size_t taken) override
        {
            --m_depth;
            return m_in.end_array(taken);
        }
        Result<void> begin_object() override
        {
            if (!m_began) {
                m_began = true;
                return {};
            }
            ++m_depth;
            return m_in.begin_object();
        }
        Result<std::optional<Key>> next_key() override
        {
            auto key = m_in.next_key();
            if (key && *key && m_depth == 1 && !(*key)->index && (*key)->name == "kind")
                return std::unexpected(m_in.fail(text::duplicate_field("kind")));
            return key;
        }
        Result<void> end_object() override
        {
            --m_depth;
            return m_in.end_object();
        }
        Result<void> skip() override { return m_in.skip(); }
        Result<Content> buffer() override { return m_in.buffer(); }
        Result<VariantHead> begin_variant() override { return m_in.begin_variant(); }
        Result<void> end_variant() override { return m_in.end_variant(); }
        bool is_buffered() const override { return m_in.is_buffered(); }
        bool at_empty_object() override { return m_in.at_empty_object(); }

    private:
        Source& m_in;
        bool m_began = false;
        int m_depth = 1; // levels open below the block's own object, which is level 1
    };

    // Reads the chosen alternative's members from `in`, which stands at an object whose tag
    // was already taken.
    Result<void> read_alternative(Source& in, size_t index, doc::Block& out)
    {
        if (index == 0) {
            doc::Paragraph p;
            TRY(Codec<doc::Paragraph>::read(in, p));
            out.value = std::move(p);
        } else {
            doc::Table t;
            TRY(Codec<doc::Table>::read(in, t));
            out.value = std::move(t);
        }
        return {};
    }

    // The same from buffered members (or positional fields) from which the tag was taken.
    Result<void> read_buffered_alternative(Source& in, size_t index, Content const& rest, doc::Block& out)
    {
        ContentSource inner(rest);
        inner.share_read(in);
        if (auto r = read_alternative(inner, index, out); !r)
            return std::unexpected(in.locate(r.error()));
        return {};
    }

    Content key_content(Key const& key)
    {
        return key.index ? Content::of_number(Number::of_unsigned(*key.index)) : Content::of_string(key.name);
    }

    // An object whose first member is not a string tag: its members are buffered so that the
    // tag can be found among them.
    Result<void> read_buffered_object(Source& in, std::optional<Key> first, doc::Block& out)
    {
        Content members;
        members.kind = Content::Kind::Map;
        for (std::optional<Key> key = std::move(first); key;) {
            TRY(in.charge(sizeof(Content::Entry)));
            auto value = TRY(in.buffer());
            members.map.push_back({ key_content(*key), std::move(value) });
            auto next = TRY(in.next_key());
            key = std::move(next);
        }
        TRY(in.end_object());
        auto tag = detail::take_tag(members, "kind", in.is_buffered());
        if (!tag)
            return std::unexpected(in.locate(tag.error()));
        auto index = detail::variant_index(in, doc::kBlockTags, tag->name, tag->index);
        if (!index)
            return std::unexpected(in.locate(index.error()));
        return read_buffered_alternative(in, *index, members, out);
    }

    Result<void> read_object_block(Source& in, doc::Block& out)
    {
        TRY(in.begin_object());
        auto first = TRY(in.next_key());
        if (first && !first->index && first->name == "kind") {
            auto shape = TRY(in.peek());
            if (shape == Shape::String) {
                auto tag = TRY(in.read_string());
                auto index = TRY(detail::variant_index(in, doc::kBlockTags, tag));
                ResumedObject rest(in);
                return read_alternative(rest, index, out);
            }
        }
        return read_buffered_object(in, std::move(first), out);
    }

    Result<void> read_array_block(Source& in, doc::Block& out)
    {
        auto content = TRY(in.buffer());
        auto& seq = content.seq;
        if (seq.empty())
            return std::unexpected(in.locate(error(text::invalid_length(0, "tag and fields of enum Block"))));
        if (seq.front().kind != Content::Kind::String)
            return std::unexpected(in.locate(error(text::invalid_type(seq.front().describe(), "variant identifier"))));
        std::string const tag = std::move(seq.front().s);
        seq.erase(seq.begin());
        auto index = detail::variant_index(in, doc::kBlockTags, tag);
        if (!index)
            return std::unexpected(in.locate(index.error()));
        return read_buffered_alternative(in, *index, content, out);
    }

}

Result<void> Codec<doc::Block>::read(Source& in, doc::Block& out, Hints)
{
    auto shape = TRY(in.peek());
    // The document reader limits the blocks of its read, so that a small text cannot make
    // millions of blocks (each costs far more memory than its shortest spelling).
    auto& state = in.read_state();
    if (state.blocks >= state.block_limit)
        return std::unexpected(in.fail(
            fmt::format("invalid length: more than {} blocks, expected a smaller document", state.block_limit)));
    ++state.blocks;
    if (shape == Shape::Object)
        return read_object_block(in, out);
    if (shape == Shape::Array)
        return read_array_block(in, out);
    return std::unexpected(in.invalid_type(detail::union_expectation("Block")));
}

Result<void> Codec<std::array<uint32_t, 4>>::read(Source& in, std::array<uint32_t, 4>& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape != Shape::Array)
        return std::unexpected(in.invalid_type("an array of length 4"));
    TRY(in.begin_array());
    std::array<uint32_t, 4> values {};
    for (size_t i = 0; i < 4; ++i) {
        auto more = TRY(in.next_element());
        if (!more)
            return std::unexpected(in.fail(text::invalid_length(i, "an array of length 4")));
        TRY(Codec<uint32_t>::read(in, values[i]));
    }
    TRY(in.end_array(4));
    out = values;
    return {};
}

Result<void> Codec<std::pair<uint32_t, doc::Part>>::read(Source& in, std::pair<uint32_t, doc::Part>& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape != Shape::Array)
        return std::unexpected(in.invalid_type("a tuple of size 2"));
    TRY(in.begin_array());
    std::pair<uint32_t, doc::Part> value;
    for (size_t i = 0; i < 2; ++i) {
        auto more = TRY(in.next_element());
        if (!more)
            return std::unexpected(in.fail(text::invalid_length(i, "a tuple of size 2")));
        if (i == 0)
            TRY(Codec<uint32_t>::read(in, value.first));
        else
            TRY(Codec<doc::Part>::read(in, value.second));
    }
    TRY(in.end_array(2));
    out = std::move(value);
    return {};
}

Result<uint32_t> read_id_key(Source& in, std::string const& name, IdKeys rule)
{
    std::string_view digits = name;
    bool const negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    bool const numeric = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!numeric)
        return std::unexpected(in.fail("expected key to be a number in quotes"));
    if (negative)
        return std::unexpected(in.fail(text::invalid_value(fmt::format("integer `{}`", name), "u32")));
    // One number has one name where the map asks for that: "007" would write back as "7".
    if (rule == IdKeys::Canonical && digits.size() > 1 && digits.front() == '0')
        return std::unexpected(in.fail("expected key to be a number in quotes without leading zeros"));
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > UINT32_MAX)
        return std::unexpected(in.fail(text::invalid_value(fmt::format("integer `{}`", name), "u32")));
    return uint32_t(value);
}

}
