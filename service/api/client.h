#pragma once

// The one template behind both service clients. A call table row (see
// calls.h) becomes, per call, the interface operation and the client's
// send_<call>, recv_<call> and combined <call>:
//
//   C  void recv_x(R& _return);  void x(R& _return, args...);
//   S  R recv_x();               R x(args...);
//   V  void recv_x();            void x(args...);
//
// Strings, records and containers are passed by constant reference, bools
// and integers by constant value (the call record then points at the
// function's own copy).

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TProtocol.h>

#include "service/api/calls.h"

namespace jandrove::juma::client {

using ::apache::thrift::protocol::TProtocol;

template <class Kind>
using Param = std::conditional_t<std::is_scalar_v<typename Kind::type>, const typename Kind::type,
                                 const typename Kind::type&>;

// The message head of a request: the call's name, T_CALL, sequence id 0.
void beginCall(TProtocol* out, const char* name);
// Message end, then the transport's flush (which sends), then its writeEnd.
void endCall(TProtocol* out);
// Reads the reply's head and refuses anything but a T_REPLY of this name:
// an exception message is read and thrown as it came, anything else has its
// body skipped and throws INVALID_MESSAGE_TYPE or WRONG_METHOD_NAME.
void beginReply(TProtocol* in, const char* name);
// Message end and the transport's readEnd.
void endReply(TProtocol* in);
// MISSING_RESULT with "<name> failed: unknown result".
[[noreturn]] void throwMissingResult(const char* name);

} // namespace jandrove::juma::client

// Parameter lists from an argument list: ", T a, T b" with its first comma
// dropped, so that a list can follow a result reference or stand alone.
#define JUMA_CLIENT_DROP_FIRST(...) JUMA_CLIENT_DROP_FIRST_(__VA_ARGS__)
#define JUMA_CLIENT_DROP_FIRST_(empty, ...) __VA_ARGS__
#define JUMA_CLIENT_PARAM(id, name, kind) , ::jandrove::juma::client::Param<kind> name
#define JUMA_CLIENT_NAME(id, name, kind) , name
#define JUMA_CLIENT_PARAMS(ARGS) JUMA_CLIENT_DROP_FIRST(ARGS(JUMA_CLIENT_PARAM))
#define JUMA_CLIENT_NAMES(ARGS) JUMA_CLIENT_DROP_FIRST(ARGS(JUMA_CLIENT_NAME))
#define JUMA_CLIENT_POINT(id, name, kind) args.name = &name;
#define JUMA_CLIENT_THROW(id, name, Type) \
    if (result.__isset.name)              \
        throw result.name;

// The interface: one pure virtual operation per call.
#define JUMA_INTERFACE_CALL(Svc, call, ARGS, RESULT, EXCS) \
    virtual void call(RESULT::type& _return ARGS(JUMA_CLIENT_PARAM)) = 0;
#define JUMA_INTERFACE_SCALAR_CALL(Svc, call, ARGS, RESULT, EXCS) \
    virtual RESULT::type call(JUMA_CLIENT_PARAMS(ARGS)) = 0;
#define JUMA_INTERFACE_VOID_CALL(Svc, call, ARGS, EXCS) \
    virtual void call(JUMA_CLIENT_PARAMS(ARGS)) = 0;

// The client's declarations.
#define JUMA_CLIENT_SEND_DECL(call, ARGS) void send_##call(JUMA_CLIENT_PARAMS(ARGS));
#define JUMA_CLIENT_DECLARE_CALL(Svc, call, ARGS, RESULT, EXCS)              \
    void call(RESULT::type& _return ARGS(JUMA_CLIENT_PARAM)) override;      \
    JUMA_CLIENT_SEND_DECL(call, ARGS)                                        \
    void recv_##call(RESULT::type& _return);
#define JUMA_CLIENT_DECLARE_SCALAR_CALL(Svc, call, ARGS, RESULT, EXCS)       \
    RESULT::type call(JUMA_CLIENT_PARAMS(ARGS)) override;                   \
    JUMA_CLIENT_SEND_DECL(call, ARGS)                                        \
    RESULT::type recv_##call();
#define JUMA_CLIENT_DECLARE_VOID_CALL(Svc, call, ARGS, EXCS)                 \
    void call(JUMA_CLIENT_PARAMS(ARGS)) override;                           \
    JUMA_CLIENT_SEND_DECL(call, ARGS)                                        \
    void recv_##call();

// The client class of a service: two shared references keep the protocol
// (and through it the transport) alive; the calls use the plain pointers.
// Members are released in reverse order: the output protocol first.
#define JUMA_DECLARE_CLIENT(Svc, CALLS)                                                  \
    class Svc##If {                                                                      \
    public:                                                                              \
        virtual ~Svc##If() = default;                                                    \
        CALLS(JUMA_INTERFACE_CALL, JUMA_INTERFACE_SCALAR_CALL, JUMA_INTERFACE_VOID_CALL) \
    };                                                                                   \
    class Svc##Client : virtual public Svc##If {                                         \
    public:                                                                              \
        explicit Svc##Client(std::shared_ptr<::apache::thrift::protocol::TProtocol> prot); \
        ~Svc##Client() override;                                                         \
        Svc##Client(const Svc##Client&) = delete;                                        \
        Svc##Client& operator=(const Svc##Client&) = delete;                             \
        std::shared_ptr<::apache::thrift::protocol::TProtocol> getInputProtocol() const  \
        {                                                                                \
            return inputProtocol;                                                        \
        }                                                                                \
        std::shared_ptr<::apache::thrift::protocol::TProtocol> getOutputProtocol() const \
        {                                                                                \
            return outputProtocol;                                                       \
        }                                                                                \
        CALLS(JUMA_CLIENT_DECLARE_CALL, JUMA_CLIENT_DECLARE_SCALAR_CALL,                 \
              JUMA_CLIENT_DECLARE_VOID_CALL)                                             \
    protected:                                                                           \
        std::shared_ptr<::apache::thrift::protocol::TProtocol> inputProtocol;            \
        std::shared_ptr<::apache::thrift::protocol::TProtocol> outputProtocol;           \
        ::apache::thrift::protocol::TProtocol* input;                                    \
        ::apache::thrift::protocol::TProtocol* output;                                   \
    };

// Definitions, for one .cpp per service.
#define JUMA_CLIENT_DEFINE_SEND(Svc, call, ARGS)                            \
    void Svc##Client::send_##call(JUMA_CLIENT_PARAMS(ARGS))                 \
    {                                                                       \
        ::jandrove::juma::client::beginCall(output, #call);                 \
        Svc##_##call##_pargs args;                                          \
        ARGS(JUMA_CLIENT_POINT)                                             \
        args.write(output);                                                 \
        ::jandrove::juma::client::endCall(output);                          \
    }

#define JUMA_CLIENT_DEFINE_CALL(Svc, call, ARGS, RESULT, EXCS)                         \
    void Svc##Client::call(RESULT::type& _return ARGS(JUMA_CLIENT_PARAM))              \
    {                                                                                  \
        send_##call(JUMA_CLIENT_NAMES(ARGS));                                          \
        recv_##call(_return);                                                          \
    }                                                                                  \
    JUMA_CLIENT_DEFINE_SEND(Svc, call, ARGS)                                           \
    void Svc##Client::recv_##call(RESULT::type& _return)                               \
    {                                                                                  \
        ::jandrove::juma::client::beginReply(input, #call);                            \
        Svc##_##call##_presult result;                                                 \
        result.success = &_return;                                                     \
        result.read(input);                                                            \
        ::jandrove::juma::client::endReply(input);                                     \
        if (result.__isset.success)                                                    \
            return;                                                                    \
        EXCS(JUMA_CLIENT_THROW)                                                        \
        ::jandrove::juma::client::throwMissingResult(#call);                           \
    }

#define JUMA_CLIENT_DEFINE_SCALAR_CALL(Svc, call, ARGS, RESULT, EXCS)                  \
    RESULT::type Svc##Client::call(JUMA_CLIENT_PARAMS(ARGS))                           \
    {                                                                                  \
        send_##call(JUMA_CLIENT_NAMES(ARGS));                                          \
        return recv_##call();                                                          \
    }                                                                                  \
    JUMA_CLIENT_DEFINE_SEND(Svc, call, ARGS)                                           \
    RESULT::type Svc##Client::recv_##call()                                            \
    {                                                                                  \
        ::jandrove::juma::client::beginReply(input, #call);                            \
        RESULT::type value{};                                                          \
        Svc##_##call##_presult result;                                                 \
        result.success = &value;                                                       \
        result.read(input);                                                            \
        ::jandrove::juma::client::endReply(input);                                     \
        if (result.__isset.success)                                                    \
            return value;                                                              \
        EXCS(JUMA_CLIENT_THROW)                                                        \
        ::jandrove::juma::client::throwMissingResult(#call);                           \
    }

#define JUMA_CLIENT_DEFINE_VOID_CALL(Svc, call, ARGS, EXCS)                            \
    void Svc##Client::call(JUMA_CLIENT_PARAMS(ARGS))                                   \
    {                                                                                  \
        send_##call(JUMA_CLIENT_NAMES(ARGS));                                          \
        recv_##call();                                                                 \
    }                                                                                  \
    JUMA_CLIENT_DEFINE_SEND(Svc, call, ARGS)                                           \
    void Svc##Client::recv_##call()                                                    \
    {                                                                                  \
        ::jandrove::juma::client::beginReply(input, #call);                            \
        Svc##_##call##_presult result;                                                 \
        result.read(input);                                                            \
        ::jandrove::juma::client::endReply(input);                                     \
        EXCS(JUMA_CLIENT_THROW)                                                        \
    }

#define JUMA_DEFINE_CLIENT(Svc, CALLS)                                                        \
    Svc##Client::Svc##Client(std::shared_ptr<::apache::thrift::protocol::TProtocol> prot)     \
        : inputProtocol(prot), outputProtocol(prot), input(prot.get()), output(prot.get())    \
    {                                                                                         \
    }                                                                                         \
    Svc##Client::~Svc##Client() = default;                                                    \
    CALLS(JUMA_CLIENT_DEFINE_CALL, JUMA_CLIENT_DEFINE_SCALAR_CALL, JUMA_CLIENT_DEFINE_VOID_CALL)
