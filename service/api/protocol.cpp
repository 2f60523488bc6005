#include "service/api/protocol.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <thrift/protocol/TProtocolException.h>

#include "service/api/types.h"

namespace jandrove::juma {

using ::apache::thrift::protocol::TProtocolException;
using ::apache::thrift::protocol::TType;

namespace {

#define JUMA_RECORD_SIZE(Name, FIELDS) sizeof(Name),
constexpr std::size_t kLargestRecord = std::max({JUMA_ALL_RECORDS(JUMA_RECORD_SIZE)
                                                     JUMA_EXCEPTION_RECORDS(JUMA_RECORD_SIZE) std::size_t(0)});
#undef JUMA_RECORD_SIZE

// A tree node of std::set / std::map beside its value.
constexpr uint64_t kNodeOverhead = 4 * sizeof(void*);

} // namespace

BoundedBinaryProtocol::BoundedBinaryProtocol(std::shared_ptr<::apache::thrift::transport::TTransport> transport)
    : Base(std::move(transport), kMaxWireStringSize, kMaxWireContainerSize,
                      /*strictRead=*/false, /*strictWrite=*/true)
{
}

void BoundedBinaryProtocol::setReadBudget(uint64_t bytes)
{
    m_budgeted = true;
    m_left = bytes;
}

void BoundedBinaryProtocol::clearReadBudget()
{
    m_budgeted = false;
    m_left = 0;
}

uint64_t BoundedBinaryProtocol::elementCost(TType type)
{
    switch (type) {
    case ::apache::thrift::protocol::T_BOOL:
    case ::apache::thrift::protocol::T_BYTE:
        return 1;
    case ::apache::thrift::protocol::T_I16:
        return 2;
    case ::apache::thrift::protocol::T_I32:
        return 4;
    case ::apache::thrift::protocol::T_I64:
    case ::apache::thrift::protocol::T_DOUBLE:
        return 8;
    case ::apache::thrift::protocol::T_STRING:
        return sizeof(std::string);
    case ::apache::thrift::protocol::T_LIST:
        return sizeof(std::vector<int>);
    case ::apache::thrift::protocol::T_SET:
        return sizeof(std::set<int>);
    case ::apache::thrift::protocol::T_MAP:
        return sizeof(std::map<int, int>);
    default:
        // A record element: as large as the largest record.
        return kLargestRecord;
    }
}

void BoundedBinaryProtocol::charge(uint64_t count, uint64_t each)
{
    if (!m_budgeted || m_skipping > 0 || count == 0)
        return;
    if (each != 0 && count > m_left / each)
        throw TProtocolException(TProtocolException::SIZE_LIMIT, "reply exceeds its memory budget");
    m_left -= count * each;
}

uint32_t BoundedBinaryProtocol::readListBegin_virt(TType& elemType, uint32_t& size)
{
    const uint32_t n = Base::readListBegin(elemType, size);
    charge(size, elementCost(elemType));
    return n;
}

uint32_t BoundedBinaryProtocol::readSetBegin_virt(TType& elemType, uint32_t& size)
{
    const uint32_t n = Base::readSetBegin(elemType, size);
    charge(size, kNodeOverhead + elementCost(elemType));
    return n;
}

uint32_t BoundedBinaryProtocol::readMapBegin_virt(TType& keyType, TType& valType, uint32_t& size)
{
    const uint32_t n = Base::readMapBegin(keyType, valType, size);
    charge(size, kNodeOverhead + elementCost(keyType) + elementCost(valType));
    return n;
}

uint32_t BoundedBinaryProtocol::readString_virt(std::string& str)
{
    int32_t size = 0;
    const uint32_t n = readI32(size);
    // Charged before the body is allocated.
    if (size > 0)
        charge(static_cast<uint64_t>(size), 1);
    return n + readStringBody(str, size);
}

uint32_t BoundedBinaryProtocol::readBinary_virt(std::string& str)
{
    return readString_virt(str);
}

uint32_t BoundedBinaryProtocol::skip_virt(TType type)
{
    ++m_skipping;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_skipping};
    return Base::skip_virt(type);
}

std::shared_ptr<BoundedBinaryProtocol>
makeBinaryProtocol(std::shared_ptr<::apache::thrift::transport::TTransport> transport)
{
    return std::make_shared<BoundedBinaryProtocol>(std::move(transport));
}

} // namespace jandrove::juma
