#include "service/api/codec.h"

#include <algorithm>
#include <bitset>
#include <stdexcept>
#include <string>

#include <thrift/protocol/TProtocolException.h>

namespace jandrove::juma::codec {

namespace {
constexpr std::size_t kMaxFields = 64;
}

RecordTable::RecordTable(const char* recordName, std::initializer_list<FieldEntry> list)
    : name(recordName), fields(list)
{
    std::stable_sort(fields.begin(), fields.end(),
                     [](const FieldEntry& a, const FieldEntry& b) { return a.id < b.id; });
    if (fields.size() > kMaxFields)
        throw std::logic_error("record with too many fields");
}

const FieldEntry* RecordTable::find(int16_t id) const
{
    for (const FieldEntry& f : fields) {
        if (f.id == id)
            return &f;
    }
    return nullptr;
}

namespace {

uint32_t writeField(Protocol& p, const FieldEntry& f, const void* record)
{
    uint32_t n = p.writeFieldBegin(f.name, f.type, f.id);
    n += f.write(p, record);
    return n + p.writeFieldEnd();
}

bool present(const FieldEntry& f, const void* record)
{
    return f.isSet && f.isSet(record);
}

} // namespace

uint32_t writeRecord(Protocol& p, const RecordTable& table, const void* record)
{
    ::apache::thrift::protocol::TOutputRecursionTracker tracker(p);
    uint32_t n = p.writeStructBegin(table.name);
    for (const FieldEntry& f : table.fields) {
        if (f.req == Req::Optional && !present(f, record))
            continue;
        n += writeField(p, f, record);
    }
    n += p.writeFieldStop();
    return n + p.writeStructEnd();
}

uint32_t writeFirstSet(Protocol& p, const RecordTable& table, const void* record)
{
    ::apache::thrift::protocol::TOutputRecursionTracker tracker(p);
    uint32_t n = p.writeStructBegin(table.name);
    for (const FieldEntry& f : table.fields) {
        if (present(f, record)) {
            n += writeField(p, f, record);
            break;
        }
    }
    n += p.writeFieldStop();
    return n + p.writeStructEnd();
}

uint32_t readRecord(Protocol& p, const RecordTable& table, void* record)
{
    ::apache::thrift::protocol::TInputRecursionTracker tracker(p);
    std::bitset<kMaxFields> arrived;
    std::string name;
    wire::TType type;
    int16_t id = 0;

    uint32_t n = p.readStructBegin(name);
    for (;;) {
        n += p.readFieldBegin(name, type, id);
        if (type == ::apache::thrift::protocol::T_STOP)
            break;
        const FieldEntry* f = table.find(id);
        if (f && f->read && f->type == type) {
            n += f->read(p, record);
            if (f->mark)
                f->mark(record);
            arrived.set(static_cast<std::size_t>(f - table.fields.data()));
        } else {
            n += p.skip(type);
        }
        n += p.readFieldEnd();
    }
    n += p.readStructEnd();

    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (table.fields[i].req == Req::Required && !arrived.test(i))
            throw ::apache::thrift::protocol::TProtocolException(
                ::apache::thrift::protocol::TProtocolException::INVALID_DATA);
    }
    return n;
}

} // namespace jandrove::juma::codec
