#pragma once

#include <QObject>
#include <QString>

#include "app/qcallback.h"
#include "service/session/serviceenums.h"

class INoteClient;
class NCheck;
class NUser;
class QTimer;

// The one session coordinator: finds a reachable edition of the service,
// has its protocol version checked, keeps the logged-in state, the user
// name and the secret, runs login attempts and tells the user interface
// what happened. Created on first use and alive until exit.
class ALogin : public QObject
{
    Q_OBJECT
public:
    static ALogin *instance();
    // The instance for connecting to its signals; null before instance().
    static QObject *get();

    static bool isLoggedIn();
    static bool isBootstrapOk();
    static bool hasCredentials();
    static QString username();
    static QString secret();
    static QString secondFactorHint();
    static void setSecondFactorHint(const QString &hint);
    static bool preferKovastin();
    static void setPreferKovastin(bool kovastin);
    static bool kovastinAtVersionCheck();
    static int serviceChoice();
    static bool isProductionBuild() { return true; }

    static void setCredentials(const QString &username, const QString &secret);
    static void tryLogin(const QCallback &callback);
    static void submitTwoFactorCode(const QString &code);
    static void logout();
    static void startBootstrap();
    // Whether a coordinator starts its service check as it is made (the
    // default) or waits for startBootstrap(): a window holds the check
    // until it has painted.
    static void setCheckWhenMade(bool check);
    static QString twoStepHelpUrl();

    // The note client, which the coordinator owns from here on; it carries
    // the usage sessions while a user is logged in.
    static void setNoteClient(INoteClient *note);
    static INoteClient *noteClient();

    // -1 new, 0 starting, 1 testing the preferred edition, 2 the other,
    // 3 connected, 4 failed.
    static int bootstrapState();
    static bool versionChecked();
    NCheck *check() const { return m_check; }
    NUser *user() const { return m_user; }

    // Deletes the coordinator and its clients and forgets every value
    // (tests; the program keeps one until exit).
    static void resetForTesting();

signals:
    void bootstrapCompleted();
    // The service could not be reached or needs a newer program; the window
    // shows the text.
    void serviceUnreachable(const QString &message);
    // A bootstrap came to its end: an edition was reached, or none was.
    void bootstrapSettled(bool reached);
    void didLogin(ELogin status);
    void userIsLoggedIn();
    void userIsLoggedOut();

private slots:
    void loginCallback(ELogin status);
    void versionCheck(bool isOk);
    void pTryLogin(QCallback callback);
    void pTryLogin2();
    void pSubmit2Factor(QString twoFactorCode);
    void connected(ELogin status);
    void syncCallback(int updateCount);
    void pInvalidAuth(ELogin status);

private:
    ALogin();
    ~ALogin() override;

    NCheck *m_check = nullptr;
    NUser *m_user = nullptr;
    INoteClient *m_note = nullptr;
    int m_bootstrapState = -1;
    QCallback m_pendingCallback;
    // One waiting chain of login attempts, however often a login is asked for.
    QTimer *m_retryTimer = nullptr;
};
