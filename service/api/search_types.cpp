#include "service/api/search_types.h"

namespace jandrove::juma {

JUMA_SEARCH_RECORDS(JUMA_DEFINE_RECORD)

} // namespace jandrove::juma
