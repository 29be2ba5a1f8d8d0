#include "app/shared/engine_client/wire_codec.h"

#include <QStringDecoder>
#include <cstring>
#include <limits>

namespace tessarin::engine_client {

namespace {

    constexpr qsizetype kMaxCount = std::numeric_limits<qint32>::max();

    qsizetype checkedCount(qsizetype size)
    {
        if (size > kMaxCount)
            throw WireFormatError("an argument is too long for the engine bridge");
        return size;
    }

    qsizetype textSize(QString const& text) { return 4 + checkedCount(text.toUtf8().size()); }

    struct Sizer {
        qsizetype operator()(quint64) const { return 8; }
        qsizetype operator()(quint32) const { return 4; }
        qsizetype operator()(float) const { return 4; }
        qsizetype operator()(bool) const { return 1; }
        qsizetype operator()(QString const& text) const { return textSize(text); }
        qsizetype operator()(QByteArray const& bytes) const { return 4 + checkedCount(bytes.size()); }
        qsizetype operator()(std::optional<QString> const& text) const { return 1 + (text ? textSize(*text) : 0); }
        qsizetype operator()(QStringList const& texts) const
        {
            checkedCount(texts.size());
            qsizetype size = 4;
            for (auto const& text : texts)
                size += textSize(text);
            return size;
        }
    };

    struct Writer {
        uint8_t* out;

        void raw(void const* data, size_t size)
        {
            if (size != 0)
                std::memcpy(out, data, size);
            out += size;
        }
        void count(qsizetype n)
        {
            auto const value = static_cast<qint32>(n);
            raw(&value, 4);
        }
        void operator()(quint64 value) { raw(&value, 8); }
        void operator()(quint32 value) { raw(&value, 4); }
        void operator()(float value) { raw(&value, 4); }
        void operator()(bool value)
        {
            uint8_t const byte = value ? 1 : 0;
            raw(&byte, 1);
        }
        void operator()(QString const& text) { (*this)(text.toUtf8()); }
        void operator()(QByteArray const& bytes)
        {
            count(bytes.size());
            raw(bytes.constData(), static_cast<size_t>(bytes.size()));
        }
        void operator()(std::optional<QString> const& text)
        {
            (*this)(text.has_value());
            if (text)
                (*this)(*text);
        }
        void operator()(QStringList const& texts)
        {
            count(texts.size());
            for (auto const& text : texts)
                (*this)(text);
        }
    };

}

qsizetype encodedSize(WireArgs const& args)
{
    qsizetype size = 0;
    for (auto const& arg : args) {
        size += std::visit(Sizer {}, arg);
        if (size > kMaxCount)
            throw WireFormatError("the arguments are too long for the engine bridge");
    }
    return size;
}

void encodeInto(WireArgs const& args, uint8_t* out)
{
    Writer writer { out };
    for (auto const& arg : args)
        std::visit(writer, arg);
}

QByteArray encode(WireArgs const& args)
{
    QByteArray bytes(encodedSize(args), Qt::Uninitialized);
    encodeInto(args, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

QString strictUtf8(QByteArray const& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw WireFormatError("the engine sent a text that is not valid UTF-8");
    return text;
}

QByteArray WireDecoder::take(qsizetype count)
{
    if (count > remaining())
        throw WireFormatError("an engine reply ends in the middle of a value");
    QByteArray part = m_bytes.mid(m_offset, count);
    m_offset += count;
    return part;
}

qint32 WireDecoder::count()
{
    qint32 value;
    std::memcpy(&value, take(4).constData(), 4);
    return value;
}

quint64 WireDecoder::u64()
{
    quint64 value;
    std::memcpy(&value, take(8).constData(), 8);
    return value;
}

quint32 WireDecoder::u32()
{
    quint32 value;
    std::memcpy(&value, take(4).constData(), 4);
    return value;
}

float WireDecoder::f32()
{
    float value;
    std::memcpy(&value, take(4).constData(), 4);
    return value;
}

bool WireDecoder::boolean() { return take(1).at(0) != 0; }

QByteArray WireDecoder::bytes()
{
    qint32 const n = count();
    return n <= 0 ? QByteArray() : take(n);
}

QString WireDecoder::text() { return strictUtf8(bytes()); }

std::optional<QString> WireDecoder::optionalText()
{
    if (!boolean())
        return std::nullopt;
    return text();
}

QStringList WireDecoder::textList()
{
    qint32 const n = count();
    QStringList texts;
    // Each element takes at least its 4-byte count, so a forged count cannot make the
    // list reserve more than the bytes at hand.
    for (qint32 i = 0; i < n; ++i)
        texts.append(text());
    return texts;
}

void WireDecoder::expectEnd() const
{
    if (remaining() != 0)
        throw WireFormatError("an engine reply holds more bytes than its value");
}

}
