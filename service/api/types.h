#pragma once

// Every record and exception of the service interface.

#include "service/api/exceptions.h"
#include "service/api/note_types.h"
#include "service/api/notebook_types.h"
#include "service/api/search_types.h"
#include "service/api/sync_types.h"
#include "service/api/user_types.h"

// Every record, for code that treats them all alike.
#define JUMA_ALL_RECORDS(X) \
    JUMA_NOTE_RECORDS(X)    \
    JUMA_USER_RECORDS(X)    \
    JUMA_NOTEBOOK_RECORDS(X) \
    JUMA_SYNC_RECORDS(X)    \
    JUMA_SEARCH_RECORDS(X)
