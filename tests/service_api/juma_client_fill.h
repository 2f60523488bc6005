/*
 * Exercises the client stubs over a buffer in memory, with no connection: requestBytes captures
 * what a stub sends, replyBytes puts a message head before a result struct, and receive hands such
 * a reply to the stub and turns what happens into a number. The definitions use Gen, same,
 * fieldSeed and the static filledArgs functions without including their headers. juma_calls_fill.h
 * must therefore come earlier in the same translation unit, with JUMA_FILL_DEFINITIONS already
 * defined there. A result struct from CallCase::resultBytes for the same call fits replyBytes.
 */
#pragma once

// One case per service call through its client stub: the request that
// send_<call> writes with the filled arguments, and what recv_<call> makes of
// a reply message (the outcome it gave, or an exception it let through).

#include <string>
#include <vector>

namespace jandrove::juma::juma_test {

struct ClientCase {
    const char* service;
    const char* call;
    // When true, a 0 from receive says only that the stub returned, as there is no value to
    // compare.
    bool isVoid;
    // The message send_<call> writes, every argument filled as in CallCase.
    std::string (*requestBytes)();
    // The reply message of a call (T_REPLY, the call's name, this sequence
    // id) around a result struct.
    std::string (*replyBytes)(const std::string& result, int seqid);
    // recv_<call> on a reply: 0 when it returned (with the fill as its value),
    // k when it threw the declared exception of id k (equal to the fill), -2
    // for a wrong value; anything else it throws passes through.
    int (*receive)(const std::string& reply);
};

const std::vector<ClientCase>& allClientCalls();

// The message head of a request or reply as the binary protocol writes it.
std::string messageHead(const std::string& name, int type, int seqid);

} // namespace jandrove::juma::juma_test

#ifdef JUMA_FILL_DEFINITIONS
#include <memory>

#include <thrift/transport/TBufferTransports.h>

#include "service/api/notestore_client.h"
#include "service/api/protocol.h"
#include "service/api/userstore_client.h"

namespace jandrove::juma::juma_test {

// Gives the head alone, so a struct's bytes can follow directly. For the name "abc" it is 15
// bytes: 4 for version and type, 4 for the name's length, 3 for the name and 4 for the sequence
// id.
inline std::string messageHead(const std::string& name, int type, int seqid)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    // The zeros set no string or container limit; the last argument turns on strict writing, which
    // puts the version word first.
    apache::thrift::protocol::TBinaryProtocol protocol(buffer, 0, 0, false, true);
    // The cast lets a caller ask for message types other than a reply. No writeMessageEnd is
    // needed, as the binary protocol writes nothing there.
    protocol.writeMessageBegin(name, apache::thrift::protocol::TMessageType(type), seqid);
    return buffer->getBufferAsString();
}

// A client stub with its own buffer. Built without bytes it collects a request; built with a reply
// it has that reply ready to read.
template <class Client>
struct ClientOver {
    // Must stay declared before client: members are initialized in this order, and client's
    // initializer uses the buffer.
    std::shared_ptr<apache::thrift::transport::TMemoryBuffer> buffer =
        std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    Client client{makeBinaryProtocol(buffer)};
    explicit ClientOver(const std::string& bytes = std::string())
    {
        buffer->write(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    }
};

// Closes each try: a call may declare no exception at all.
struct NeverThrown {};
// A try needs at least one handler, and with an empty exception list this is the only one. It
// names a type of its own instead of catching everything, so that undeclared exceptions still
// reach the caller of receive.
#define JT_CLIENT_NO_MORE      \
    catch (const NeverThrown&) \
    {                          \
        return -3;             \
    }

// Arguments x and y expand to ", a.x, a.y", so the list goes through JUMA_CLIENT_DROP_FIRST before
// it can stand in a call.
#define JT_CLIENT_ARG(id, name, kind) , a.name
// Ids must not be 0, which receive uses for a normal return. An exception of the right type with
// other contents gives -2, not its id.
#define JT_CLIENT_CATCH(id, name, Type)                                                       \
    catch (const jandrove::juma::Type& e)                                                     \
    {                                                                                         \
        return same(e, Gen<wire::Struct<jandrove::juma::Type>>::make(fieldSeed(1, id))) ? id : -2; \
    }

// A reply is plain concatenation of head and struct, because the binary protocol puts nothing
// between or after them.
#define JT_CLIENT_SEND(Svc, call, ARGS)                                                       \
    static std::string Svc##_##call##_requestBytes()                                          \
    {                                                                                         \
        const jandrove::juma::Svc##_##call##_args a = Svc##_##call##_filledArgs();            \
        ClientOver<jandrove::juma::Svc##Client> over;                                         \
        over.client.send_##call(JUMA_CLIENT_DROP_FIRST(ARGS(JT_CLIENT_ARG)));                 \
        return over.buffer->getBufferAsString();                                              \
    }                                                                                         \
    static std::string Svc##_##call##_replyBytes(const std::string& result, int seqid)        \
    {                                                                                         \
        return messageHead(#call, apache::thrift::protocol::T_REPLY, seqid) + result;         \
    }

// For stubs that fill a result passed by reference. The value is compared with the fill of seed
// 37, the same that resultBytes writes for outcome 0.
#define JT_CLIENT_FUNCS(Svc, call, ARGS, RESULT, EXCS)                                        \
    JT_CLIENT_SEND(Svc, call, ARGS)                                                           \
    static int Svc##_##call##_receive(const std::string& reply)                               \
    {                                                                                         \
        ClientOver<jandrove::juma::Svc##Client> over(reply);                                  \
        try {                                                                                 \
            RESULT::type value{};                                                             \
            over.client.recv_##call(value);                                                   \
            return Gen<RESULT>::same(value, Gen<RESULT>::make(fieldSeed(1, 0))) ? 0 : -2;     \
        }                                                                                     \
        EXCS(JT_CLIENT_CATCH)                                                                 \
        JT_CLIENT_NO_MORE                                                                     \
    }
// For stubs that return the value itself; otherwise as above.
#define JT_CLIENT_SCALAR_FUNCS(Svc, call, ARGS, RESULT, EXCS)                                 \
    JT_CLIENT_SEND(Svc, call, ARGS)                                                           \
    static int Svc##_##call##_receive(const std::string& reply)                               \
    {                                                                                         \
        ClientOver<jandrove::juma::Svc##Client> over(reply);                                  \
        try {                                                                                 \
            const RESULT::type value = over.client.recv_##call();                             \
            return Gen<RESULT>::same(value, Gen<RESULT>::make(fieldSeed(1, 0))) ? 0 : -2;     \
        }                                                                                     \
        EXCS(JT_CLIENT_CATCH)                                                                 \
        JT_CLIENT_NO_MORE                                                                     \
    }
// For stubs that return nothing, so -2 can come only from an exception whose contents differ.
#define JT_CLIENT_VOID_FUNCS(Svc, call, ARGS, EXCS)                                           \
    JT_CLIENT_SEND(Svc, call, ARGS)                                                           \
    static int Svc##_##call##_receive(const std::string& reply)                               \
    {                                                                                         \
        ClientOver<jandrove::juma::Svc##Client> over(reply);                                  \
        try {                                                                                 \
            over.client.recv_##call();                                                        \
            return 0;                                                                         \
        }                                                                                     \
        EXCS(JT_CLIENT_CATCH)                                                                 \
        JT_CLIENT_NO_MORE                                                                     \
    }

// Here the first two slots do need different macros, by the signature of recv: result by reference
// or by value.
JUMA_USERSTORE_CALLS(JT_CLIENT_FUNCS, JT_CLIENT_SCALAR_FUNCS, JT_CLIENT_VOID_FUNCS)
JUMA_NOTESTORE_CALLS(JT_CLIENT_FUNCS, JT_CLIENT_SCALAR_FUNCS, JT_CLIENT_VOID_FUNCS)

#define JT_CLIENT_CASE(Svc, call, ARGS, RESULT, EXCS) \
    {#Svc, #call, false, &Svc##_##call##_requestBytes, &Svc##_##call##_replyBytes, &Svc##_##call##_receive},
#define JT_CLIENT_VOID_CASE(Svc, call, ARGS, EXCS) \
    {#Svc, #call, true, &Svc##_##call##_requestBytes, &Svc##_##call##_replyBytes, &Svc##_##call##_receive},

const std::vector<ClientCase>& allClientCalls()
{
    // Expanded from the same lists in the same order as allCalls, so entry i of both tables
    // describes the same call.
    static const std::vector<ClientCase> calls = {
        JUMA_USERSTORE_CALLS(JT_CLIENT_CASE, JT_CLIENT_CASE, JT_CLIENT_VOID_CASE)
        JUMA_NOTESTORE_CALLS(JT_CLIENT_CASE, JT_CLIENT_CASE, JT_CLIENT_VOID_CASE)
    };
    return calls;
}

} // namespace jandrove::juma::juma_test
#endif
