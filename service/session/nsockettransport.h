#pragma once

// Thrift's Qt I/O-device transport over a service socket, whose read side
// serves the reply that the request runner collected: the runner reads the
// socket itself so that it can bound the reply and tell when it is complete,
// and the Thrift chain then reads that reply whole. Writes go to the socket;
// destroying the transport closes it (the library's behaviour).

#include <cstdint>
#include <memory>

#include <QByteArray>

#include <thrift/qt/TQIODeviceTransport.h>

class QIODevice;

class NSocketTransport : public apache::thrift::transport::TQIODeviceTransport
{
public:
    explicit NSocketTransport(std::shared_ptr<QIODevice> device);

    // What reads return from now on, from its first byte.
    void setReply(const QByteArray &bytes);
    int replyBytesLeft() const { return m_reply.size() - m_pos; }

    uint32_t read_virt(uint8_t *buf, uint32_t len) override;
    uint32_t readAll_virt(uint8_t *buf, uint32_t len) override;
    const uint8_t *borrow_virt(uint8_t *buf, uint32_t *len) override;
    void consume_virt(uint32_t len) override;

private:
    QByteArray m_reply;
    int m_pos = 0;
};
