#include "service/api/userstore_client.h"

namespace jandrove::juma {

JUMA_DEFINE_CLIENT(UserStore, JUMA_USERSTORE_CALLS)

} // namespace jandrove::juma
