#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>

#include "service/api/exceptions.h"
#include "service/api/user_types.h"
#include "service/session/serviceenums.h"

// The login client: signs the user in at the user store, completes a second
// factor, and keeps the session (token, note store address, user record)
// once per process. Every request ends in exactly one onLogin status.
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

    // Forgets the process-wide session without touching the settings (tests).
    static void resetSessionForTesting();

signals:
    void onLogin(ELogin status);

private slots:
    void pSubmit2factor();
    void onConnected();
    void onRead();
    void onError(QAbstractSocket::SocketError error);
    void onSslErrors(QList<QSslError> list);

private:
    struct Request;
    void startRequest();
    void sendRequest();
    void readLogin();
    void readTwoFactor();
    void acceptSession(const jandrove::juma::AuthenticationResult &result);
    void handleServiceException(const QString &text);
    void reportStatus(ELogin status);
    void abortSocket();
    QString socketErrorText() const;

    Request *m_request = nullptr;
    QString m_username;
    QString m_password;
    QString m_oneTimeCode;
    QString m_host;
    bool m_statusReported = false;
    int m_phase = -1;
    bool m_socketAborted = false;
};

// The text of a service user exception: the name of its code (or
// "Error code #" and the number), then ", parameter: " and the parameter.
QString describeUserException(const jandrove::juma::JUMAUserException &e);
