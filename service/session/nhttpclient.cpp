#include "service/session/nhttpclient.h"

#include <utility>

#include <thrift/transport/TTransportException.h>

namespace {
// A CR or LF in a request line or header value would end it and start a
// line the peer takes for ours.
bool sendable(const std::string &text)
{
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}
} // namespace

NHttpClient::NHttpClient(std::shared_ptr<apache::thrift::transport::TTransport> transport, std::string host,
                         std::string path)
    : THttpClient(std::move(transport), std::move(host), std::move(path))
{
}

void NHttpClient::setUserAgent(std::string text)
{
    m_userAgent = std::move(text);
}

std::string NHttpClient::requestHeader(uint32_t bodyLength) const
{
    const std::string crlf = "\r\n";
    if (!sendable(path_) || !sendable(host_) || !sendable(m_userAgent))
        throw apache::thrift::transport::TTransportException(
            apache::thrift::transport::TTransportException::BAD_ARGS, "request header not sendable");
    std::string h;
    h += "POST " + path_ + " HTTP/1.1" + crlf;
    h += "Host: " + host_ + crlf;
    h += "Content-Type: application/x-thrift" + crlf;
    h += "Content-Length: " + std::to_string(bodyLength) + crlf;
    h += "Accept: application/x-thrift" + crlf;
    h += "Connection: keep-alive" + crlf;
    h += "User-Agent: " + (m_userAgent.empty() ? std::string(kDefaultUserAgent) : m_userAgent) + crlf;
    h += crlf;
    return h;
}

void NHttpClient::flush()
{
    resetConsumedMessageSize();
    uint8_t *body = nullptr;
    uint32_t length = 0;
    writeBuffer_.getBuffer(&body, &length);
    const std::string header = requestHeader(length);
    transport_->write(reinterpret_cast<const uint8_t *>(header.data()), static_cast<uint32_t>(header.size()));
    if (length > 0)
        transport_->write(body, length);
    transport_->flush();
    writeBuffer_.resetBuffer();
    readHeaders_ = true;
}
