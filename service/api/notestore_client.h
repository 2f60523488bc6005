#pragma once

// The note store's interface and client (see client.h).

#include "service/api/client.h"
#include "service/api/notestore_calls.h"

namespace jandrove::juma {

JUMA_DECLARE_CLIENT(NoteStore, JUMA_NOTESTORE_CALLS)

} // namespace jandrove::juma
