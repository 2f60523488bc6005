// The single-instance channel reads whatever a local program sends.
#include "platform/singleinstance.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QString text;
    if (SingleInstance::decodeFrame(bytes, &text) == SingleInstance::Complete) {
        // A frame read whole is exactly what its text encodes to.
        if (SingleInstance::encodeFrame(text) != bytes)
            std::abort();
    }
    return 0;
}
