#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>

#include "service/api/exceptions.h"
#include "service/api/user_types.h"
#include "service/api/userstore_client.h"
#include "service/session/serviceenums.h"

// The login client: signs the user in at the user store, completes a second
// factor, and keeps the session (token, note store address, user record)
// once per process. Every request ends in exactly one onLogin status.
class NRequest;

class NUser : public QObject
{
    Q_OBJECT
public:
    explicit NUser(QObject *parent = nullptr);
    ~NUser() override;

    void login(const QString &username, const QString &password);
    void submitTwoFactorCode(const QString &code);
    void reset();

    static bool hasSession();
    static QByteArray authToken();
    static QByteArray noteStoreUrl();
    static QByteArray twoFactorToken();
    static QString shardId();
    static bool isPremium();
    static int uploadLimitMB();
    static int uploadLimitNextMonthMB();
    static int daysLeftInCycle();
    static QString displayName();
    static const jandrove::juma::User &signedInUser();

    // The status of a failed request by the text of its exception, in the
    // login (phase 0) or the second-factor round (phase 1).
    static ELogin statusForServiceText(const QString &text, int phase);

    // Whether a login reply's note store address is an https address on the
    // service host that gave it.
    static bool isNoteStoreOf(const QString &url, const QString &host);
    // Whether the session was issued by the edition at `host` (the host of
    // its note store address).
    static bool sessionIsFor(const QString &host);
    // This run leaves the session alone; the kept one stays for its edition.
    void setAsideSession();

    // Forgets the process-wide session without touching the settings (tests).
    static void resetSessionForTesting();

signals:
    void onLogin(ELogin status);

private slots:
    void pSubmit2factor();
    void onFinished(ELogin status);

private:
    void startRequest();
    void sendRequest(jandrove::juma::UserStoreClient &client);
    void readLogin();
    void readTwoFactor();
    void acceptSession();
    void handleServiceException(const QString &text);
    void onError();
    void onSslErrors(const QList<QSslError> &list);
    void reportStatus(ELogin status);

    // The connection of the current request; a new one for every request.
    NRequest *m_request = nullptr;
    jandrove::juma::AuthenticationResult m_result;
    QString m_username;
    QString m_password;
    QString m_oneTimeCode;
    QString m_host;
    bool m_statusReported = false;
    int m_phase = -1;
    // The second-factor round has closed a lingering connection once.
    bool m_forcedClose = false;
};

// The text of a service user exception: the name of its code (or
// "Error code #" and the number), then ", parameter: " and the parameter.
QString describeUserException(const jandrove::juma::JUMAUserException &e);
// What a call that failed with an exception says: a user exception
// described as above, else the exception's own text, else "Default TException.".
class NRequest;
QString callFailureText(const NRequest &request);
