#include "service/api/client.h"

#include <thrift/transport/TTransport.h>

namespace jandrove::juma::client {

using ::apache::thrift::TApplicationException;
using ::apache::thrift::protocol::TMessageType;

void beginCall(TProtocol* out, const char* name)
{
    out->writeMessageBegin(name, ::apache::thrift::protocol::T_CALL, 0);
}

void endCall(TProtocol* out)
{
    out->writeMessageEnd();
    out->getTransport()->flush();
    out->getTransport()->writeEnd();
}

void endReply(TProtocol* in)
{
    in->readMessageEnd();
    in->getTransport()->readEnd();
}

namespace {
[[noreturn]] void refuse(TProtocol* in, TApplicationException::TApplicationExceptionType type)
{
    in->skip(::apache::thrift::protocol::T_STRUCT);
    endReply(in);
    throw TApplicationException(type);
}
} // namespace

void beginReply(TProtocol* in, const char* name)
{
    std::string replyName;
    TMessageType type = ::apache::thrift::protocol::T_REPLY;
    int32_t seqid = 0; // never compared: a reply is matched by its name
    in->readMessageBegin(replyName, type, seqid);
    if (type == ::apache::thrift::protocol::T_EXCEPTION) {
        TApplicationException x;
        x.read(in);
        endReply(in);
        throw x;
    }
    if (type != ::apache::thrift::protocol::T_REPLY)
        refuse(in, TApplicationException::INVALID_MESSAGE_TYPE);
    if (replyName != name)
        refuse(in, TApplicationException::WRONG_METHOD_NAME);
}

void throwMissingResult(const char* name)
{
    throw TApplicationException(TApplicationException::MISSING_RESULT,
                                std::string(name) + " failed: unknown result");
}

} // namespace jandrove::juma::client
