#pragma once

#include <QMetaType>

// Status of every service operation; 0 is the only success.
enum ELogin {
    log_ok = 0,
    log_connectionFailure = 1,
    log_data_required = 2,
    log_2factor_required = 3,
    log_invalid_auth = 4,
    log_2factor_invalid_code = 6,
    log_invalid_cert = 7,
    log_auth_expired = 8,
    log_2factor_expired = 9,
    log_permission_denied = 10,
    log_quota_reached = 11,   // the account's upload allowance is used up
    log_rate_limited = 12,
    log_unknown = 13,
    log_not_found = 14        // the service holds no such note (any more)
};

// What asked for the login dialog.
enum ETask {
    taskLogIn = 0,
    taskSave = 1,
    taskShare = 2
};

// Where a stored note is shared; shareNone is a plain save.
enum EShareMethod {
    shareNone = -1,
    shareCopyUrl = 0,
    shareFacebook = 1,
    shareTwitter = 2,
    shareLinkedIn = 3
};

Q_DECLARE_METATYPE(ELogin)
Q_DECLARE_METATYPE(ETask)
Q_DECLARE_METATYPE(EShareMethod)
