#pragma once

// The HTTP client transport of every service call: the library's THttpClient
// (whose reading of the reply is unchanged) with the program's own request
// header and a User-Agent its user can set.

#include <cstdint>
#include <memory>
#include <string>

#include <thrift/transport/THttpClient.h>

class NHttpClient : public apache::thrift::transport::THttpClient
{
public:
    static constexpr const char *kDefaultUserAgent = "Jandrove Brovix/Win32-0.1";

    NHttpClient(std::shared_ptr<apache::thrift::transport::TTransport> transport, std::string host,
                std::string path);

    // Empty: the default text.
    void setUserAgent(std::string text);
    const std::string &userAgent() const { return m_userAgent; }

    // The header of a request whose body has `bodyLength` bytes.
    std::string requestHeader(uint32_t bodyLength) const;

    // Header (one write), then the buffered message (one write), then one
    // flush of the transport below; the next read starts with the reply's
    // status line.
    void flush() override;

private:
    std::string m_userAgent;
};
