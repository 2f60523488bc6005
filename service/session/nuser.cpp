#include "service/session/nuser.h"

#include "app/appsettings.h"
#include "app/sysidentity.h"
#include "app/utils.h"
#include "service/session/alogin.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"
#include "service/session/nrequest.h"

#include <QDebug>
#include <QHostInfo>
#include <QStringList>
#include <QTimer>
#include <QUrl>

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

NUser::NUser(QObject *parent)
    : QObject(parent)
{
    m_request = new NRequest(this);
    m_request->setUserAgent(NCore::userAgentString());
    connect(m_request, &NRequest::socketCreated, this,
            [this](QAbstractSocket *socket) { NCore::setSslProxyFor(socket, m_host); });
    connect(m_request, &NRequest::finished, this, &NUser::onFinished);
    // The kept session comes back once the keyring has answered; start-up
    // and a login of the user's own go on meanwhile.
    AppSettings::instance()->whenLongAuthTokenKnown(this, [] {
        AppSettings *settings = AppSettings::instance();
        Session &s = session();
        if (s.sessionValid || !settings->hasLongAuthToken() || !settings->hasNoteUrl())
            return;
        s.authToken = settings->longAuthToken().toUtf8();
        s.sessionValid = true;
        s.noteStoreUrl = settings->noteUrl().toUtf8();
        qDebug().noquote() << "AuthToken: ";
        qDebug().noquote() << QStringLiteral("NoteURL:   ") + QString::fromUtf8(s.noteStoreUrl);
    });
}

NUser::~NUser()
{
    delete m_request;
    m_request = nullptr;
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

void NUser::reset()
{
    Session &s = session();
    m_password.clear();
    s.authToken.clear();
    s.sessionValid = false;
    AppSettings::instance()->removeLongAuthToken();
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
    m_forcedClose = false;
    pSubmit2factor();
}

void NUser::pSubmit2factor()
{
    Session &s = session();
    const int n = s.twoFactorWaits++;
    if (n == 5) {
        if (m_forcedClose) {
            reportStatus(log_unknown);
            return;
        }
        m_request->abort();
        m_forcedClose = true;
        s.twoFactorWaits = 0;
        QTimer::singleShot(1000, this, &NUser::pSubmit2factor);
        return;
    }
    if (m_request->isBusy()) {
        logLine(QStringLiteral("JUMA: WARNING awaiting socket close, submit2factor"));
        QTimer::singleShot(1000, this, &NUser::pSubmit2factor);
        return;
    }
    if (m_host.isEmpty())
        m_host = NCore::serviceHost();
    qDebug().noquote() << QStringLiteral("JUMA: 2factor attempting connection to host :") + m_host;
    startRequest();
}

void NUser::startRequest()
{
    const NRequest::Target target{NRequest::Tls, m_host, 443, QStringLiteral("/juma/user")};
    m_result = AuthenticationResult();
    m_request->call<UserStoreClient>(
        target, [this](UserStoreClient &client) { sendRequest(client); },
        [this](UserStoreClient &client) {
            if (m_phase == 0) {
                logLine(QStringLiteral("JUMA: NUser attempting to read auth result"));
                client.recv_authenticateLongSession(m_result);
            } else {
                logLine(QStringLiteral("JUMA: NUser attempting to read 2-factor result"));
                client.recv_completeTwoFactorAuthentication(m_result);
            }
        });
}

void NUser::sendRequest(UserStoreClient &client)
{
    const QByteArray hostName = QHostInfo::localHostName().toLatin1();
    const QByteArray device = deviceIdentifier().toUtf8();
    if (m_phase == 0) {
        logLine(QStringLiteral("JUMA: NUser connected, sending auth request"));
        qDebug().noquote() << QStringLiteral("Local host name: ") + QString::fromLatin1(hostName);
        qDebug().noquote() << QStringLiteral("Device ID: ") + QString::fromUtf8(device);
        qDebug().noquote() << QStringLiteral("User-Agent string: ") + NCore::userAgentString();
        client.send_authenticateLongSession(m_username.toStdString(), m_password.toStdString(),
                                            NCore::consumerKey().toStdString(),
                                            NCore::consumerSecret().toStdString(), device.toStdString(),
                                            hostName.toStdString(), true);
    } else {
        logLine(QStringLiteral("JUMA: NUser connected, sending 2factor code"));
        qDebug().noquote() << QStringLiteral("Local host name: ") + QString::fromLatin1(hostName);
        client.send_completeTwoFactorAuthentication(session().twoFactorToken.toStdString(),
                                                    m_oneTimeCode.toStdString(), device.toStdString(),
                                                    hostName.toStdString());
    }
}

void NUser::onFinished(ELogin status)
{
    switch (m_request->failure()) {
    case NRequest::NoFailure:
        if (m_phase == 0)
            readLogin();
        else
            readTwoFactor();
        return;
    case NRequest::CallFailed:
        handleServiceException(callFailureText(*m_request));
        return;
    case NRequest::CertificateRefused:
        onSslErrors(m_request->sslErrors());
        return;
    case NRequest::TimedOut:
        // No outcome in time: the service could not be reached.
        logLine(QStringLiteral("NUser onError, host=") + m_host + QStringLiteral(", error=no answer in time, type=")
                + QString::number(int(QAbstractSocket::SocketTimeoutError)));
        reportStatus(log_connectionFailure);
        return;
    case NRequest::SocketFailed:
        onError();
        return;
    }
    Q_UNUSED(status);
}

void NUser::readLogin()
{
    if (m_result.user.id == 0) {
        logLine(QStringLiteral("JUMA: authenticate failed, result.user.id == 0"));
        reportStatus(log_invalid_auth);
        return;
    }
    if (!m_result.__isset.secondFactorRequired || !m_result.secondFactorRequired) {
        logLine(QStringLiteral("JUMA: authenticate succeeded (no 2-factor), user is now logged in"));
        acceptSession();
        return;
    }
    logLine(QStringLiteral("JUMA: authenticate succeeded, 2-factor required"));
    ALogin::setSecondFactorHint(QString::fromLatin1(m_result.secondFactorDeliveryHint.c_str()));
    session().twoFactorToken = QByteArray::fromStdString(m_result.authenticationToken);
    reportStatus(log_2factor_required);
}

void NUser::readTwoFactor()
{
    if (m_result.user.id == 0) {
        logLine(QStringLiteral("JUMA: 2-factor failed, result.user.id == 0"));
        reportStatus(log_invalid_auth);
        return;
    }
    logLine(QStringLiteral("JUMA: 2-factor succeeded, user is now logged in"));
    acceptSession();
}

bool NUser::isNoteStoreOf(const QString &url, const QString &host)
{
    for (const QChar c : url)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    const QUrl address(url, QUrl::StrictMode);
    return address.isValid() && address.scheme() == QLatin1String("https")
           && address.host().compare(host, Qt::CaseInsensitive) == 0 && address.path().startsWith(QLatin1Char('/'))
           && address.userInfo().isEmpty();
}

bool NUser::sessionIsFor(const QString &host)
{
    const QUrl address(QString::fromUtf8(session().noteStoreUrl), QUrl::StrictMode);
    return address.isValid() && address.host().compare(host, Qt::CaseInsensitive) == 0;
}

void NUser::setAsideSession()
{
    Session &s = session();
    s.authToken.clear();
    s.sessionValid = false;
}

void NUser::acceptSession()
{
    const AuthenticationResult &result = m_result;
    Session &s = session();
    // Every note call goes to that address: one that is not the service's
    // own would carry the session's token elsewhere or break the request.
    if (!isNoteStoreOf(QString::fromStdString(result.noteStoreUrl), m_host)) {
        logLine(QStringLiteral("JUMA: login refused, the note store address is not one of ") + m_host);
        reportStatus(log_unknown);
        return;
    }
    s.signedInUser = result.user;
    s.authToken = QByteArray::fromStdString(result.authenticationToken);
    s.noteStoreUrl = QByteArray::fromStdString(result.noteStoreUrl);
    s.sessionValid = true;
    AppSettings *settings = AppSettings::instance();
    if (settings->stayLogIn()) {
        settings->setLongAuthToken(QString::fromUtf8(s.authToken));
        settings->setNoteUrl(QString::fromUtf8(s.noteStoreUrl));
        settings->setPremium(result.user.privilege == 3);
    } else {
        // Not staying signed in: a token kept by an earlier session must not
        // outlive this login, also one the keyring has not handed back yet.
        settings->removeLongAuthToken();
    }
    recordSession();
    reportSessions();
    reportStatus(log_ok);
}

void NUser::handleServiceException(const QString &text)
{
    logLine(QStringLiteral("NUser PSE, host=") + m_host + QStringLiteral(", error=")
            + m_request->socketErrorString() + QStringLiteral(", exception=") + text);
    reportStatus(statusForServiceText(text, m_phase));
}

void NUser::onError()
{
    logLine(QStringLiteral("NUser onError, host=") + m_host + QStringLiteral(", error=")
            + m_request->socketErrorString() + QStringLiteral(", type=")
            + QString::number(int(m_request->socketError())));
    reportStatus(log_unknown);
}

void NUser::onSslErrors(const QList<QSslError> &list)
{
    QStringList texts;
    for (const QSslError &e : list)
        texts << e.errorString();
    logLine(QStringLiteral("NUser onSslError, host=") + m_host + QStringLiteral(", errors(")
            + QString::number(list.size()) + QStringLiteral(")=") + texts.join(QStringLiteral(", ")));
    reportStatus(log_invalid_cert);
}

void NUser::reportStatus(ELogin status)
{
    if (m_statusReported)
        return;
    m_statusReported = true;
    emit onLogin(status);
}
