#include "service/api/protocol.h"

#include <thrift/protocol/TBinaryProtocol.h>

namespace jandrove::juma {

namespace {

using namespace ::apache::thrift::protocol;

// A type byte from the peer becomes a TType only once it is known to be one.
// Thrift's own reader stores any byte in the enumeration, which then holds a
// value it cannot represent: undefined behaviour at the first comparison.
TType checkedType(int8_t byte)
{
    if (byte < T_STOP || byte > T_UTF16)
        throw TProtocolException(TProtocolException::INVALID_DATA, "unknown wire type");
    return static_cast<TType>(byte);
}

// The binary protocol with the peer's type bytes checked before they are
// taken as enumeration values; everything else as Thrift reads it.
class CheckedBinaryProtocol : public TBinaryProtocol
{
public:
    using TBinaryProtocol::TBinaryProtocol;

    uint32_t readMessageBegin_virt(std::string& name, TMessageType& messageType, int32_t& seqid) override
    {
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

    uint32_t readFieldBegin_virt(std::string& name, TType& fieldType, int16_t& fieldId) override
    {
        name.clear();
        int8_t type = 0;
        uint32_t result = readByte(type);
        fieldType = checkedType(type);
        if (fieldType == T_STOP) {
            fieldId = 0;
            return result;
        }
        return result + readI16(fieldId);
    }

    uint32_t readMapBegin_virt(TType& keyType, TType& valType, uint32_t& size) override
    {
        int8_t k = 0, v = 0;
        uint32_t result = readByte(k);
        result += readByte(v);
        keyType = checkedType(k);
        valType = checkedType(v);
        result += readSize(size);
        TMap map(keyType, valType, int(size));
        checkReadBytesAvailable(map);
        return result;
    }

    uint32_t readListBegin_virt(TType& elemType, uint32_t& size) override
    {
        int8_t e = 0;
        uint32_t result = readByte(e);
        elemType = checkedType(e);
        result += readSize(size);
        TList list(elemType, int(size));
        checkReadBytesAvailable(list);
        return result;
    }

    uint32_t readSetBegin_virt(TType& elemType, uint32_t& size) override
    {
        int8_t e = 0;
        uint32_t result = readByte(e);
        elemType = checkedType(e);
        result += readSize(size);
        TSet set(elemType, int(size));
        checkReadBytesAvailable(set);
        return result;
    }

    // Thrift's skip reads nested field, list and map headers through the
    // unchecked binary reader; through the base class they come here.
    uint32_t skip_virt(TType type) override
    {
        return ::apache::thrift::protocol::skip(static_cast<TProtocol&>(*this), type);
    }

private:
    uint32_t readSize(uint32_t& size)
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
};

} // namespace

std::shared_ptr<::apache::thrift::protocol::TProtocol>
makeBinaryProtocol(std::shared_ptr<::apache::thrift::transport::TTransport> transport)
{
    return std::make_shared<CheckedBinaryProtocol>(std::move(transport), kMaxWireStringSize,
                                                   kMaxWireContainerSize,
                                                   /*strictRead=*/false, /*strictWrite=*/true);
}

} // namespace jandrove::juma
