#include "engine/base/json/source.h"

#include "engine/base/try.h"

namespace vellomar::json {

Result<Shape> ContentSource::peek()
{
    using K = Content::Kind;
    switch (m_next->kind) {
    case K::Null:
        return Shape::Null;
    case K::Bool:
        return Shape::Bool;
    case K::Unsigned:
    case K::Signed:
    case K::Float:
        return Shape::Number;
    case K::String:
        return Shape::String;
    case K::Seq:
        return Shape::Array;
    case K::Map:
        return Shape::Object;
    }
    return Shape::Null;
}

Result<bool> ContentSource::read_bool() { return m_next->b; }
Result<Number> ContentSource::read_number() { return m_next->number; }
Result<std::string> ContentSource::read_string() { return m_next->s; }
Result<void> ContentSource::read_null() { return {}; }

Error ContentSource::invalid_type(std::string_view expected)
{
    return error(text::invalid_type(m_next->describe(), expected));
}

Result<void> ContentSource::begin_array()
{
    m_frames.push_back({ m_next });
    return {};
}

Result<bool> ContentSource::next_element()
{
    Frame& f = m_frames.back();
    if (f.index >= f.node->seq.size())
        return false;
    m_next = &f.node->seq[f.index++];
    return true;
}

Result<void> ContentSource::end_array(size_t taken)
{
    Frame f = m_frames.back();
    m_frames.pop_back();
    size_t total = f.node->seq.size();
    if (f.index < total) {
        auto expected
            = taken == 1 ? std::string("1 element in sequence") : std::to_string(taken) + " elements in sequence";
        return std::unexpected(error(text::invalid_length(total, expected)));
    }
    return {};
}

Result<void> ContentSource::begin_object()
{
    m_frames.push_back({ m_next });
    return {};
}

Result<std::optional<Key>> ContentSource::next_key()
{
    Frame& f = m_frames.back();
    if (f.index >= f.node->map.size())
        return std::nullopt;
    Content::Entry const& entry = f.node->map[f.index++];
    m_next = &entry.value;
    if (entry.key.kind == Content::Kind::String)
        return Key { entry.key.s, std::nullopt };
    if (entry.key.kind == Content::Kind::Unsigned)
        return Key { {}, entry.key.number.u };
    return std::unexpected(error(text::invalid_type(entry.key.describe(), "field identifier")));
}

Result<void> ContentSource::end_object()
{
    m_frames.pop_back();
    return {};
}

Result<void> ContentSource::skip() { return {}; }

// A union inside buffered content buffers its value again: the copy counts like the first.
Result<Content> ContentSource::buffer()
{
    if (has_budget()) {
        TRY(charge(content_footprint(*m_next)));
    }
    return *m_next;
}

Result<VariantHead> ContentSource::begin_variant()
{
    if (m_next->kind == Content::Kind::String)
        return VariantHead { m_next->s, false, std::nullopt };
    if (m_next->kind == Content::Kind::Map) {
        if (m_next->map.size() != 1)
            return std::unexpected(error(text::invalid_value(found::map(), "map with a single key")));
        Content::Entry const& entry = m_next->map.front();
        if (entry.key.kind == Content::Kind::Unsigned) {
            m_next = &entry.value;
            return VariantHead { {}, true, entry.key.number.u };
        }
        if (entry.key.kind != Content::Kind::String)
            return std::unexpected(error(text::invalid_type(entry.key.describe(), "variant identifier")));
        m_next = &entry.value;
        return VariantHead { entry.key.s, true, std::nullopt };
    }
    return std::unexpected(invalid_type("string or map"));
}

}
