#include "engine/base/json/writer.h"

#include "engine/base/json/number_text.h"
#include "engine/base/json/utf8.h"

#include <algorithm>
#include <cmath>

namespace vellomar::json {

void write_escaped(Sink& sink, std::string_view v)
{
    static constexpr char hex[] = "0123456789abcdef";
    sink.append("\"");
    size_t start = 0;
    auto const* bytes = reinterpret_cast<unsigned char const*>(v.data());
    for (size_t i = 0; i < v.size(); ++i) {
        unsigned char c = bytes[i];
        if (c >= 0x80) {
            // Text that is not UTF-8 cannot be read back; each faulty byte is written as
            // U+FFFD so that everything written stays readable.
            size_t n = utf8_sequence(bytes + i, v.size() - i);
            if (n > 0) {
                i += n - 1;
                continue;
            }
            if (i > start)
                sink.append(v.substr(start, i - start));
            sink.append("\xEF\xBF\xBD");
            start = i + 1;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        if (i > start)
            sink.append(v.substr(start, i - start));
        start = i + 1;
        switch (c) {
        case '"':
            sink.append("\\\"");
            break;
        case '\\':
            sink.append("\\\\");
            break;
        case '\b':
            sink.append("\\b");
            break;
        case '\f':
            sink.append("\\f");
            break;
        case '\n':
            sink.append("\\n");
            break;
        case '\r':
            sink.append("\\r");
            break;
        case '\t':
            sink.append("\\t");
            break;
        default: {
            char esc[6] = { '\\', 'u', '0', '0', hex[c >> 4], hex[c & 15] };
            sink.append(std::string_view(esc, 6));
        }
        }
    }
    if (start < v.size())
        sink.append(v.substr(start));
    sink.append("\"");
}

void Writer::newline_indent()
{
    static constexpr std::string_view spaces = "                                                                ";
    raw("\n");
    size_t n = m_levels.size() * 2;
    while (n > 0) {
        size_t k = std::min(n, spaces.size());
        raw(spaces.substr(0, k));
        n -= k;
    }
}

void Writer::before_value()
{
    if (m_after_key) {
        m_after_key = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    if (!level.empty)
        raw(",");
    level.empty = false;
    if (m_style == Style::Pretty)
        newline_indent();
}

void Writer::null()
{
    before_value();
    raw("null");
}

void Writer::boolean(bool v)
{
    before_value();
    raw(v ? "true" : "false");
}

void Writer::u64(uint64_t v)
{
    before_value();
    char buf[kNumberTextMax];
    raw(std::string_view(buf, format_u64(v, buf)));
}

void Writer::i64(int64_t v)
{
    before_value();
    char buf[kNumberTextMax];
    raw(std::string_view(buf, format_i64(v, buf)));
}

void Writer::f32(float v)
{
    before_value();
    if (!std::isfinite(v))
        return raw("null");
    char buf[kNumberTextMax];
    raw(std::string_view(buf, format_f32(v, buf)));
}

void Writer::f64(double v)
{
    before_value();
    if (!std::isfinite(v))
        return raw("null");
    char buf[kNumberTextMax];
    raw(std::string_view(buf, format_f64(v, buf)));
}

void Writer::string(std::string_view v)
{
    before_value();
    write_escaped(m_sink, v);
}

void Writer::begin_object()
{
    before_value();
    raw("{");
    m_levels.push_back({ false });
}

void Writer::key(std::string_view k)
{
    Level& level = m_levels.back();
    if (!level.empty)
        raw(",");
    level.empty = false;
    if (m_style == Style::Pretty)
        newline_indent();
    write_escaped(m_sink, k);
    raw(m_style == Style::Pretty ? ": " : ":");
    m_after_key = true;
}

void Writer::end_object()
{
    bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (m_style == Style::Pretty && !empty)
        newline_indent();
    raw("}");
}

void Writer::begin_array()
{
    before_value();
    raw("[");
    m_levels.push_back({ true });
}

void Writer::end_array()
{
    bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (m_style == Style::Pretty && !empty)
        newline_indent();
    raw("]");
}

}
