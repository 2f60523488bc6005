/*
 * Generates, from one argument list and one exception list per call, the record classes that carry
 * the call over Thrift and the field tables that drive their reading and writing. The DECLARE
 * macros produce the classes for a header; the DEFINE macros produce destructors, tables and the
 * read and write bodies, which hand the table and the object to the codec. Each list is a macro
 * that takes another macro, so the same list is expanded again and again as members, flags and
 * table entries. A call must be declared and defined with the same lists.
 */
#pragma once

// The four records of each service call, declared and defined from the
// call's argument list, return kind and exception list:
//
//   ARGS(A) expands A(id, name, kind) per argument;
//   EXCS(E) expands E(id, name, ExceptionType) per declared exception.
//
// <Svc>_<call>_pargs   const pointers to the caller's arguments; write only.
//                      Every pointer must be set before write.
// <Svc>_<call>_presult `success` points at the caller's variable (set it
//                      before read), the exceptions are held by value and
//                      flags tell what arrived; read only.
// <Svc>_<call>_args    the arguments by value (serving side).
// <Svc>_<call>_result  return value and exceptions by value (serving side);
//                      write puts out only the first field that is set.
//
// Every argument is always written; every result field is optional.
//
// A service's call table, JUMA_<SVC>_CALLS(C, S, V), lists its calls in the
// interface's order: C for a call whose result the caller's object receives
// (record, string, list), S for one that returns a bool or i32, V for a void
// call. The records are the same for C and S; the clients differ.

#include <cstdint>

#include <thrift/protocol/TProtocol.h>

#include "service/api/codec.h"
#include "service/api/types.h"

// One member per argument. `kind` is a descriptor whose nested `type` is the C++ type, so A(1,
// key, K) becomes `K::type key{};`. The braces value-initialise it, so numbers and bools start at
// zero rather than undefined.
#define JUMA_ARG_VALUE(id, name, kind) kind::type name{};
// Only borrows the caller's argument, which must stay alive until write has returned.
#define JUMA_ARG_POINTER(id, name, kind) const kind::type* name = nullptr;
// Goes into the nested Isset under the same name as the member, because the table entry refers to
// both &Rec::name and &Rec::Isset::name.
#define JUMA_ARG_FLAG(id, name, kind) bool name = false;
// An exception is held as the type itself, without a descriptor. The type must be complete and
// default-constructible where the call is declared.
#define JUMA_EXC_VALUE(id, name, Type) Type name;
#define JUMA_EXC_FLAG(id, name, Type) bool name = false;

// Declaring a destructor suppresses the implicit move operations, so all five members are
// defaulted explicitly; without them moving a record would copy its strings and lists. The
// destructor is only declared here and gets its body from the DEFINE macros, so a record that is
// declared but not defined fails at link time.
#define JUMA_CALL_VALUE_RECORD_CTORS(Name)   \
    Name() = default;                        \
    Name(const Name&) = default;             \
    Name(Name&&) = default;                  \
    Name& operator=(const Name&) = default;  \
    Name& operator=(Name&&) = default;       \
    virtual ~Name();

// Expands ARGS three times: values and flags for _args, pointers for _pargs. _pargs has no Isset,
// since its arguments are written regardless, and no read, since it is only sent. The expansion
// ends in a semicolon of its own, so a use needs none.
#define JUMA_DECLARE_ARGS(Svc, call, ARGS)                                  \
    class Svc##_##call##_args {                                             \
    public:                                                                 \
        JUMA_CALL_VALUE_RECORD_CTORS(Svc##_##call##_args)                   \
        ARGS(JUMA_ARG_VALUE)                                                \
        struct Isset {                                                      \
            ARGS(JUMA_ARG_FLAG)                                             \
        } __isset;                                                          \
        uint32_t write(::apache::thrift::protocol::TProtocol* oprot) const; \
        uint32_t read(::apache::thrift::protocol::TProtocol* iprot);        \
    };                                                                      \
    class Svc##_##call##_pargs {                                            \
    public:                                                                 \
        virtual ~Svc##_##call##_pargs();                                    \
        ARGS(JUMA_ARG_POINTER)                                              \
        uint32_t write(::apache::thrift::protocol::TProtocol* oprot) const; \
    };

// Adds the two result records of a call that returns something. `success` shares the member and
// flag names with the exceptions, so no exception in EXCS may be called `success`. In _presult it
// is a pointer that starts as null and belongs to the caller; its flag still lives in the record,
// which is how a returned zero differs from no result at all.
#define JUMA_DECLARE_CALL(Svc, call, ARGS, RESULT, EXCS)                    \
    JUMA_DECLARE_ARGS(Svc, call, ARGS)                                      \
    class Svc##_##call##_result {                                           \
    public:                                                                 \
        JUMA_CALL_VALUE_RECORD_CTORS(Svc##_##call##_result)                 \
        RESULT::type success{};                                             \
        EXCS(JUMA_EXC_VALUE)                                                \
        struct Isset {                                                      \
            bool success = false;                                           \
            EXCS(JUMA_EXC_FLAG)                                             \
        } __isset;                                                          \
        uint32_t write(::apache::thrift::protocol::TProtocol* oprot) const; \
        uint32_t read(::apache::thrift::protocol::TProtocol* iprot);        \
    };                                                                      \
    class Svc##_##call##_presult {                                          \
    public:                                                                 \
        virtual ~Svc##_##call##_presult();                                  \
        RESULT::type* success = nullptr;                                    \
        EXCS(JUMA_EXC_VALUE)                                                \
        struct Isset {                                                      \
            bool success = false;                                           \
            EXCS(JUMA_EXC_FLAG)                                             \
        } __isset;                                                          \
        uint32_t read(::apache::thrift::protocol::TProtocol* iprot);        \
    };

// As JUMA_DECLARE_CALL but without `success` in either record. After read, a normal return shows
// only as the absence of any exception flag. With an empty EXCS the records and their Isset have
// no data fields.
#define JUMA_DECLARE_VOID_CALL(Svc, call, ARGS, EXCS)                       \
    JUMA_DECLARE_ARGS(Svc, call, ARGS)                                      \
    class Svc##_##call##_result {                                           \
    public:                                                                 \
        JUMA_CALL_VALUE_RECORD_CTORS(Svc##_##call##_result)                 \
        EXCS(JUMA_EXC_VALUE)                                                \
        struct Isset {                                                      \
            EXCS(JUMA_EXC_FLAG)                                             \
        } __isset;                                                          \
        uint32_t write(::apache::thrift::protocol::TProtocol* oprot) const; \
        uint32_t read(::apache::thrift::protocol::TProtocol* iprot);        \
    };                                                                      \
    class Svc##_##call##_presult {                                          \
    public:                                                                 \
        virtual ~Svc##_##call##_presult();                                  \
        EXCS(JUMA_EXC_VALUE)                                                \
        struct Isset {                                                      \
            EXCS(JUMA_EXC_FLAG)                                             \
        } __isset;                                                          \
        uint32_t read(::apache::thrift::protocol::TProtocol* iprot);        \
    };

// Definitions, for one .cpp per service.

#define JUMA_TABLE_ARG_VALUE(id, name, kind)                                   \
    ::jandrove::juma::codec::field<Rec, kind, &Rec::name, &Rec::Isset::name>( \
        id, #name, ::jandrove::juma::codec::Req::Default),
// An entry for a pointer member, written through the pointer. No flag member is named, because
// _pargs has none. The comma at the end separates the entries and is harmless after the last one,
// as a braced list allows it.
#define JUMA_TABLE_ARG_POINTER(id, name, kind) \
    ::jandrove::juma::codec::pointee<Rec, kind, &Rec::name>(id, #name, ::jandrove::juma::codec::Req::Default),
// Exceptions travel as nested structs, so the plain type is wrapped in wire::Struct to give the
// codec a descriptor like those the arguments bring along.
#define JUMA_TABLE_EXC(id, name, Type)                                                                \
    ::jandrove::juma::codec::field<Rec, ::jandrove::juma::wire::Struct<Type>, &Rec::name,            \
                                   &Rec::Isset::name>(id, #name, ::jandrove::juma::codec::Req::Optional),

// Defines a file-local function that builds the table on its first call and returns the same one
// afterwards, so no table depends on the order of static initialisation and C++ makes the first
// call thread-safe. `Rec` lets the entry macros refer to the class without being passed its name.
// The entries come in as variadic arguments because the template argument lists of the `success`
// entry contain commas outside parentheses, which would otherwise split it.
#define JUMA_DEFINE_TABLE(Class, ...)                                                       \
    static const ::jandrove::juma::codec::RecordTable& Class##_table()                       \
    {                                                                                      \
        using Rec = Class;                                                                 \
        static const ::jandrove::juma::codec::RecordTable table(#Class, {__VA_ARGS__});      \
        return table;                                                                       \
    }

// `how` names the codec function: writeRecord for arguments, writeFirstSet for results. The
// protocol pointer is dereferenced unchecked, so it must not be null. The Class##_table function
// has to be defined earlier in the same .cpp.
#define JUMA_DEFINE_WRITE(Class, how)                                            \
    uint32_t Class::write(::apache::thrift::protocol::TProtocol* oprot) const    \
    {                                                                            \
        return ::jandrove::juma::codec::how(*oprot, Class##_table(), this);       \
    }
#define JUMA_DEFINE_READ(Class)                                                  \
    uint32_t Class::read(::apache::thrift::protocol::TProtocol* iprot)           \
    {                                                                            \
        return ::jandrove::juma::codec::readRecord(*iprot, Class##_table(), this); \
    }

// Both tables come from the same ARGS, so _pargs writes the very ids and names that _args reads on
// the serving side. An argument that is in the declared list but missing from this one still
// compiles, yet it is never sent or read.
#define JUMA_DEFINE_ARGS(Svc, call, ARGS)                                           \
    Svc##_##call##_args::~Svc##_##call##_args() = default;                          \
    JUMA_DEFINE_TABLE(Svc##_##call##_args, ARGS(JUMA_TABLE_ARG_VALUE))                \
    JUMA_DEFINE_WRITE(Svc##_##call##_args, writeRecord)                             \
    JUMA_DEFINE_READ(Svc##_##call##_args)                                           \
    Svc##_##call##_pargs::~Svc##_##call##_pargs() = default;                        \
    JUMA_DEFINE_TABLE(Svc##_##call##_pargs, ARGS(JUMA_TABLE_ARG_POINTER))             \
    JUMA_DEFINE_WRITE(Svc##_##call##_pargs, writeRecord)

// The return value takes field id 0, so the ids in EXCS must be others. It also stands first in
// the table: if both `success` and an exception are flagged in a _result, write puts out `success`
// and the exception is lost, so a server must leave that flag unset when it reports an exception.
// _presult uses `pointee` with a flag: the value lands in the caller's variable while the flag is
// set in the record.
#define JUMA_DEFINE_CALL(Svc, call, ARGS, RESULT, EXCS)                                          \
    JUMA_DEFINE_ARGS(Svc, call, ARGS)                                                            \
    Svc##_##call##_result::~Svc##_##call##_result() = default;                                   \
    JUMA_DEFINE_TABLE(Svc##_##call##_result,                                                      \
                     ::jandrove::juma::codec::field<Rec, RESULT, &Rec::success, &Rec::Isset::success>( \
                         0, "success", ::jandrove::juma::codec::Req::Optional),                  \
                     EXCS(JUMA_TABLE_EXC))                                                        \
    JUMA_DEFINE_WRITE(Svc##_##call##_result, writeFirstSet)                                      \
    JUMA_DEFINE_READ(Svc##_##call##_result)                                                      \
    Svc##_##call##_presult::~Svc##_##call##_presult() = default;                                 \
    JUMA_DEFINE_TABLE(Svc##_##call##_presult,                                                     \
                     ::jandrove::juma::codec::pointee<Rec, RESULT, &Rec::success, &Rec::Isset::success>( \
                         0, "success", ::jandrove::juma::codec::Req::Optional),                  \
                     EXCS(JUMA_TABLE_EXC))                                                        \
    JUMA_DEFINE_READ(Svc##_##call##_presult)

// The tables hold the exceptions alone; with an empty EXCS the entry list is empty too. Use it in
// just one .cpp per call, like the other DEFINE macros, since a second expansion would define the
// same members twice and fail to link.
#define JUMA_DEFINE_VOID_CALL(Svc, call, ARGS, EXCS)                  \
    JUMA_DEFINE_ARGS(Svc, call, ARGS)                                 \
    Svc##_##call##_result::~Svc##_##call##_result() = default;        \
    JUMA_DEFINE_TABLE(Svc##_##call##_result, EXCS(JUMA_TABLE_EXC))      \
    JUMA_DEFINE_WRITE(Svc##_##call##_result, writeFirstSet)           \
    JUMA_DEFINE_READ(Svc##_##call##_result)                           \
    Svc##_##call##_presult::~Svc##_##call##_presult() = default;      \
    JUMA_DEFINE_TABLE(Svc##_##call##_presult, EXCS(JUMA_TABLE_EXC))     \
    JUMA_DEFINE_READ(Svc##_##call##_presult)
