#include "app/shared/engine_client/engine_bridge_api.h"
#include "app/shared/engine_client/engine_errors.h"
#include "app/shared/engine_client/wire_codec.h"

#include <cstring>
#include <gmock/gmock.h>

using namespace tessarin::engine_client;

namespace {

QByteArray i32(qint32 value) { return QByteArray(reinterpret_cast<char const*>(&value), 4); }

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

}

TEST(EngineWireEncode, ByteForms)
{
    struct Case {
        char const* name;
        WireArg arg;
        QByteArray expected;
    };
    quint64 const big = 0x0102030405060708ull;
    float const half = 0.5f;
    Case const cases[] = {
        { "u64", big, QByteArray(reinterpret_cast<char const*>(&big), 8) },
        { "u32", quint32(7), bytes({ 7, 0, 0, 0 }) },
        { "f32", half, QByteArray(reinterpret_cast<char const*>(&half), 4) },
        { "bool", true, bytes({ 1 }) },
        { "text counts UTF-8 bytes", QStringLiteral("é"), i32(2) + "\xC3\xA9" },
        { "empty text", QString(), i32(0) },
        { "byte list", QByteArray("\0\xFF", 2), i32(2) + QByteArray("\0\xFF", 2) },
        { "absent optional text", std::optional<QString>(), bytes({ 0 }) },
        { "present optional text", std::optional<QString>(QStringLiteral("pw")), bytes({ 1 }) + i32(2) + "pw" },
        { "list of texts", QStringList { "a", "" }, i32(2) + i32(1) + "a" + i32(0) },
    };
    for (auto const& c : cases) {
        WireArgs const args { c.arg };
        EXPECT_EQ(encode(args), c.expected) << c.name;
        EXPECT_EQ(encodedSize(args), c.expected.size()) << c.name;
    }
}

TEST(EngineWireDecode, ValuesAndMalformedBytes)
{
    {
        WireDecoder decoder(i32(-3) + i32(-1) + i32(-9));
        EXPECT_EQ(decoder.text(), QString()); // a negative count is the empty text
        EXPECT_EQ(decoder.bytes(), QByteArray());
        EXPECT_EQ(decoder.textList(), QStringList());
        EXPECT_NO_THROW(decoder.expectEnd());
    }
    {
        WireDecoder decoder(bytes({ 2 }) + i32(1) + "x" + bytes({ 0 }));
        EXPECT_EQ(decoder.optionalText(), std::optional<QString>(QStringLiteral("x"))); // presence byte 2
        EXPECT_EQ(decoder.optionalText(), std::nullopt);
    }
    {
        WireDecoder decoder(bytes({ 0, 3, 255 }));
        EXPECT_FALSE(decoder.boolean());
        EXPECT_TRUE(decoder.boolean());
        EXPECT_TRUE(decoder.boolean());
    }
    {
        WireDecoder decoder(encode({ WireArg(QStringList { "a", "bé" }) }));
        EXPECT_EQ(decoder.textList(), (QStringList { "a", "bé" }));
    }

    struct Bad {
        char const* name;
        QByteArray bytes;
        std::function<void(WireDecoder&)> read;
    };
    Bad const bad[] = {
        { "one byte too many", i32(1) + "a" + bytes({ 0 }),
            [](WireDecoder& d) {
                d.text();
                d.expectEnd();
            } },
        { "text past the end", i32(4) + "abc", [](WireDecoder& d) { d.text(); } },
        { "u64 cut short", QByteArray(7, '\0'), [](WireDecoder& d) { d.u64(); } },
        { "invalid UTF-8", i32(2) + "\xC3\x28", [](WireDecoder& d) { d.text(); } },
        { "encoded surrogate", i32(3) + "\xED\xA0\x80", [](WireDecoder& d) { d.text(); } },
        { "huge list count", i32(0x7FFFFFFF) + i32(0), [](WireDecoder& d) { d.textList(); } },
    };
    for (auto const& c : bad) {
        WireDecoder decoder(c.bytes);
        EXPECT_THROW(c.read(decoder), WireFormatError) << c.name;
    }
}

TEST(EngineReplyDecode, CodesBecomeValuesOrErrors)
{
    EXPECT_EQ(EngineReply::fromMessage(bytes({ 0 }) + i32(2) + "ok").expectText(), "ok");
    EXPECT_EQ(EngineReply::fromMessage(bytes({ 0, 9, 0, 0, 0 })).expectU32(), 9u);
    EXPECT_NO_THROW(EngineReply::fromMessage(bytes({ 0 })).expectNothing());

    try {
        EngineReply::fromMessage(bytes({ 1 }) + i32(13) + "no session 42").expectText();
        ADD_FAILURE() << "an error reply gave a value";
    } catch (EngineErrorText const& error) {
        EXPECT_EQ(error.text(), "no session 42"); // the engine's text, unchanged
    }
    try {
        EngineReply::fromMessage(bytes({ 3 }) + i32(4) + "oops").expectNothing();
        ADD_FAILURE() << "a fault reply gave a value";
    } catch (EngineFaultError const& fault) {
        EXPECT_EQ(fault.text(), "oops");
    }
    EXPECT_THROW(EngineReply::fromMessage(bytes({ 2 })).expectNothing(), EngineStreamClosedError);
    EXPECT_THROW(EngineReply::fromMessage(bytes({ 7 })).expectNothing(), EngineReplyError);
    EXPECT_THROW(EngineReply::fromMessage(QByteArray()), EngineReplyError);
    EXPECT_THROW(EngineReply::fromMessage(bytes({ 0, 1 })).expectNothing(), WireFormatError); // byte left over
    EXPECT_THROW(EngineReply::fromMessage(bytes({ 0, 1, 0, 0 })).expectU32(), WireFormatError); // cut short
    EXPECT_THROW(EngineReply::fromMessage(bytes({ 1 }) + i32(1) + "\xFF").expectText(), WireFormatError);
}
