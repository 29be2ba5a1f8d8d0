#include "engine/base/json/counter.h"

#include "engine/base/json/number_text.h"
#include "engine/base/json/utf8.h"

#include <cmath>

namespace vellomar::json {

void Counter::careful_byte(unsigned char const* bytes, size_t size, size_t& i, uint64_t& length)
{
    unsigned char const c = bytes[i];
    if (c >= 0x80) {
        size_t const n = utf8_sequence(bytes + i, size - i);
        // A faulty byte is written as U+FFFD, three bytes.
        length += n > 0 ? n : 3;
        i += n > 0 ? n : 1;
        return;
    }
    ++i;
    if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t')
        length += 2;
    else if (c < 0x20)
        length += 6;
    else
        length += 1;
}

void Counter::u64(uint64_t v)
{
    char buf[kNumberTextMax];
    value(format_u64(v, buf));
}

void Counter::i64(int64_t v)
{
    char buf[kNumberTextMax];
    value(format_i64(v, buf));
}

void Counter::f32(float v)
{
    char buf[kNumberTextMax];
    value(std::isfinite(v) ? format_f32(v, buf) : 4);
}

void Counter::f64(double v)
{
    char buf[kNumberTextMax];
    value(std::isfinite(v) ? format_f64(v, buf) : 4);
}

void Counter::separate()
{
    if (m_after_key) {
        m_after_key = false;
        return;
    }
    if (m_depth == 0)
        return;
    uint8_t& items = has_items(m_depth - 1);
    if (items)
        add(1);
    items = 1;
}

void Counter::key(std::string_view k)
{
    uint8_t& items = has_items(m_depth - 1);
    if (items)
        add(1);
    items = 1;
    add(escaped_length(k) + 1);
    m_after_key = true;
}

void Counter::open()
{
    value(1);
    if (m_depth >= kInlineLevels)
        m_deep.push_back(0);
    else
        m_inline[m_depth] = 0;
    ++m_depth;
}

void Counter::close()
{
    --m_depth;
    if (m_depth >= kInlineLevels)
        m_deep.pop_back();
    add(1);
}

}
