#include "service/api/notebook_types.h"

namespace jandrove::juma {

JUMA_NOTEBOOK_RECORDS(JUMA_DEFINE_RECORD)

} // namespace jandrove::juma
