#include "engine/base/json/source.h"

#include "engine/base/try.h"

namespace vellomar::json {

// A key was read and its colon not yet: the colon is checked when the value is asked for,
// so that a key-level failure (a repeated field) is reported at the key.
Result<void> TextSource::value_start()
{
    if (!m_colon_due)
        return {};
    m_colon_due = false;
    return m_reader.parse_colon();
}

#define TRY_START()                                                                                                    \
    if (auto started = value_start(); !started)                                                                        \
    return std::unexpected(started.error())

Result<Shape> TextSource::peek()
{
    TRY_START();
    int c = m_reader.peek();
    switch (c) {
    case 'n':
        return Shape::Null;
    case 't':
    case 'f':
        return Shape::Bool;
    case '"':
        return Shape::String;
    case '[':
        return Shape::Array;
    case '{':
        return Shape::Object;
    case -1:
        return std::unexpected(m_reader.error_at_peek("EOF while parsing a value"));
    default:
        if (c == '-' || (c >= '0' && c <= '9'))
            return Shape::Number;
        return std::unexpected(m_reader.error_at_peek("expected value"));
    }
}

Result<bool> TextSource::read_bool()
{
    TRY_START();
    bool value = m_reader.peek() == 't';
    TRY(m_reader.parse_literal(value ? "true" : "false"));
    return value;
}

Result<Number> TextSource::read_number()
{
    TRY_START();
    m_reader.peek();
    return m_reader.parse_number();
}

Result<std::string> TextSource::read_string()
{
    TRY_START();
    m_reader.peek();
    return m_reader.parse_string();
}

Result<void> TextSource::read_null()
{
    TRY_START();
    m_reader.peek();
    return m_reader.parse_literal("null");
}

Error TextSource::invalid_type(std::string_view expected)
{
    if (auto started = value_start(); !started)
        return started.error();
    int c = m_reader.peek();
    std::string what;
    switch (c) {
    case -1:
        return m_reader.error_at_peek("EOF while parsing a value");
    case 'n':
    case 't':
    case 'f': {
        std::string_view word = c == 'n' ? "null" : c == 't' ? "true" : "false";
        if (auto r = m_reader.parse_literal(word); !r)
            return r.error();
        what = c == 'n' ? found::null() : found::boolean(c == 't');
        break;
    }
    case '"': {
        auto s = m_reader.parse_string();
        if (!s)
            return s.error();
        what = found::string(*s);
        break;
    }
    case '[':
        return m_reader.error_at_peek(text::invalid_type(found::sequence(), expected));
    case '{':
        return m_reader.error_at_peek(text::invalid_type(found::map(), expected));
    default:
        if (c == '-' || (c >= '0' && c <= '9')) {
            auto n = m_reader.parse_number();
            if (!n)
                return n.error();
            what = n->describe();
            break;
        }
        return m_reader.error_at_peek("expected value");
    }
    return m_reader.error_here(text::invalid_type(what, expected));
}

Error TextSource::locate(Error e)
{
    if (!e.at)
        e.at = m_reader.position();
    return e;
}

Result<void> TextSource::begin_array()
{
    TRY_START();
    m_reader.peek();
    TRY(m_reader.enter());
    m_reader.eat();
    m_first.push_back(true);
    return {};
}

Result<bool> TextSource::next_element()
{
    bool first = m_first.back();
    m_first.back() = false;
    return m_reader.next_in_array(first);
}

Result<void> TextSource::end_array(size_t)
{
    m_first.pop_back();
    return m_reader.close_array();
}

Result<void> TextSource::begin_object()
{
    TRY_START();
    m_reader.peek();
    TRY(m_reader.enter());
    m_reader.eat();
    m_first.push_back(true);
    return {};
}

Result<std::optional<Key>> TextSource::next_key()
{
    bool first = m_first.back();
    m_first.back() = false;
    auto more = TRY(m_reader.next_in_object(first));
    if (!more)
        return std::nullopt;
    auto key = TRY(m_reader.parse_string());
    m_colon_due = true;
    return Key { std::move(key), std::nullopt };
}

Result<void> TextSource::end_object()
{
    m_first.pop_back();
    return m_reader.close_object();
}

Result<void> TextSource::skip()
{
    TRY_START();
    return m_reader.skip_value();
}

Result<Content> TextSource::buffer()
{
    TRY_START();
    return read_content(m_reader);
}

Result<VariantHead> TextSource::begin_variant()
{
    TRY_START();
    int c = m_reader.peek();
    if (c == '"') {
        auto name = TRY(m_reader.parse_string());
        return VariantHead { std::move(name), false, std::nullopt };
    }
    if (c == '{') {
        TRY(m_reader.enter());
        m_reader.eat();
        if (m_reader.peek() != '"')
            return std::unexpected(invalid_type("variant identifier"));
        auto name = TRY(m_reader.parse_string());
        m_colon_due = true;
        return VariantHead { std::move(name), true, std::nullopt };
    }
    if (c == -1)
        return std::unexpected(m_reader.error_at_peek("EOF while parsing a value"));
    return std::unexpected(m_reader.error_at_peek("expected value"));
}

Result<void> TextSource::end_variant()
{
    int c = m_reader.peek();
    if (c == '}') {
        m_reader.eat();
        m_reader.leave();
        return {};
    }
    if (c == -1)
        return std::unexpected(m_reader.error_at_peek("EOF while parsing an object"));
    return std::unexpected(m_reader.error_at_peek("expected value"));
}

}
