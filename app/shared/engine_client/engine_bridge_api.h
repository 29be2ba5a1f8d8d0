#pragma once
// The engine's functions as asynchronous calls. Each call encodes its arguments into a
// buffer of the engine's own allocator, posts it with the function's id and a fresh
// reply port to engine_call_dispatcher, and resumes on the UI thread with the reply.

#include "app/shared/engine_client/engine_bridge.h"
#include "app/shared/engine_client/wire_codec.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tessarin::engine_client {

// One reply message: its code byte and the bytes after it.
struct EngineReply {
    quint8 code = 0;
    QByteArray payload;

    // Splits a posted message; an empty message throws EngineReplyError.
    static EngineReply fromMessage(QByteArray const& message);

    // The result of a successful reply in the method's type (the C header's reply codes).
    // A reply with another code throws: an error EngineErrorText with the engine's text,
    // the reserved stream-closed code EngineStreamClosedError, a fault EngineFaultError
    // with the fault's text, anything else EngineReplyError. A malformed result throws
    // WireFormatError.
    void expectNothing() const;
    quint64 expectU64() const;
    quint32 expectU32() const;
    QString expectText() const;
    QByteArray expectBytes() const;

private:
    WireDecoder success() const;
};

// The engine operations the application calls, one method per engine function.
class EngineBridgeApi {
public:
    virtual ~EngineBridgeApi() = default;

    // The interface fingerprint, answered by the engine's worker pool: the whole call
    // road (buffer, dispatcher, pool, reply port, UI thread) in one call.
    virtual QCoro::Task<qint32> apiContentHash() = 0;
};

class EngineBridgeApiImpl : public EngineBridgeApi {
public:
    explicit EngineBridgeApiImpl(EngineBridgeWire wire)
        : m_wire(wire)
    {
    }

    QCoro::Task<qint32> apiContentHash() override;

    // Posts one call and completes with its reply, whatever its code.
    QCoro::Task<EngineReply> call(qint32 functionId, WireArgs args);

private:
    EngineBridgeWire m_wire;
};

}
