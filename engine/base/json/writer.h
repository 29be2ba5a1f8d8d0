#pragma once
// The streaming JSON writer. One writer serves every text form: compact (no white space),
// pretty (two-space indent, the native document form) and the byte counter `Count`, which
// receives exactly the pieces of the compact text and keeps only their total length, so a
// count always equals the length of the compact text. Value trees are built by TreeWriter
// (tree.h) through the same calls.
//
// Floats are written as the shortest text that reads back as the same value, whole numbers
// with ".0"; a value that is not finite is written as null. Strings escape only the
// quotation mark, the reverse solidus and control characters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::json {

class Sink {
public:
    virtual ~Sink() = default;
    virtual void append(std::string_view bytes) = 0;
};

class StringSink final : public Sink {
public:
    explicit StringSink(std::string& out)
        : m_out(out)
    {
    }
    void append(std::string_view bytes) override { m_out.append(bytes); }

private:
    std::string& m_out;
};

// Keeps the running byte total of what is written into it, saturating at 2^64 - 1.
class Count final : public Sink {
public:
    void append(std::string_view bytes) override { add(bytes.size()); }
    void add(uint64_t n) { m_total = n > UINT64_MAX - m_total ? UINT64_MAX : m_total + n; }
    uint64_t total() const { return m_total; }

private:
    uint64_t m_total = 0;
};

enum class Style { Compact, Pretty };

class Writer {
public:
    explicit Writer(Sink& sink, Style style = Style::Compact)
        : m_sink(sink)
        , m_style(style)
    {
    }

    void null();
    void boolean(bool v);
    void u64(uint64_t v);
    void i64(int64_t v);
    void f32(float v);
    void f64(double v);
    void string(std::string_view v);

    void begin_object();
    void key(std::string_view k);
    void end_object();
    void begin_array();
    void end_array();

private:
    void before_value();
    void newline_indent();
    void raw(std::string_view bytes) { m_sink.append(bytes); }

    struct Level {
        bool array;
        bool empty = true;
    };
    Sink& m_sink;
    Style m_style;
    std::vector<Level> m_levels;
    bool m_after_key = false;
};

// The escaped text of a string, quotes included.
void write_escaped(Sink& sink, std::string_view v);

}
