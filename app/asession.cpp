/*
 * Holds the facts of the current run in one process-wide struct and gives them out through static
 * accessors. Nothing here is written to disk, so each start begins with the defaults below. Two
 * answers are derived instead of stored: the exit status and whether the desktop application is
 * installed.
 */
#include "app/asession.h"

namespace {
struct SessionFlags
{
    bool launchedByApp = false;
    char richMode = 0;
    int uid = 0;
    bool startHidden = false;
    QString fileToOpen;
    QString jdAppFolder;
    QString jdAppExe;
    QString lastJdexPath;
    bool fileLeftUnsaved = false;
};

SessionFlags &flags()
{
    // Built on the first call, so the QString members are ready whichever accessor runs first.
    static SessionFlags f;
    return f;
}
} // namespace

bool ASession::isLaunchedByApp() { return flags().launchedByApp; }
void ASession::setLaunchedByApp() { flags().launchedByApp = true; }
char ASession::richMode() { return flags().richMode; }
void ASession::setRichMode(char mode) { flags().richMode = mode; }
int ASession::uid() { return flags().uid; }
void ASession::setUid(int uid) { flags().uid = uid; }
bool ASession::startHidden() { return flags().startHidden; }
void ASession::setStartHidden() { flags().startHidden = true; }
QString ASession::fileToOpen() { return flags().fileToOpen; }
void ASession::setFileToOpen(const QString &path) { flags().fileToOpen = path; }
QString ASession::jdAppFolder() { return flags().jdAppFolder; }
void ASession::setJdAppFolder(const QString &folder) { flags().jdAppFolder = folder; }
QString ASession::jdAppExe() { return flags().jdAppExe; }
void ASession::setJdAppExe(const QString &exe) { flags().jdAppExe = exe; }
QString ASession::lastJdexPath() { return flags().lastJdexPath; }
void ASession::setLastJdexPath(const QString &path) { flags().lastJdexPath = path; }

bool ASession::fileLeftUnsaved() { return flags().fileLeftUnsaved; }
void ASession::setFileLeftUnsaved(bool left) { flags().fileLeftUnsaved = left; }
// A failing loop result goes through unchanged; only a 0 turns into 1 when the file was left
// unsaved. So 0 gives 1, while 3 stays 3.
int ASession::exitStatus(int loopResult) { return loopResult == 0 && flags().fileLeftUnsaved ? 1 : loopResult; }

// Judged by the folder alone; jdAppExe has no say.
bool ASession::isJdAppInstalled() { return !flags().jdAppFolder.isEmpty(); }

void ASession::resetForTesting() { flags() = SessionFlags(); }
