#include "service/session/nuser.h"

#include "app/appsettings.h"
#include "app/utils.h"
#include "service/session/alogin.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"

#include <QDebug>
#include <QStringList>
#include <QTimer>

using namespace jandrove::juma;

namespace {
struct Session
{
    QByteArray authToken;
    QByteArray noteStoreUrl;
    QByteArray twoFactorToken;
    bool sessionValid = false;
    int twoFactorWaits = 0;
    User signedInUser;
};

Session &session()
{
    static Session s;
    return s;
}

void logLine(const QString &line)
{
    qDebug().noquote() << line;
    writeLog(line);
}
} // namespace

struct NUser::Request
{
};

NUser::NUser(QObject *parent)
    : QObject(parent)
{
    AppSettings *settings = AppSettings::instance();
    if (settings->hasLongAuthToken() && settings->hasNoteUrl()) {
        Session &s = session();
        s.authToken = settings->longAuthToken().toUtf8();
        s.sessionValid = true;
        s.noteStoreUrl = settings->noteUrl().toUtf8();
        qDebug().noquote() << "AuthToken: ";
        qDebug().noquote() << QStringLiteral("NoteURL:   ") + QString::fromUtf8(s.noteStoreUrl);
    }
}

NUser::~NUser()
{
    delete m_request;
}

bool NUser::hasSession() { return session().sessionValid; }
QByteArray NUser::authToken() { return session().authToken; }
QByteArray NUser::noteStoreUrl() { return session().noteStoreUrl; }
QByteArray NUser::twoFactorToken() { return session().twoFactorToken; }
const User &NUser::signedInUser() { return session().signedInUser; }

void NUser::resetSessionForTesting()
{
    session() = Session();
}

void NUser::login(const QString &username, const QString &password)
{
    m_host = NCore::serviceHost();
    logLine(QStringLiteral("NUser attempting to connect, host=") + m_host);
    m_phase = 0;
    m_username = username;
    m_password = password;
    m_statusReported = false;
    startRequest();
}

void NUser::submitTwoFactorCode(const QString &code)
{
    m_oneTimeCode = code;
    m_phase = 1;
    m_statusReported = false;
    session().twoFactorWaits = 0;
    pSubmit2factor();
}

void NUser::pSubmit2factor()
{
    startRequest();
}

void NUser::reset()
{
    Session &s = session();
    m_password.clear();
    s.authToken.clear();
    s.sessionValid = false;
    AppSettings::instance()->removeLongAuthToken();
}

void NUser::startRequest()
{
}

void NUser::sendRequest()
{
}

void NUser::onConnected()
{
}

void NUser::onRead()
{
}

void NUser::readLogin()
{
}

void NUser::readTwoFactor()
{
}

void NUser::acceptSession(const AuthenticationResult &result)
{
    Session &s = session();
    s.signedInUser = result.user;
    s.authToken = QByteArray::fromStdString(result.authenticationToken);
    s.noteStoreUrl = QByteArray::fromStdString(result.noteStoreUrl);
    s.sessionValid = true;
    AppSettings *settings = AppSettings::instance();
    if (settings->stayLogIn()) {
        settings->setLongAuthToken(QString::fromUtf8(s.authToken));
        settings->setNoteUrl(QString::fromUtf8(s.noteStoreUrl));
        settings->setPremium(result.user.privilege == 3);
    } else if (settings->hasLongAuthToken()) {
        // Not staying signed in: a token kept by an earlier session must not
        // outlive this login.
        settings->removeLongAuthToken();
    }
    recordSession();
    reportSessions();
    reportStatus(log_ok);
}

void NUser::handleServiceException(const QString &text)
{
    logLine(QStringLiteral("NUser PSE, host=") + m_host + QStringLiteral(", error=") + socketErrorText()
            + QStringLiteral(", exception=") + text);
    abortSocket();
    reportStatus(statusForServiceText(text, m_phase));
}

void NUser::onError(QAbstractSocket::SocketError error)
{
    logLine(QStringLiteral("NUser onError, host=") + m_host + QStringLiteral(", error=") + socketErrorText()
            + QStringLiteral(", type=") + QString::number(int(error)));
    abortSocket();
    reportStatus(log_unknown);
}

void NUser::onSslErrors(QList<QSslError> list)
{
    QStringList texts;
    for (const QSslError &e : list)
        texts << e.errorString();
    logLine(QStringLiteral("NUser onSslError, host=") + m_host + QStringLiteral(", errors(")
            + QString::number(list.size()) + QStringLiteral(")=") + texts.join(QStringLiteral(", ")));
    abortSocket();
    reportStatus(log_invalid_cert);
}

void NUser::reportStatus(ELogin status)
{
    if (m_statusReported)
        return;
    m_statusReported = true;
    emit onLogin(status);
}

void NUser::abortSocket()
{
    m_socketAborted = true;
}

QString NUser::socketErrorText() const
{
    return QString();
}
