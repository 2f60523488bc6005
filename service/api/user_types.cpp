#include "service/api/user_types.h"

namespace jandrove::juma {

JUMA_USER_RECORDS(JUMA_DEFINE_RECORD)

const UserStoreConstants g_UserStore_constants;

} // namespace jandrove::juma
