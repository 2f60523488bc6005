#include "service/api/exceptions.h"

namespace jandrove::juma {

JUMA_EXCEPTION_RECORDS(JUMA_DEFINE_RECORD)

} // namespace jandrove::juma
