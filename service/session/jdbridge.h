#pragma once

#include <QString>
#include <QStringList>

// The bridge to the service's desktop note application: found through its
// App Paths entry, started detached, and reached through its listener
// window (platform/windowmessages.h). Every function blocks the caller
// while it waits, as the listener's answers are awaited synchronously.

// Why the last listener search failed: 1 not installed, 2 failed to start,
// 3 the listener did not answer (or did not appear after a start); -1 before
// any failure.
int desktopBridgeStatus();
// The share method that shareThroughJdApp passes on (-1 until chosen).
int jdShareMethod();
void setJdShareMethod(int method);

// Fills ASession::jdAppFolder and ASession::jdAppExe from the App Paths
// entry of the desktop application (user first, then machine).
void findDesktopClientPath();
// The application's executable when an entry names an existing file, else a
// null text.
QString appPathsLookup();
// True when the listener answered the check with a nonzero value.
bool checkDesktopListener(const QString &window);
// The listener window, starting the application when needed; empty when
// there is none (desktopBridgeStatus says why).
QString findDesktopListener();
// Asks the listener to share the note with that identifier; true when the
// message was delivered.
bool sendShareNoteMessage(int method, int noteId);
// Hands an export file to the listener: 0 delivered, 4 share method outside
// 0 to 3, 5 not delivered (or no export file to read), else the search's
// desktopBridgeStatus.
int sendJdexToDesktopClient(const QString &path, int method);
// Shares through the application: 0, -1 (no export file known), 4 or 5
// (launched by the application: the share message was not delivered), or the
// result of sendJdexToDesktopClient.
int shareThroughJdApp();
// Starts the application with those arguments: above 32 when started, 0 when
// its install folder was never looked up, 2 when it could not be started.
int launchDesktopClient(const QStringList &arguments);
int openJdexInDesktopClient(const QString &path);

// The first 15 bytes of a hand-off, before the export file.
QByteArray jdexPayloadHeader();

// Back to the state of a fresh process (tests).
void resetDesktopBridgeForTesting();
