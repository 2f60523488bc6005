#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

// Usage sessions: counted on the user's activity, at most one per quarter of
// an hour, and reported to the service. A report carries the sessions that
// no earlier report still in flight carries; its answer subtracts exactly
// what it carried, so nothing is lost or counted twice.

// The stored time of the last counted session, read once at start.
void loadLastSessionTime();
// Counts a session when one has begun since the last one.
void recordSession();
// The same rule at a given local time; true when a session was counted.
bool recordSessionAt(const QDateTime &now);
// Reports the sessions not yet carried by a report.
void reportSessions();
// The answer of a report that carried `carried` sessions: delivered ones
// leave the count, undelivered ones wait for the next report.
void endSessionReport(int carried, bool delivered);

// Sessions counted and not yet confirmed by the service.
int sessionCount();
// Of those, the sessions that reports still in flight carry.
int sessionsInFlight();
QDateTime lastSessionTime();

// The signed query "t=...&a=...&d=...&c=...&w=...&g=..." of a report.
QString metricsQuery(int count, const QString &deviceId, qint64 secsSinceEpoch);
// The endpoint by the kind of service host (production or staging).
QUrl metricsEndpoint();

// Back to the state of a fresh process (tests).
void resetMetricsForTesting();
