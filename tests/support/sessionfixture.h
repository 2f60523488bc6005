#pragma once

#include <QString>

#include "service/session/alogin.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"
#include "service/session/nuser.h"

// A fresh service session for tests of the window and its bars. The
// service host is a loopback address, so the start-up check that the
// coordinator runs never leaves the machine.
inline void freshSession()
{
    ALogin::resetForTesting();
    NUser::resetSessionForTesting();
    resetMetricsForTesting();
    NCore::resetForTesting();
    NCore::setServerOverride(QStringLiteral("127.0.0.1"));
}

// Logged in as a login client's successful answer makes it, or logged out
// as the title bar's "Logout" does.
inline void setLoggedIn(bool on, const QString &user = QStringLiteral("ann"))
{
    ALogin *login = ALogin::instance();
    if (on) {
        ALogin::setCredentials(user, QStringLiteral("not-a-real-password"));
        emit login->user()->onLogin(log_ok);
    } else {
        ALogin::logout();
    }
}
