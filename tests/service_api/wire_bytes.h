/*
 * Chained calls append to one string, and the wider integers are split from the top byte down
 * until u8 writes them, so i16(258) adds 01 02. A double goes out as its 64 bits through i64. The
 * field, list and map calls write only headers; the caller appends the values and ends a struct
 * with stop().
 */
#pragma once

// Builds binary-protocol bytes by hand, for inputs and expected outputs.

#include <cstdint>
#include <cstring>
#include <string>

#include <QByteArray>

namespace jandrove::juma::juma_test {

class Bytes {
public:
    Bytes& u8(int v) { s += char(v & 0xff); return *this; }
    Bytes& i16(int v) { return u8(v >> 8).u8(v); }
    Bytes& i32(int64_t v) { return u8(int(v >> 24)).u8(int(v >> 16)).u8(int(v >> 8)).u8(int(v)); }
    Bytes& i64(int64_t v) { return i32(v >> 32).i32(v & 0xffffffff); }
    Bytes& dbl(double d)
    {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return i64(int64_t(bits));
    }
    // The length goes out in four bytes before the text; raw() adds bytes without one.
    Bytes& str(const std::string& v) { i32(int64_t(v.size())); s += v; return *this; }
    Bytes& field(int type, int id) { return u8(type).i16(id); }
    Bytes& stop() { return u8(0); }
    Bytes& list(int elemType, int64_t count) { return u8(elemType).i32(count); }
    Bytes& map(int keyType, int valueType, int64_t count) { return u8(keyType).u8(valueType).i32(count); }
    Bytes& raw(const std::string& v) { s += v; return *this; }

    operator std::string() const { return s; }
    std::string s;
};

enum Code { T_BOOL = 2, T_DOUBLE = 4, T_I16 = 6, T_I32 = 8, T_I64 = 10, T_STRING = 11, T_STRUCT = 12, T_MAP = 13, T_SET = 14, T_LIST = 15 };

inline QByteArray hex(const std::string& bytes)
{
    return QByteArray(bytes.data(), int(bytes.size())).toHex(' ');
}

} // namespace jandrove::juma::juma_test
