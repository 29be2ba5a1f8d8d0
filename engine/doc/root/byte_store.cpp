#include "engine/doc/root/byte_store.h"

namespace vellomar::json {

Result<void> Codec<doc::SharedBytes>::read(Source& in, doc::SharedBytes& out, Hints)
{
    auto shape = in.peek();
    if (!shape)
        return std::unexpected(shape.error());
    if (*shape == Shape::String) {
        auto text = in.read_string();
        if (!text)
            return std::unexpected(text.error());
        auto bytes = base::base64_decode(*text);
        if (!bytes)
            return std::unexpected(in.fail("bytes are not valid base64: " + bytes.error()));
        out = std::make_shared<doc::Bytes const>(std::move(*bytes));
        return {};
    }
    if (*shape == Shape::Array) {
        doc::Bytes bytes;
        VELLOMAR_JSON_TRY(Codec<std::vector<uint8_t>>::read(in, bytes));
        out = std::make_shared<doc::Bytes const>(std::move(bytes));
        return {};
    }
    return std::unexpected(in.invalid_type("base64 text or an array of bytes"));
}

Result<void> Codec<doc::ByteStore>::read(Source& in, doc::ByteStore& out, Hints)
{
    auto shape = in.peek();
    if (!shape)
        return std::unexpected(shape.error());
    if (*shape != Shape::Object)
        return std::unexpected(in.invalid_type("a map of part names to base64 text or byte arrays"));
    VELLOMAR_JSON_TRY(in.begin_object());
    doc::ByteStore store;
    for (;;) {
        auto key = in.next_key();
        if (!key)
            return std::unexpected(key.error());
        if (!*key)
            break;
        if ((*key)->index)
            return std::unexpected(in.fail(text::invalid_type(found::unsigned_integer(*(*key)->index), "a string")));
        doc::SharedBytes bytes;
        VELLOMAR_JSON_TRY(Codec<doc::SharedBytes>::read(in, bytes));
        store.insert_or_assign(std::move((*key)->name), std::move(bytes));
    }
    VELLOMAR_JSON_TRY(in.end_object());
    out = std::move(store);
    return {};
}

}
