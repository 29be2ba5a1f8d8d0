#include "engine/base/json/source.h"

namespace vellomar::json {

namespace {

    std::string describe(Tree const& t)
    {
        using T = Tree::value_t;
        switch (t.type()) {
        case T::boolean:
            return found::boolean(t.get<bool>());
        case T::number_unsigned:
            return found::unsigned_integer(t.get<uint64_t>());
        case T::number_integer: {
            int64_t v = t.get<int64_t>();
            return v >= 0 ? found::unsigned_integer(uint64_t(v)) : found::signed_integer(v);
        }
        case T::number_float:
            return found::floating(t.get<double>());
        case T::string:
            return found::string(t.get_ref<std::string const&>());
        case T::array:
            return found::sequence();
        case T::object:
            return found::map();
        default:
            return found::null();
        }
    }

}

Result<Shape> TreeSource::peek()
{
    using T = Tree::value_t;
    switch (m_next->type()) {
    case T::boolean:
        return Shape::Bool;
    case T::number_unsigned:
    case T::number_integer:
    case T::number_float:
        return Shape::Number;
    case T::string:
        return Shape::String;
    case T::array:
        return Shape::Array;
    case T::object:
        return Shape::Object;
    default:
        return Shape::Null;
    }
}

Result<bool> TreeSource::read_bool() { return m_next->get<bool>(); }

Result<Number> TreeSource::read_number()
{
    if (m_next->is_number_unsigned())
        return Number::of_unsigned(m_next->get<uint64_t>());
    if (m_next->is_number_integer()) {
        int64_t v = m_next->get<int64_t>();
        return v >= 0 ? Number::of_unsigned(uint64_t(v)) : Number::of_signed(v);
    }
    return Number::of_float(m_next->get<double>());
}

Result<std::string> TreeSource::read_string() { return m_next->get<std::string>(); }
Result<void> TreeSource::read_null() { return {}; }

Error TreeSource::invalid_type(std::string_view expected)
{
    return error(text::invalid_type(describe(*m_next), expected));
}

Result<void> TreeSource::begin_array()
{
    m_frames.push_back({ m_next, 0, {} });
    return {};
}

Result<bool> TreeSource::next_element()
{
    Frame& f = m_frames.back();
    if (f.index >= f.node->size())
        return false;
    m_next = &(*f.node)[f.index++];
    return true;
}

Result<void> TreeSource::end_array(size_t)
{
    Frame f = m_frames.back();
    m_frames.pop_back();
    if (f.index < f.node->size())
        return std::unexpected(error(text::invalid_length(f.node->size(), "fewer elements in array")));
    return {};
}

Result<void> TreeSource::begin_object()
{
    m_frames.push_back({ m_next, 0, m_next->begin() });
    return {};
}

Result<std::optional<Key>> TreeSource::next_key()
{
    Frame& f = m_frames.back();
    if (f.it == f.node->end())
        return std::nullopt;
    Key key { f.it.key(), std::nullopt };
    m_next = &f.it.value();
    ++f.it;
    return key;
}

Result<void> TreeSource::end_object()
{
    m_frames.pop_back();
    return {};
}

Result<void> TreeSource::skip() { return {}; }

Result<Content> TreeSource::buffer() { return content_from_tree(*m_next); }

Result<VariantHead> TreeSource::begin_variant()
{
    if (m_next->is_string())
        return VariantHead { m_next->get<std::string>(), false, std::nullopt };
    if (m_next->is_object()) {
        if (m_next->size() != 1)
            return std::unexpected(error(text::invalid_value(found::map(), "map with a single key")));
        auto it = m_next->begin();
        VariantHead head { it.key(), true, std::nullopt };
        m_next = &it.value();
        return head;
    }
    return std::unexpected(invalid_type("string or map"));
}

}
