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

// A type byte from the peer becomes a TType only once it is known to be one.
// Thrift's own reader stores any byte in the enumeration, which then holds a
// value it cannot represent: undefined behaviour at the first comparison.
TType checkedType(int8_t byte)
{
    if (byte < ::apache::thrift::protocol::T_STOP || byte > ::apache::thrift::protocol::T_UTF16)
        throw TProtocolException(TProtocolException::INVALID_DATA, "unknown wire type");
    return static_cast<TType>(byte);
}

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

uint32_t BoundedBinaryProtocol::readMessageBegin_virt(std::string& name,
                                                      ::apache::thrift::protocol::TMessageType& messageType,
                                                      int32_t& seqid)
{
    using namespace ::apache::thrift::protocol;
    int32_t sz = 0;
    uint32_t result = readI32(sz);
    int type = 0;
    if (sz < 0) {
        if ((sz & VERSION_MASK) != VERSION_1)
            throw TProtocolException(TProtocolException::BAD_VERSION, "Bad version identifier");
        type = sz & 0x000000ff;
        result += readString(name);
    } else {
        if (strict_read_)
            throw TProtocolException(TProtocolException::BAD_VERSION,
                                     "No version identifier... old protocol client in strict mode?");
        int8_t byte = 0;
        result += readStringBody(name, sz);
        result += readByte(byte);
        type = byte;
    }
    result += readI32(seqid);
    if (type < T_CALL || type > T_ONEWAY)
        throw TProtocolException(TProtocolException::INVALID_DATA, "unknown message type");
    messageType = static_cast<TMessageType>(type);
    return result;
}

uint32_t BoundedBinaryProtocol::readFieldBegin_virt(std::string& name, TType& fieldType, int16_t& fieldId)
{
    name.clear();
    int8_t type = 0;
    const uint32_t result = readByte(type);
    fieldType = checkedType(type);
    if (fieldType == ::apache::thrift::protocol::T_STOP) {
        fieldId = 0;
        return result;
    }
    return result + readI16(fieldId);
}

uint32_t BoundedBinaryProtocol::readSize(uint32_t& size)
{
    int32_t n = 0;
    const uint32_t result = readI32(n);
    if (n < 0)
        throw TProtocolException(TProtocolException::NEGATIVE_SIZE);
    if (container_limit_ && n > container_limit_)
        throw TProtocolException(TProtocolException::SIZE_LIMIT);
    size = uint32_t(n);
    return result;
}

uint32_t BoundedBinaryProtocol::readListBegin_virt(TType& elemType, uint32_t& size)
{
    int8_t e = 0;
    uint32_t result = readByte(e);
    elemType = checkedType(e);
    result += readSize(size);
    ::apache::thrift::protocol::TList list(elemType, int(size));
    checkReadBytesAvailable(list);
    charge(size, elementCost(elemType));
    return result;
}

uint32_t BoundedBinaryProtocol::readSetBegin_virt(TType& elemType, uint32_t& size)
{
    int8_t e = 0;
    uint32_t result = readByte(e);
    elemType = checkedType(e);
    result += readSize(size);
    ::apache::thrift::protocol::TSet set(elemType, int(size));
    checkReadBytesAvailable(set);
    charge(size, kNodeOverhead + elementCost(elemType));
    return result;
}

uint32_t BoundedBinaryProtocol::readMapBegin_virt(TType& keyType, TType& valType, uint32_t& size)
{
    int8_t k = 0, v = 0;
    uint32_t result = readByte(k);
    result += readByte(v);
    keyType = checkedType(k);
    valType = checkedType(v);
    result += readSize(size);
    ::apache::thrift::protocol::TMap map(keyType, valType, int(size));
    checkReadBytesAvailable(map);
    charge(size, kNodeOverhead + elementCost(keyType) + elementCost(valType));
    return result;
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
    // Thrift's own skip reads nested headers through the unchecked binary
    // reader; through the base class they come to the checked ones above.
    return ::apache::thrift::protocol::skip(static_cast<::apache::thrift::protocol::TProtocol&>(*this), type);
}

std::shared_ptr<BoundedBinaryProtocol>
makeBinaryProtocol(std::shared_ptr<::apache::thrift::transport::TTransport> transport)
{
    return std::make_shared<BoundedBinaryProtocol>(std::move(transport));
}

} // namespace jandrove::juma
