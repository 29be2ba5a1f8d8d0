#pragma once
// One-shot reply ports. The engine posts each call's reply on one of its own threads
// through postEngineReply; the bytes are copied there and handed to the port on the
// thread the port lives on (the UI thread), where the waiting call resumes.

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <qcoro/qcorotask.h>

namespace tessarin::engine_client {

class ReplyPort : public QObject {
    Q_OBJECT
public:
    ReplyPort();
    ~ReplyPort() override;

    qint64 id() const { return m_id; }
    bool hasReply() const { return m_hasReply; }

    // Completes with the first reply posted to this port.
    QCoro::Task<QByteArray> reply();

Q_SIGNALS:
    void replied();

private:
    friend int32_t postEngineReply(int64_t port, uint8_t const* message, int32_t length);
    void deliver(QByteArray message);

    qint64 m_id;
    bool m_hasReply = false;
    QByteArray m_reply;
};

// The reply function the application gives the engine (vellomar_post_reply_fn). Runs on
// engine threads; answers 0 when the port is gone, so the engine drops the reply.
int32_t postEngineReply(int64_t port, uint8_t const* message, int32_t length);

// Refuses every later reply; called when the application shuts down.
void closeReplyPorts();

}
