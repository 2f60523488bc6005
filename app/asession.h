#pragma once

#include <QObject>
#include <QString>

// What the program knows about this run that is no setting. Never
// instantiated: the class is the translation context of the shared prompts.
class ASession : public QObject
{
    Q_OBJECT
public:
    static bool isLaunchedByApp();
    static void setLaunchedByApp();           // only ever sets it
    static char richMode();
    static void setRichMode(char mode);
    static int uid();
    static void setUid(int uid);
    static bool startHidden();
    static void setStartHidden();             // only ever sets it
    static QString fileToOpen();
    static void setFileToOpen(const QString &path);
    static QString jdAppFolder();
    static void setJdAppFolder(const QString &folder);
    static QString jdAppExe();
    static void setJdAppExe(const QString &exe);
    static QString lastJdexPath();
    static void setLastJdexPath(const QString &path);

    // The last save back to the desktop note application's file wrote
    // nothing: the program then ends with exit status 1, so that the
    // application knows its file was left as it was.
    static bool fileLeftUnsaved();
    static void setFileLeftUnsaved(bool left);
    static int exitStatus(int loopResult);

    static bool isJdAppInstalled();

    // Message box result codes: 0 accept, 1 reject, 0x400000 cancel/closed.
    // These are defined beside the message box (chrome/vmessagebox.cpp),
    // so code that only needs the flags links without any widgets.
    static int askDiscardChanges();
    static int askDownloadJdApp();
    static void showSharingFailed();

    // Back to the state of a fresh process (tests).
    static void resetForTesting();

private:
    ASession() = delete;
};
