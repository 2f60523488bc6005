#include "service/api/notestore_client.h"

namespace jandrove::juma {

JUMA_DEFINE_CLIENT(NoteStore, JUMA_NOTESTORE_CALLS)

} // namespace jandrove::juma
