#include "service/api/notestore_calls.h"

namespace jandrove::juma {

JUMA_NOTESTORE_CALLS(JUMA_DEFINE_CALL, JUMA_DEFINE_CALL, JUMA_DEFINE_VOID_CALL)

} // namespace jandrove::juma
