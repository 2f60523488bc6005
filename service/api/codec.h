#pragma once

// The one codec behind every record: a table of fields per record drives
// both write and read, so the ~450 record classes share a single loop.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "service/api/wire.h"

namespace jandrove::juma::codec {

using Protocol = wire::Protocol;

// required: always written, no flag, its absence fails a read.
// optional: written only with its flag set; reading sets the flag.
// default:  always written; reading sets the flag; absence is no error.
enum class Req : uint8_t { Required, Optional, Default };

struct FieldEntry {
    int16_t id;
    const char* name;
    wire::TType type;
    Req req;
    uint32_t (*write)(Protocol&, const void* record);
    uint32_t (*read)(Protocol&, void* record);
    bool (*isSet)(const void* record); // null when the field has no flag
    void (*mark)(void* record);        // null when the field has no flag
};

class RecordTable {
public:
    // Fields may be listed in member order; they are kept in wire (id) order.
    RecordTable(const char* name, std::initializer_list<FieldEntry> fields);

    const char* name;
    std::vector<FieldEntry> fields;

    const FieldEntry* find(int16_t id) const;
};

// The struct with every required and default field and every optional field
// whose flag is set, in id order.
uint32_t writeRecord(Protocol& p, const RecordTable& table, const void* record);
// Only the first field whose flag is set (a reply carries one outcome).
uint32_t writeFirstSet(Protocol& p, const RecordTable& table, const void* record);
// Reads one struct; unknown and mistyped fields are skipped. Throws
// TProtocolException INVALID_DATA, after the whole struct is consumed, when a
// required field did not arrive.
uint32_t readRecord(Protocol& p, const RecordTable& table, void* record);

template <class R, class K, auto M>
uint32_t writeMember(Protocol& p, const void* r)
{
    return K::write(p, static_cast<const R*>(r)->*M);
}

template <class R, class K, auto M>
uint32_t readMember(Protocol& p, void* r)
{
    return K::read(p, static_cast<R*>(r)->*M);
}

template <class R, class K, auto M>
uint32_t writePointee(Protocol& p, const void* r)
{
    return K::write(p, *(static_cast<const R*>(r)->*M));
}

template <class R, class K, auto M>
uint32_t readPointee(Protocol& p, void* r)
{
    return K::read(p, *(static_cast<R*>(r)->*M));
}

template <class R, auto F>
bool isSetFlag(const void* r)
{
    return static_cast<const R*>(r)->__isset.*F;
}

template <class R, auto F>
void markFlag(void* r)
{
    static_cast<R*>(r)->__isset.*F = true;
}

template <class R, auto F>
constexpr FieldEntry withFlag(FieldEntry f)
{
    if constexpr (!std::is_same_v<decltype(F), std::nullptr_t>) {
        f.isSet = &isSetFlag<R, F>;
        f.mark = &markFlag<R, F>;
    }
    return f;
}

// A field held by value in member M, with presence flag F (or none).
template <class R, class K, auto M, auto F = nullptr>
constexpr FieldEntry field(int16_t id, const char* name, Req req)
{
    using Member = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<R&>().*M)>>;
    static_assert(std::is_same_v<Member, typename K::type>, "member type differs from its wire kind");
    return withFlag<R, F>(FieldEntry{id, name, K::ttype, req, &writeMember<R, K, M>,
                                    &readMember<R, K, M>, nullptr, nullptr});
}

// A field that lives behind the pointer in member M (the call records'
// arguments and return value belong to the caller).
template <class R, class K, auto M, auto F = nullptr>
constexpr FieldEntry pointee(int16_t id, const char* name, Req req)
{
    using Pointee = std::remove_reference_t<decltype(*(std::declval<R&>().*M))>;
    static_assert(std::is_same_v<std::remove_cv_t<Pointee>, typename K::type>,
                  "pointee type differs from its wire kind");
    uint32_t (*reader)(Protocol&, void*) = nullptr; // a const pointee is never read into
    if constexpr (!std::is_const_v<Pointee>)
        reader = &readPointee<R, K, M>;
    return withFlag<R, F>(FieldEntry{id, name, K::ttype, req, &writePointee<R, K, M>, reader,
                                    nullptr, nullptr});
}

} // namespace jandrove::juma::codec
