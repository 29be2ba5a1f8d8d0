#include "engine/doc/root/byte_store.h"

#include "engine/base/try.h"

namespace vellomar::json {

Result<void> Codec<doc::SharedBytes>::read(Source& in, doc::SharedBytes& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape == Shape::String) {
        auto text = TRY(in.read_string());
        auto bytes = base::base64_decode(text);
        if (!bytes)
            return std::unexpected(in.fail("bytes are not valid base64: " + bytes.error()));
        out = std::make_shared<doc::Bytes const>(std::move(*bytes));
        return {};
    }
    if (shape == Shape::Array) {
        doc::Bytes bytes;
        TRY(Codec<std::vector<uint8_t>>::read(in, bytes));
        out = std::make_shared<doc::Bytes const>(std::move(bytes));
        return {};
    }
    return std::unexpected(in.invalid_type("base64 text or an array of bytes"));
}

Result<void> Codec<doc::ByteStore>::read(Source& in, doc::ByteStore& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape != Shape::Object)
        return std::unexpected(in.invalid_type("a map of part names to base64 text or byte arrays"));
    TRY(in.begin_object());
    doc::ByteStore store;
    for (;;) {
        auto key = TRY(in.next_key());
        if (!key)
            break;
        if (key->index)
            return std::unexpected(in.fail(text::invalid_type(found::unsigned_integer(*key->index), "a string")));
        doc::SharedBytes bytes;
        TRY(Codec<doc::SharedBytes>::read(in, bytes));
        store.insert_or_assign(std::move(key->name), std::move(bytes));
    }
    TRY(in.end_object());
    out = std::move(store);
    return {};
}

}
