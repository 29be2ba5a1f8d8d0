#pragma once
// The application's side of the bridge's byte forms: arguments encoded straight into the
// engine's buffer, replies and values decoded from the bytes the engine posted. Numbers
// are in the host's byte order; texts and byte lists carry a signed 32-bit count; an
// optional text has a presence byte; a list of texts a signed 32-bit element count.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace tessarin::engine_client {

// One argument of a call, in its wire type.
using WireArg = std::variant<quint64, quint32, float, bool, QString, QByteArray, std::optional<QString>, QStringList>;
using WireArgs = std::vector<WireArg>;

// A reply or value that does not have the byte form it should (cut short, bytes left
// over, malformed UTF-8), or arguments too long for a 32-bit count.
class WireFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The number of bytes the arguments take; throws WireFormatError when a text, byte list
// or the whole buffer is too long for the bridge's signed 32-bit counts.
qsizetype encodedSize(WireArgs const& args);

// Writes the arguments back to back into `out`, which holds encodedSize(args) bytes.
void encodeInto(WireArgs const& args, uint8_t* out);

// The same bytes in a QByteArray (for tests and diagnostics).
QByteArray encode(WireArgs const& args);

// Reads values one after another from bytes the application owns.
class WireDecoder {
public:
    explicit WireDecoder(QByteArray bytes, qsizetype offset = 0)
        : m_bytes(std::move(bytes))
        , m_offset(offset)
    {
    }

    quint64 u64();
    quint32 u32();
    float f32();
    bool boolean();
    QString text(); // strict UTF-8
    QByteArray bytes();
    std::optional<QString> optionalText();
    QStringList textList();

    qsizetype remaining() const { return m_bytes.size() - m_offset; }
    // Throws WireFormatError when bytes are left over.
    void expectEnd() const;

private:
    QByteArray take(qsizetype count);
    qint32 count();

    QByteArray m_bytes;
    qsizetype m_offset = 0;
};

// Decodes UTF-8 strictly: malformed bytes throw WireFormatError instead of becoming
// replacement characters.
QString strictUtf8(QByteArray const& bytes);

}
