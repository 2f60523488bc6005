#include "service/api/userstore_calls.h"

namespace jandrove::juma {

JUMA_USERSTORE_CALLS(JUMA_DEFINE_CALL, JUMA_DEFINE_CALL, JUMA_DEFINE_VOID_CALL)

} // namespace jandrove::juma
