#pragma once

// The user store's interface and client (see client.h).

#include "service/api/client.h"
#include "service/api/userstore_calls.h"

namespace jandrove::juma {

JUMA_DECLARE_CLIENT(UserStore, JUMA_USERSTORE_CALLS)

} // namespace jandrove::juma
