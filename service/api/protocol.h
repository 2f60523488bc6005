#pragma once

// The binary protocol for talking to the service, bounded so that a size a
// peer announces can never make us allocate more than it could sensibly send.

#include <cstdint>
#include <memory>

#include <thrift/protocol/TProtocol.h>
#include <thrift/transport/TTransport.h>

namespace jandrove::juma {

constexpr int32_t kMaxWireStringSize = 64 * 1024 * 1024;
constexpr int32_t kMaxWireContainerSize = 1024 * 1024;

// Versioned message headers written, versioned and unversioned ones read.
std::shared_ptr<::apache::thrift::protocol::TProtocol>
makeBinaryProtocol(std::shared_ptr<::apache::thrift::transport::TTransport> transport);

} // namespace jandrove::juma
