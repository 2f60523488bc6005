#pragma once

// Declaring and defining records from their field lists.
//
// A field list is a macro taking F and expanding F(id, name, kind, req) once
// per field, in member order: `name` becomes a public member of type
// kind::type (see wire.h), and, unless req is `required`, a presence flag
// `__isset.name`. Wire order is always ascending id.
//
//   #define JUMA_FIELDS_Tag(F) F(1, guid, wire::String, optional) ...
//   JUMA_DECLARE_RECORD(Tag, JUMA_FIELDS_Tag)    // in a header
//   JUMA_DEFINE_RECORD(Tag, JUMA_FIELDS_Tag)     // in one .cpp

#include <cstdint>

#include <thrift/Thrift.h>
#include <thrift/protocol/TProtocol.h>

#include "service/api/codec.h"

#define JUMA_MEMBER(id, name, kind, req) kind::type name{};
#define JUMA_FLAG(id, name, kind, req) JUMA_FLAG_##req(name)
#define JUMA_FLAG_required(name)
#define JUMA_FLAG_optional(name) bool name = false;
#define JUMA_FLAG_default(name) bool name = false;

#define JUMA_RECORD_BODY(Name, FIELDS)                                     \
public:                                                                    \
    Name() = default;                                                      \
    Name(const Name&) = default;                                           \
    Name(Name&&) = default;                                                \
    Name& operator=(const Name&) = default;                                \
    Name& operator=(Name&&) = default;                                     \
    virtual ~Name();                                                       \
    FIELDS(JUMA_MEMBER)                                                    \
    struct Isset {                                                         \
        FIELDS(JUMA_FLAG)                                                  \
    } __isset;                                                             \
    uint32_t write(::apache::thrift::protocol::TProtocol* oprot) const;    \
    uint32_t read(::apache::thrift::protocol::TProtocol* iprot);

#define JUMA_DECLARE_RECORD(Name, FIELDS) \
    class Name {                          \
        JUMA_RECORD_BODY(Name, FIELDS)    \
    };

#define JUMA_DECLARE_EXCEPTION(Name, FIELDS)             \
    class Name : public ::apache::thrift::TException {   \
        JUMA_RECORD_BODY(Name, FIELDS)                   \
    };

#define JUMA_TABLE_FIELD(id, name, kind, req) JUMA_TABLE_##req(id, name, kind)
#define JUMA_TABLE_required(id, name, kind) \
    ::jandrove::juma::codec::field<Rec, kind, &Rec::name>(id, #name, ::jandrove::juma::codec::Req::Required),
#define JUMA_TABLE_optional(id, name, kind)                                    \
    ::jandrove::juma::codec::field<Rec, kind, &Rec::name, &Rec::Isset::name>( \
        id, #name, ::jandrove::juma::codec::Req::Optional),
#define JUMA_TABLE_default(id, name, kind)                                     \
    ::jandrove::juma::codec::field<Rec, kind, &Rec::name, &Rec::Isset::name>( \
        id, #name, ::jandrove::juma::codec::Req::Default),

#define JUMA_DEFINE_RECORD(Name, FIELDS)                                          \
    Name::~Name() = default;                                                      \
    static const ::jandrove::juma::codec::RecordTable& Name##_table()               \
    {                                                                             \
        using Rec = Name;                                                         \
        static const ::jandrove::juma::codec::RecordTable table(                    \
            #Name, {FIELDS(JUMA_TABLE_FIELD)});                                    \
        return table;                                                              \
    }                                                                             \
    uint32_t Name::write(::apache::thrift::protocol::TProtocol* oprot) const      \
    {                                                                             \
        return ::jandrove::juma::codec::writeRecord(*oprot, Name##_table(), this); \
    }                                                                             \
    uint32_t Name::read(::apache::thrift::protocol::TProtocol* iprot)             \
    {                                                                             \
        return ::jandrove::juma::codec::readRecord(*iprot, Name##_table(), this);  \
    }
