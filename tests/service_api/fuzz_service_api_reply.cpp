// Arbitrary peer bytes read as any record or as the replies the program
// reads: nothing but Thrift's own exceptions may come out.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <thrift/TApplicationException.h>
#include <thrift/transport/TBufferTransports.h>

#include "service/api/notestore_calls.h"
#include "service/api/protocol.h"
#include "service/api/types.h"
#include "service/api/userstore_calls.h"

namespace {

using namespace jandrove::juma;

// R is read from its default state, as a fresh receiver would hold it; what was read is dropped,
// since only the exceptions matter.
template <class R>
void readRecord(apache::thrift::protocol::TProtocol* p)
{
    R r;
    r.read(p);
}

template <class P, class V>
void readReply(apache::thrift::protocol::TProtocol* p)
{
    // The reply record stores its return value through success, so the target is declared first
    // and outlives the record.
    V value;
    P r;
    r.success = &value;
    r.read(p);
}

using Reader = void (*)(apache::thrift::protocol::TProtocol*);

#define FUZZ_RECORD_READER(Name, FIELDS) &readRecord<Name>,
// The first input byte selects by position, so inserting or reordering entries changes which
// reader a stored input reaches.
const Reader kReaders[] = {
    JUMA_ALL_RECORDS(FUZZ_RECORD_READER)
    JUMA_EXCEPTION_RECORDS(FUZZ_RECORD_READER)
    &readReply<UserStore_checkVersion_presult, bool>,
    &readReply<UserStore_authenticateLongSession_presult, AuthenticationResult>,
    &readReply<UserStore_completeTwoFactorAuthentication_presult, AuthenticationResult>,
    &readReply<NoteStore_getSyncStateWithMetrics_presult, SyncState>,
    &readReply<NoteStore_createNote_presult, Note>,
    &readReply<NoteStore_updateNote_presult, Note>,
    &readReply<NoteStore_shareNote_presult, std::string>,
    &readReply<NoteStore_getSyncChunk_presult, SyncChunk>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector byte must exist: data[0] is read below, and size - 1 would wrap round for an
    // empty input.
    if (size < 1)
        return 0;
    // One byte can select at most 256 entries.
    const Reader read = kReaders[data[0] % (sizeof kReaders / sizeof kReaders[0])];
    // This TMemoryBuffer constructor observes the bytes without copying them; the cast only fits
    // its non-const parameter.
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
        const_cast<uint8_t*>(data + 1), static_cast<uint32_t>(size - 1));
    auto protocol = makeBinaryProtocol(buffer);
    // As the request runner does: memory in proportion to the bytes received.
    protocol->setReadBudget(readBudgetFor(size));
    try {
        read(protocol.get());
    } catch (const apache::thrift::TException&) {
    }
    return 0;
}
