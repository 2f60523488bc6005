#include "service/api/sync_types.h"

namespace jandrove::juma {

JUMA_SYNC_RECORDS(JUMA_DEFINE_RECORD)

} // namespace jandrove::juma
