#include "app/shared/engine_client/engine_bridge_api.h"

#include "app/shared/engine_client/engine_errors.h"
#include "app/shared/engine_client/reply_port.h"

#include <memory>

namespace tessarin::engine_client {

EngineReply EngineReply::fromMessage(QByteArray const& message)
{
    if (message.isEmpty())
        throw EngineReplyError("the engine sent an empty reply");
    return EngineReply { static_cast<quint8>(message.at(0)), message.mid(1) };
}

WireDecoder EngineReply::success() const
{
    switch (code) {
    case VELLOMAR_REPLY_OK:
        return WireDecoder(payload);
    case VELLOMAR_REPLY_ERROR:
        throw EngineErrorText(WireDecoder(payload).text());
    case VELLOMAR_REPLY_STREAM_CLOSED:
        throw EngineStreamClosedError();
    case VELLOMAR_REPLY_FAULT:
        throw EngineFaultError(WireDecoder(payload).text());
    default:
        throw EngineReplyError("the engine sent the unknown reply code " + std::to_string(code));
    }
}

void EngineReply::expectNothing() const { success().expectEnd(); }

quint64 EngineReply::expectU64() const
{
    auto decoder = success();
    auto const value = decoder.u64();
    decoder.expectEnd();
    return value;
}

quint32 EngineReply::expectU32() const
{
    auto decoder = success();
    auto const value = decoder.u32();
    decoder.expectEnd();
    return value;
}

QString EngineReply::expectText() const
{
    auto decoder = success();
    auto value = decoder.text();
    decoder.expectEnd();
    return value;
}

QByteArray EngineReply::expectBytes() const
{
    auto decoder = success();
    auto value = decoder.bytes();
    decoder.expectEnd();
    return value;
}

QCoro::Task<EngineReply> EngineBridgeApiImpl::call(qint32 functionId, WireArgs args)
{
    auto port = std::make_unique<ReplyPort>();
    qsizetype const size = encodedSize(args);
    uint8_t* buffer = m_wire.bytesNew(static_cast<qint32>(size));
    if (buffer == nullptr)
        throw EngineReplyError("the engine could not allocate an argument buffer");
    encodeInto(args, buffer);
    // From here the engine owns the buffer and frees it.
    m_wire.dispatcher(functionId, port->id(), buffer, static_cast<qint32>(size), static_cast<qint32>(size));
    QByteArray const message = co_await port->reply();
    co_return EngineReply::fromMessage(message);
}

QCoro::Task<qint32> EngineBridgeApiImpl::apiContentHash()
{
    auto const reply = co_await call(VELLOMAR_FUNCTION_CONTENT_HASH, {});
    co_return static_cast<qint32>(reply.expectU32());
}

}
