#pragma once

// The service's three exceptions. Each is a record and a TException at once;
// nothing sets the TException message, so what() gives the library's
// "Default TException." and callers read the fields.

#include <cstdint>

#include "service/api/record.h"

namespace jandrove::juma {

// The service's error codes travel as numbers; any number is kept. Only the
// codes the session layer tells apart have names here.
struct JUMAErrorCode {
    enum type : int32_t {
        PERMISSION_DENIED = 3,
        DATA_REQUIRED = 5,
        INVALID_AUTH = 8,
        AUTH_EXPIRED = 9,
    };
};

#define JUMA_FIELDS_JUMAUserException(F) \
    F(1, errorCode, wire::Enum<JUMAErrorCode::type>, required) \
    F(2, parameter, wire::String, optional)

#define JUMA_FIELDS_JUMASystemException(F) \
    F(1, errorCode, wire::Enum<JUMAErrorCode::type>, required) \
    F(2, message, wire::String, optional)

#define JUMA_FIELDS_JUMANotFoundException(F) \
    F(1, identifier, wire::String, optional) \
    F(2, key, wire::String, optional)

#define JUMA_EXCEPTION_RECORDS(X) \
    X(JUMAUserException, JUMA_FIELDS_JUMAUserException) \
    X(JUMASystemException, JUMA_FIELDS_JUMASystemException) \
    X(JUMANotFoundException, JUMA_FIELDS_JUMANotFoundException)

JUMA_EXCEPTION_RECORDS(JUMA_DECLARE_EXCEPTION)

} // namespace jandrove::juma
