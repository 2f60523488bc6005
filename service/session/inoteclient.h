#pragma once

#include <QObject>

#include "service/session/serviceenums.h"

// What the session coordinator and the usage report need of the note
// client: the sync call that carries the usage sessions while a user is
// logged in, and the two outcomes the coordinator follows.
//
// syncWithMetrics(n) sends n as the sessions figure of the note store's
// getSyncStateWithMetrics with the session's token (NUser::authToken) to the
// session's note store (NUser::noteStoreUrl). When that sync ends, however
// it ends, the client calls endSessionReport(n, delivered) (metrics.h) once:
// delivered is true when the reply was read, false on any failure.
class INoteClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void syncWithMetrics(int sessions) = 0;

signals:
    // A call failed with this status (the coordinator passes it on).
    void netFailure(ELogin status);
    // A sync's reply was read: the account's update count.
    void onSyncState(int updateCount);
};
