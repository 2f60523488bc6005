#include "service/api/protocol.h"

#include <thrift/protocol/TBinaryProtocol.h>

namespace jandrove::juma {

std::shared_ptr<::apache::thrift::protocol::TProtocol>
makeBinaryProtocol(std::shared_ptr<::apache::thrift::transport::TTransport> transport)
{
    return std::make_shared<::apache::thrift::protocol::TBinaryProtocol>(
        std::move(transport), kMaxWireStringSize, kMaxWireContainerSize,
        /*strictRead=*/false, /*strictWrite=*/true);
}

} // namespace jandrove::juma
