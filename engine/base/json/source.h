#pragma once
// The three inputs that records are read from, behind one interface: JSON text (through
// the pull reader), a value tree and buffered content. Record readers are written once
// against Source; where the inputs word a failure differently (a surplus array element is
// "trailing characters" in text but an invalid length elsewhere; a bad enumeration value
// is "expected value" in text but an invalid type elsewhere), the input decides.

#include "engine/base/json/content.h"
#include "engine/base/json/error.h"
#include "engine/base/json/reader.h"
#include "engine/base/json/tree.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellomar::json {

enum class Shape { Null, Bool, Number, String, Array, Object };

// An object key: text, or a field position (buffered content built by code may use those).
struct Key {
    std::string name;
    std::optional<uint64_t> index;
};

// The start of an enumeration value: its name, and whether a value follows (the one-key
// object form) or not (the plain string form).
struct VariantHead {
    std::string name;
    bool has_value = false;
    // Buffered content built by code may name the variant by its position instead.
    std::optional<uint64_t> index;
};

// What one read carries with it: the memory budget, the count of blocks made and their
// limit, and the tracked formatting changes open around the value being read. Every source
// that a read makes for its buffered parts shares the state of the source it came from,
// so a read nested inside another, or one that moves between threads, counts only its own.
struct ReadState {
    ReadBudget* memory = nullptr;
    uint64_t block_limit = UINT64_MAX;
    uint64_t blocks = 0;
    int change_depth = 0;
    int table_depth = 0; // tables open in the read, for the document model's nesting limit
};

// Limits that the caller of a read of JSON text sets beyond the text's own.
struct ReadLimits {
    // The most blocks of a document the read may make.
    uint64_t blocks = UINT64_MAX;
};

class Source {
public:
    Source() = default;
    Source(Source const&) = delete;
    Source& operator=(Source const&) = delete;
    virtual ~Source() = default;

    // The shape of the next value, without taking it.
    virtual Result<Shape> peek() = 0;
    // Each takes the next value, which peek() said has that shape.
    virtual Result<bool> read_bool() = 0;
    virtual Result<Number> read_number() = 0;
    virtual Result<std::string> read_string() = 0;
    virtual Result<void> read_null() = 0;

    // "invalid type: {found}, expected {expected}" for the next value.
    virtual Error invalid_type(std::string_view expected) = 0;
    // An error at the current place (in text: the last byte read).
    virtual Error fail(std::string text) = 0;
    // Gives an error from a nested read the current place when it has none.
    virtual Error locate(Error e) { return e; }

    virtual Result<void> begin_array() = 0;
    virtual Result<bool> next_element() = 0;
    // Ends an array of which the caller took `taken` elements; elements left over fail.
    virtual Result<void> end_array(size_t taken) = 0;

    virtual Result<void> begin_object() = 0;
    // The next key, or nothing at the end of the object; its value follows.
    virtual Result<std::optional<Key>> next_key() = 0;
    virtual Result<void> end_object() = 0;

    // Passes over the next value of any shape.
    virtual Result<void> skip() = 0;
    // Takes the next value as buffered content.
    virtual Result<Content> buffer() = 0;

    // Starts an enumeration value (a string, or an object with one key).
    virtual Result<VariantHead> begin_variant() = 0;
    // Ends the one-key object form after its value.
    virtual Result<void> end_variant() = 0;

    // True for buffered content, where variants may also be named by position.
    virtual bool is_buffered() const { return false; }
    // The buffered value that the next read would take, so that a reader of deeply nested
    // buffered content can look at it without copying it; nothing for other inputs.
    virtual Content const* buffered_next() const { return nullptr; }

    // Whether the next value is an object without members that stands for a unit value:
    // buffered content takes {} where null is expected, text and value trees do not.
    virtual bool at_empty_object() { return false; }

    // Takes `bytes` from the read's memory budget before a value of that size is built, or
    // fails with "memory limit exceeded". A read of JSON text has a budget that sources made
    // for its buffered parts share; value trees and buffered content read on their own have
    // none, as they are already in memory.
    Result<void> charge(uint64_t bytes)
    {
        ReadBudget* budget = m_state->memory;
        if (!budget || budget->take(bytes)) [[likely]]
            return {};
        return std::unexpected(fail(budget->exceeded()));
    }
    // The state of the read this source belongs to.
    ReadState& read_state() { return *m_state; }
    // Makes this source part of the read of `outer`, whose value it reads: what it builds
    // counts against that read's budget and limits.
    void share_read(Source const& outer) { m_state = outer.m_state; }

protected:
    bool has_budget() const { return m_state->memory != nullptr; }

    ReadState m_own;
    ReadState* m_state = &m_own;
};

class TextSource final : public Source {
public:
    explicit TextSource(TextReader& reader)
        : m_reader(reader)
    {
        m_own.memory = &reader.budget();
    }
    Result<Shape> peek() override;
    Result<bool> read_bool() override;
    Result<Number> read_number() override;
    Result<std::string> read_string() override;
    Result<void> read_null() override;
    Error invalid_type(std::string_view expected) override;
    Error fail(std::string text) override { return m_reader.error_here(std::move(text)); }
    Error locate(Error e) override;
    Result<void> begin_array() override;
    Result<bool> next_element() override;
    Result<void> end_array(size_t taken) override;
    Result<void> begin_object() override;
    Result<std::optional<Key>> next_key() override;
    Result<void> end_object() override;
    Result<void> skip() override;
    Result<Content> buffer() override;
    Result<VariantHead> begin_variant() override;
    Result<void> end_variant() override;

private:
    Result<void> value_start();

    TextReader& m_reader;
    std::vector<bool> m_first;
    bool m_colon_due = false;
};

class TreeSource final : public Source {
public:
    explicit TreeSource(Tree const& tree)
        : m_next(&tree)
    {
    }
    Result<Shape> peek() override;
    Result<bool> read_bool() override;
    Result<Number> read_number() override;
    Result<std::string> read_string() override;
    Result<void> read_null() override;
    Error invalid_type(std::string_view expected) override;
    Error fail(std::string text) override { return error(std::move(text)); }
    Result<void> begin_array() override;
    Result<bool> next_element() override;
    Result<void> end_array(size_t taken) override;
    Result<void> begin_object() override;
    Result<std::optional<Key>> next_key() override;
    Result<void> end_object() override;
    Result<void> skip() override;
    Result<Content> buffer() override;
    Result<VariantHead> begin_variant() override;
    Result<void> end_variant() override { return {}; }

private:
    struct Frame {
        Tree const* node;
        size_t index = 0;
        Tree::const_iterator it;
    };
    Tree const* m_next;
    std::vector<Frame> m_frames;
};

class ContentSource final : public Source {
public:
    explicit ContentSource(Content const& content)
        : m_next(&content)
    {
    }
    Result<Shape> peek() override;
    Result<bool> read_bool() override;
    Result<Number> read_number() override;
    Result<std::string> read_string() override;
    Result<void> read_null() override;
    Error invalid_type(std::string_view expected) override;
    Error fail(std::string text) override { return error(std::move(text)); }
    Result<void> begin_array() override;
    Result<bool> next_element() override;
    Result<void> end_array(size_t taken) override;
    Result<void> begin_object() override;
    Result<std::optional<Key>> next_key() override;
    Result<void> end_object() override;
    Result<void> skip() override;
    Result<Content> buffer() override;
    Result<VariantHead> begin_variant() override;
    Result<void> end_variant() override { return {}; }
    bool is_buffered() const override { return true; }
    Content const* buffered_next() const override { return m_next; }
    bool at_empty_object() override { return m_next->kind == Content::Kind::Map && m_next->map.empty(); }

private:
    struct Frame {
        Content const* node;
        size_t index = 0;
    };
    Content const* m_next;
    std::vector<Frame> m_frames;
};

}
