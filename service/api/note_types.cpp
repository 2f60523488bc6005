#include "service/api/note_types.h"

namespace jandrove::juma {

JUMA_NOTE_RECORDS(JUMA_DEFINE_RECORD)

} // namespace jandrove::juma
