#pragma once

// Wire kinds: how one value of each Thrift type is written and read. A kind
// names the member type (`type`), the wire type code (`ttype`) and the two
// operations; records, lists, sets and maps nest by composition.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <thrift/protocol/TProtocol.h>

namespace jandrove::juma::wire {

using Protocol = ::apache::thrift::protocol::TProtocol;
using TType = ::apache::thrift::protocol::TType;

struct Bool {
    using type = bool;
    static constexpr TType ttype = ::apache::thrift::protocol::T_BOOL;
    static uint32_t write(Protocol& p, bool v) { return p.writeBool(v); }
    static uint32_t read(Protocol& p, bool& v) { return p.readBool(v); }
};

struct I16 {
    using type = int16_t;
    static constexpr TType ttype = ::apache::thrift::protocol::T_I16;
    static uint32_t write(Protocol& p, int16_t v) { return p.writeI16(v); }
    static uint32_t read(Protocol& p, int16_t& v) { return p.readI16(v); }
};

struct I32 {
    using type = int32_t;
    static constexpr TType ttype = ::apache::thrift::protocol::T_I32;
    static uint32_t write(Protocol& p, int32_t v) { return p.writeI32(v); }
    static uint32_t read(Protocol& p, int32_t& v) { return p.readI32(v); }
};

struct I64 {
    using type = int64_t;
    static constexpr TType ttype = ::apache::thrift::protocol::T_I64;
    static uint32_t write(Protocol& p, int64_t v) { return p.writeI64(v); }
    static uint32_t read(Protocol& p, int64_t& v) { return p.readI64(v); }
};

struct Double {
    using type = double;
    static constexpr TType ttype = ::apache::thrift::protocol::T_DOUBLE;
    static uint32_t write(Protocol& p, double v) { return p.writeDouble(v); }
    static uint32_t read(Protocol& p, double& v) { return p.readDouble(v); }
};

struct String {
    using type = std::string;
    static constexpr TType ttype = ::apache::thrift::protocol::T_STRING;
    static uint32_t write(Protocol& p, const std::string& v) { return p.writeString(v); }
    static uint32_t read(Protocol& p, std::string& v) { return p.readString(v); }
};

struct Binary {
    using type = std::string;
    static constexpr TType ttype = ::apache::thrift::protocol::T_STRING;
    static uint32_t write(Protocol& p, const std::string& v) { return p.writeBinary(v); }
    static uint32_t read(Protocol& p, std::string& v) { return p.readBinary(v); }
};

// An enumeration travels as its number; any number the peer sends is kept,
// so E needs a fixed 32-bit underlying type.
template <class E>
struct Enum {
    using type = E;
    static constexpr TType ttype = ::apache::thrift::protocol::T_I32;
    static uint32_t write(Protocol& p, E v) { return p.writeI32(static_cast<int32_t>(v)); }
    static uint32_t read(Protocol& p, E& v)
    {
        int32_t n = 0;
        const uint32_t r = p.readI32(n);
        v = static_cast<E>(n);
        return r;
    }
};

// A record held by value; it writes and reads itself as a nested struct.
template <class R>
struct Struct {
    using type = R;
    static constexpr TType ttype = ::apache::thrift::protocol::T_STRUCT;
    static uint32_t write(Protocol& p, const R& v) { return v.write(&p); }
    static uint32_t read(Protocol& p, R& v) { return v.read(&p); }
};

// Containers never trust the peer's count for memory: elements are appended
// one by one as they arrive, so a hostile count runs out of input instead.
template <class E>
struct List {
    using type = std::vector<typename E::type>;
    static constexpr TType ttype = ::apache::thrift::protocol::T_LIST;
    static uint32_t write(Protocol& p, const type& v)
    {
        uint32_t n = p.writeListBegin(E::ttype, static_cast<uint32_t>(v.size()));
        for (const auto& e : v)
            n += E::write(p, e);
        return n + p.writeListEnd();
    }
    static uint32_t read(Protocol& p, type& v)
    {
        v.clear();
        TType elemType;
        uint32_t count = 0;
        uint32_t n = p.readListBegin(elemType, count);
        for (uint32_t i = 0; i < count; ++i) {
            typename E::type e{};
            n += E::read(p, e);
            v.push_back(std::move(e));
        }
        return n + p.readListEnd();
    }
};

template <class E>
struct Set {
    using type = std::set<typename E::type>;
    static constexpr TType ttype = ::apache::thrift::protocol::T_SET;
    static uint32_t write(Protocol& p, const type& v)
    {
        uint32_t n = p.writeSetBegin(E::ttype, static_cast<uint32_t>(v.size()));
        for (const auto& e : v)
            n += E::write(p, e);
        return n + p.writeSetEnd();
    }
    static uint32_t read(Protocol& p, type& v)
    {
        v.clear();
        TType elemType;
        uint32_t count = 0;
        uint32_t n = p.readSetBegin(elemType, count);
        for (uint32_t i = 0; i < count; ++i) {
            typename E::type e{};
            n += E::read(p, e);
            v.insert(std::move(e));
        }
        return n + p.readSetEnd();
    }
};

template <class K, class V>
struct Map {
    using type = std::map<typename K::type, typename V::type>;
    static constexpr TType ttype = ::apache::thrift::protocol::T_MAP;
    static uint32_t write(Protocol& p, const type& v)
    {
        uint32_t n = p.writeMapBegin(K::ttype, V::ttype, static_cast<uint32_t>(v.size()));
        for (const auto& [key, value] : v) {
            n += K::write(p, key);
            n += V::write(p, value);
        }
        return n + p.writeMapEnd();
    }
    static uint32_t read(Protocol& p, type& v)
    {
        v.clear();
        TType keyType;
        TType valueType;
        uint32_t count = 0;
        uint32_t n = p.readMapBegin(keyType, valueType, count);
        for (uint32_t i = 0; i < count; ++i) {
            typename K::type key{};
            n += K::read(p, key);
            // A repeated key is read over the entry it already has: last wins.
            n += V::read(p, v[std::move(key)]);
        }
        return n + p.readMapEnd();
    }
};

// Names without commas, for use inside the field-list macros.
using StringMap = Map<String, String>;
using StringI32Map = Map<String, I32>;
using StringListMap = Map<String, List<String>>;

} // namespace jandrove::juma::wire
