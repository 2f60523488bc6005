/*
 * Gives each record type a repeatable test value, a comparison and a set of round trips through
 * Thrift's binary protocol in memory. Gen maps a wire kind to make and same; the field lists build
 * a record's fill and same out of Gen for each field, and Gen for a struct calls back into them,
 * so nested records and containers recurse. bytesOf and readFrom turn records into bytes and back,
 * and the RecordCase functions combine them with a fill of salt 1. Templates are there for any
 * includer, while fill, same and allRecords get their bodies only under JUMA_FILL_DEFINITIONS.
 */
#pragma once

// Deterministic filling and member-wise comparison of every record and call
// record, driven by the same field lists as the records themselves. The
// Python peer fills its records by the same rule, so both sides can compare
// bytes.
//
// Value of a field with id i in a record filled with salt s: seed
// (s * 37 + i) % 10007; containers hold two elements made from
// (seed * 7 + 1..4) % 10007; a nested record is filled with the seed as salt.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "service/api/notestore_calls.h"
#include "service/api/types.h"
#include "service/api/userstore_calls.h"

namespace jandrove::juma::juma_test {

// Field 3 of a record with salt 1 gets seed 40; if that field is a record itself, its field 1 gets
// 40 * 37 + 1 = 1481. For salts and ids that are not negative the result lies in 0..10006, and the
// makers below count on that range.
inline int fieldSeed(int salt, int id) { return (salt * 37 + id) % 10007; }
// Seed 40 gives 281, 282, 283 and 284 for k = 1..4; the four always differ from each other.
inline int elementSeed(int seed, int k) { return (seed * 7 + k) % 10007; }

// These declarations must precede Gen: the struct case calls fill and same, and argument-dependent
// lookup on a record does not search this nested namespace.
#define JT_DECLARE(Name, FIELDS)                          \
    void fill(jandrove::juma::Name& r, int salt);         \
    bool same(const jandrove::juma::Name& a, const jandrove::juma::Name& b);
JUMA_ALL_RECORDS(JT_DECLARE)
JUMA_EXCEPTION_RECORDS(JT_DECLARE)
#undef JT_DECLARE

template <class K>
struct Gen;

template <>
struct Gen<wire::Bool> {
    // Odd seeds give true: seed 40 makes false, its first element seed 281 true.
    static bool make(int s) { return s % 2 == 1; }
    static bool same(bool a, bool b) { return a == b; }
};
template <>
struct Gen<wire::I16> {
    // Seeds up to 10006 give -5000..5006, which fits 16 bits and covers both signs.
    static int16_t make(int s) { return static_cast<int16_t>(s - 5000); }
    static bool same(int16_t a, int16_t b) { return a == b; }
};
template <>
struct Gen<wire::I32> {
    // The largest product, 10006 * 100003 = 1000630018, still fits an int, so the subtraction
    // never starts from an overflow. Results run from -500000000 to 500630018.
    static int32_t make(int s) { return s * 100003 - 500000000; }
    static bool same(int32_t a, int32_t b) { return a == b; }
};
template <>
struct Gen<wire::I64> {
    // From seed 1 on the value needs more than 32 bits, so a truncated field shows. The factor is
    // a 64-bit type before multiplying.
    static int64_t make(int s) { return int64_t(s) * 10000000000LL + 1; }
    static bool same(int64_t a, int64_t b) { return a == b; }
};
template <>
struct Gen<wire::Double> {
    // A quarter is exact in binary, so comparing with == is sound after a round trip.
    static double make(int s) { return s + 0.25; }
    static bool same(double a, double b) { return a == b; }
};
template <>
struct Gen<wire::String> {
    static std::string make(int s) { return "v" + std::to_string(s); }
    static bool same(const std::string& a, const std::string& b) { return a == b; }
};
template <>
struct Gen<wire::Binary> {
    static std::string make(int s)
    {
        // The braced list keeps the zero byte, where a C string would end. Seed 281 gives the
        // bytes 25, 0, 255, 1: text handling that stops at zero or expects UTF-8 would alter them.
        return std::string{char(s % 256), '\0', char(255), char((s / 256) % 256)};
    }
    static bool same(const std::string& a, const std::string& b) { return a == b; }
};
template <class E>
struct Gen<wire::Enum<E>> {
    // Takes the number from the I32 rule without regard to the enumerators, so it need not name
    // one of them.
    static E make(int s) { return static_cast<E>(Gen<wire::I32>::make(s)); }
    static bool same(E a, E b) { return a == b; }
};
template <class R>
struct Gen<wire::Struct<R>> {
    static R make(int s)
    {
        R r;
        fill(r, s);
        return r;
    }
    // The full qualification is needed because this member named same hides the namespace's
    // function.
    static bool same(const R& a, const R& b) { return ::jandrove::juma::juma_test::same(a, b); }
};
template <class E>
struct Gen<wire::List<E>> {
    static typename wire::List<E>::type make(int s)
    {
        typename wire::List<E>::type v;
        // Two elements are made in every case, so a record type that reached itself through a list
        // would never finish filling.
        v.push_back(Gen<E>::make(elementSeed(s, 1)));
        v.push_back(Gen<E>::make(elementSeed(s, 2)));
        return v;
    }
    static bool same(const typename wire::List<E>::type& a, const typename wire::List<E>::type& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Gen<E>::same(a[i], b[i]))
                return false;
        }
        return true;
    }
};
template <class E>
struct Gen<wire::Set<E>> {
    static typename wire::Set<E>::type make(int s)
    {
        // The two seeds differ, so numbers and strings made from them give a set of two.
        return {Gen<E>::make(elementSeed(s, 1)), Gen<E>::make(elementSeed(s, 2))};
    }
    static bool same(const typename wire::Set<E>::type& a, const typename wire::Set<E>::type& b)
    {
        // Uses the set's own ==, and so the elements' operators instead of Gen<E>::same.
        return a == b;
    }
};
template <class K, class V>
struct Gen<wire::Map<K, V>> {
    static typename wire::Map<K, V>::type make(int s)
    {
        typename wire::Map<K, V>::type m;
        // Keys use k = 1 and 2, values 3 and 4: seed 40 pairs key 281 with value 283, and 282 with
        // 284.
        m[Gen<K>::make(elementSeed(s, 1))] = Gen<V>::make(elementSeed(s, 3));
        m[Gen<K>::make(elementSeed(s, 2))] = Gen<V>::make(elementSeed(s, 4));
        return m;
    }
    static bool same(const typename wire::Map<K, V>::type& a, const typename wire::Map<K, V>::type& b)
    {
        if (a.size() != b.size())
            return false;
        // The size check above keeps ib in range. Walking in step pairs the entries only because
        // both maps iterate in the same order.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (!Gen<K>::same(ia->first, ib->first) || !Gen<V>::same(ia->second, ib->second))
                return false;
        }
        return true;
    }
};

// One case per record (the exceptions included).
struct RecordCase {
    const char* name;
    // The fill uses salt 1, the same that check compares against.
    std::string (*filledBytes)();
    // read into a fresh record: every byte taken, both counts right, the fill
    // back, and copies that keep every value and flag
    bool (*check)(const std::string& bytes);
    std::string (*defaultBytes)();
    // read into a fresh record, letting any exception out
    void (*readFresh)(const std::string& bytes);
    // a default record written and read back equals a default record
    bool (*checkDefault)();
};

const std::vector<RecordCase>& allRecords();

// Writing to and reading from the binary protocol in memory.
template <class T>
std::string bytesOf(const T& record, uint32_t* count = nullptr)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    // The count is what the record claims to have written; check holds it against the real length.
    const uint32_t n = record.write(&protocol);
    if (count)
        *count = n;
    return buffer->getBufferAsString();
}

inline std::shared_ptr<apache::thrift::transport::TMemoryBuffer> bufferOf(const std::string& bytes)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    // write copies the bytes into the buffer, so the string may go away before the buffer is read.
    buffer->write(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    return buffer;
}

// Reads one record; `left` gets the number of bytes the read did not take.
template <class T>
uint32_t readFrom(const std::string& bytes, T& record, uint32_t* left = nullptr)
{
    auto buffer = bufferOf(bytes);
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    // An exception from read passes to the caller, and then left is not assigned.
    const uint32_t n = record.read(&protocol);
    if (left)
        *left = buffer->available_read();
    return n;
}

} // namespace jandrove::juma::juma_test

// Definitions, in exactly one translation unit per executable.
#ifdef JUMA_FILL_DEFINITIONS
namespace jandrove::juma::juma_test {

// The field's requirement word is pasted onto the macro name, which picks one of the three flag
// steps below.
#define JT_FILL_FIELD(id, name, kind, req)                 \
    r.name = Gen<kind>::make(fieldSeed(salt, id));          \
    JT_SETFLAG_##req(name)
// Required fields have no __isset member in Thrift records, so there is nothing to set, nor to
// compare further down.
#define JT_SETFLAG_required(name)
#define JT_SETFLAG_optional(name) r.__isset.name = true;
#define JT_SETFLAG_default(name) r.__isset.name = true;
#define JT_SAME_FIELD(id, name, kind, req) \
    if (!Gen<kind>::same(a.name, b.name)) return false; \
    JT_SAMEFLAG_##req(name)
#define JT_SAMEFLAG_required(name)
#define JT_SAMEFLAG_optional(name) if (a.__isset.name != b.__isset.name) return false;
#define JT_SAMEFLAG_default(name) if (a.__isset.name != b.__isset.name) return false;

// salt is cast to void for a record with an empty field list, where nothing else would use it.
#define JT_DEFINE(Name, FIELDS)                                                \
    void fill(jandrove::juma::Name& r, int salt)                               \
    {                                                                          \
        (void)salt;                                                            \
        FIELDS(JT_FILL_FIELD)                                                  \
    }                                                                          \
    bool same(const jandrove::juma::Name& a, const jandrove::juma::Name& b)    \
    {                                                                          \
        FIELDS(JT_SAME_FIELD)                                                  \
        return true;                                                           \
    }
JUMA_ALL_RECORDS(JT_DEFINE)
JUMA_EXCEPTION_RECORDS(JT_DEFINE)
#undef JT_DEFINE

#define JT_RECORD_CASE(Name, FIELDS)                                              \
    {#Name,                                                                       \
     [] { return bytesOf(Gen<wire::Struct<jandrove::juma::Name>>::make(1)); },    \
     [](const std::string& bytes) {                                               \
         jandrove::juma::Name r;                                                  \
         uint32_t left = 0;                                                       \
         const uint32_t n = readFrom(bytes, r, &left);                            \
         uint32_t written = 0;                                                    \
         const auto filled = Gen<wire::Struct<jandrove::juma::Name>>::make(1);    \
         const jandrove::juma::Name copied(r);                                    \
         jandrove::juma::Name assigned;                                           \
         assigned = r;                                                            \
         const jandrove::juma::Name& alias = assigned;                            \
         assigned = alias;                                                        \
         r = jandrove::juma::Name();                                              \
         return left == 0 && n == bytes.size() && same(copied, filled) &&         \
                same(assigned, filled) && bytesOf(copied, &written) == bytes &&   \
                written == bytes.size();                                          \
     },                                                                           \
     [] { return bytesOf(jandrove::juma::Name()); },                              \
     [](const std::string& bytes) {                                               \
         jandrove::juma::Name r;                                                  \
         readFrom(bytes, r);                                                      \
     },                                                                           \
     [] {                                                                         \
         const jandrove::juma::Name d;                                            \
         jandrove::juma::Name r;                                                  \
         uint32_t left = 0;                                                       \
         readFrom(bytesOf(d), r, &left);                                          \
         return left == 0 && bytesOf(r) == bytesOf(d);                             \
     }},

const std::vector<RecordCase>& allRecords()
{
    // The lambdas capture nothing and so convert to plain function pointers. check copies the
    // record by construction, by assignment and by assigning it to itself through a reference,
    // then resets the source before comparing, so a copy that still depended on the source would
    // show.
    static const std::vector<RecordCase> records = {
        JUMA_EXCEPTION_RECORDS(JT_RECORD_CASE)
        JUMA_ALL_RECORDS(JT_RECORD_CASE)
    };
    return records;
}

} // namespace jandrove::juma::juma_test
#endif
