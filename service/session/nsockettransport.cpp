/*
 * Serves Thrift's reads from a reply held in memory, handed over whole by setReply(), with m_pos
 * marking how far it has been read.
 */
#include "service/session/nsockettransport.h"

#include <algorithm>
#include <cstring>

#include <QIODevice>

#include <thrift/transport/TTransportException.h>

using apache::thrift::transport::TTransportException;

NSocketTransport::NSocketTransport(std::shared_ptr<QIODevice> device)
    : TQIODeviceTransport(std::move(device))
{
}

void NSocketTransport::setReply(const QByteArray &bytes)
{
    m_reply = bytes;
    m_pos = 0;
}

uint32_t NSocketTransport::read_virt(uint8_t *buf, uint32_t len)
{
    // Fewer bytes than asked for, or 0 at the end, are no error here; readAll_virt() is the strict
    // form.
    const uint32_t n = std::min<uint32_t>(len, static_cast<uint32_t>(replyBytesLeft()));
    if (n > 0)
        std::memcpy(buf, m_reply.constData() + m_pos, n);
    m_pos += static_cast<int>(n);
    return n;
}

uint32_t NSocketTransport::readAll_virt(uint8_t *buf, uint32_t len)
{
    if (static_cast<uint32_t>(replyBytesLeft()) < len) {
        // The rest is used up before throwing, so a later read finds the end too.
        m_pos = m_reply.size();
        throw TTransportException(TTransportException::END_OF_FILE, "No more data to read.");
    }
    return read_virt(buf, len);
}

const uint8_t *NSocketTransport::borrow_virt(uint8_t *, uint32_t *len)
{
    // Null tells the caller to read by copying instead; on success len grows to all that is left.
    if (static_cast<uint32_t>(replyBytesLeft()) < *len)
        return nullptr;
    *len = static_cast<uint32_t>(replyBytesLeft());
    return reinterpret_cast<const uint8_t *>(m_reply.constData() + m_pos);
}

void NSocketTransport::consume_virt(uint32_t len)
{
    if (static_cast<uint32_t>(replyBytesLeft()) < len)
        throw TTransportException(TTransportException::BAD_ARGS, "consume did not follow a borrow.");
    m_pos += static_cast<int>(len);
}
