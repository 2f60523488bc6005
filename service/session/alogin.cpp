#include "service/session/alogin.h"

#include "app/appsettings.h"
#include "app/utils.h"
#include "service/session/inoteclient.h"
#include "service/session/ncheck.h"
#include "service/session/ncore.h"
#include "service/session/nuser.h"

#include <QDebug>
#include <QTimer>
#include <QUrl>

namespace {
struct LoginState
{
    ALogin *instance = nullptr;
    QString username;
    QString secret;
    QString secondFactorHint;
    bool preferKovastin = false;
    bool kovastinAtVersionCheck = false;
    bool loggedIn = false;
    bool everLoggedIn = false;
    bool versionChecked = false;
    bool bootstrapOk = true;
    bool checkWhenMade = true;
    int loginAttempts = 0;
};

LoginState &state()
{
    static LoginState s;
    return s;
}

void logLine(const QString &line)
{
    qDebug().noquote() << line;
    writeLog(line);
}
} // namespace

ALogin *ALogin::instance()
{
    LoginState &s = state();
    if (!s.instance) {
        // Only at creation: a later call must not undo the edition the user chose.
        s.preferKovastin = isChineseLocale();
        new ALogin;  // registers itself before it starts the bootstrap
        AppSettings::instance()->removeAuthToken();
    }
    return s.instance;
}

QObject *ALogin::get()
{
    return state().instance;
}

ALogin::ALogin()
{
    qRegisterMetaType<ELogin>("ELogin");
    LoginState &s = state();
    s.instance = this;
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(1000);
    connect(m_retryTimer, &QTimer::timeout, this, &ALogin::pTryLogin2);

    s.username = AppSettings::instance()->username();
    s.everLoggedIn = AppSettings::instance()->jandlog();

    m_check = new NCheck;
    connect(m_check, &NCheck::didConnect, this, &ALogin::connected);
    connect(m_check, &NCheck::onVersionCheck, this, &ALogin::versionCheck);
    m_user = new NUser;
    connect(m_user, &NUser::onLogin, this, &ALogin::loginCallback);

    // A session kept from the last run counts until a note call says
    // otherwise; the keyring may hand it back only later.
    AppSettings::instance()->whenLongAuthTokenKnown(this, [this] {
        if (!NUser::hasSession() || state().loggedIn)
            return;
        state().loggedIn = true;
        // Late, the window is up already and must show the user.
        emit userIsLoggedIn();
    });
    if (s.checkWhenMade)
        startBootstrap();
}

ALogin::~ALogin()
{
    delete m_user;
    delete m_check;
    delete m_note;
    if (state().instance == this)
        state().instance = nullptr;
}

void ALogin::resetForTesting()
{
    delete state().instance;
    state() = LoginState();
}

bool ALogin::isLoggedIn() { return state().loggedIn; }
bool ALogin::isBootstrapOk() { return state().bootstrapOk; }
bool ALogin::versionChecked() { return state().versionChecked; }
QString ALogin::username() { return state().username; }
QString ALogin::secret() { return state().secret; }
QString ALogin::secondFactorHint() { return state().secondFactorHint; }
void ALogin::setSecondFactorHint(const QString &hint) { state().secondFactorHint = hint; }
bool ALogin::preferKovastin() { return state().preferKovastin; }
bool ALogin::kovastinAtVersionCheck() { return state().kovastinAtVersionCheck; }

int ALogin::bootstrapState()
{
    return state().instance ? state().instance->m_bootstrapState : -1;
}

bool ALogin::hasCredentials()
{
    return !state().username.isEmpty() && !state().secret.isEmpty();
}

void ALogin::setPreferKovastin(bool kovastin)
{
    state().preferKovastin = kovastin;
    NCore::setServiceEdition(kovastin);
}

int ALogin::serviceChoice()
{
    if (!isChineseLocale())
        return 0;
    return state().preferKovastin ? 2 : 1;
}

void ALogin::setCredentials(const QString &username, const QString &secret)
{
    LoginState &s = state();
    s.username = username;
    s.secret = secret;
    s.loggedIn = false;
    AppSettings::instance()->setUsername(username);
}

void ALogin::tryLogin(const QCallback &callback)
{
    LoginState &s = state();
    s.loginAttempts = 0;
    if (s.instance)
        s.instance->pTryLogin(callback);
}

void ALogin::submitTwoFactorCode(const QString &code)
{
    if (ALogin *login = state().instance)
        login->pSubmit2Factor(code);
}

void ALogin::logout()
{
    LoginState &s = state();
    ALogin *login = s.instance;
    if (login)
        emit login->userIsLoggedOut();
    s.loggedIn = false;
    s.username.clear();
    s.secret.clear();
    if (login)
        login->m_user->reset();
}

void ALogin::setCheckWhenMade(bool check)
{
    state().checkWhenMade = check;
}

void ALogin::startBootstrap()
{
    ALogin *login = state().instance;
    if (!login || (login->m_bootstrapState != -1 && login->m_bootstrapState != 4))
        return;
    login->m_bootstrapState = 0;
    logLine(QStringLiteral("BOOT: starting"));
    login->m_check->checkConnect(state().preferKovastin);
    login->m_bootstrapState = 1;
}

QString ALogin::twoStepHelpUrl()
{
    return QStringLiteral("https://") + NCore::serviceHost() + QStringLiteral("/TwoStepHelp.action?auth=")
           + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(NUser::twoFactorToken())));
}

void ALogin::setNoteClient(INoteClient *note)
{
    ALogin *login = instance();
    if (login->m_note == note)
        return;
    delete login->m_note;
    login->m_note = note;
    if (!note)
        return;
    connect(note, &INoteClient::onSyncState, login, &ALogin::syncCallback);
    connect(note, &INoteClient::netFailure, login, &ALogin::pInvalidAuth);
}

INoteClient *ALogin::noteClient()
{
    return state().instance ? state().instance->m_note : nullptr;
}

void ALogin::connected(ELogin status)
{
    LoginState &s = state();
    if (status != log_ok) {
        if (m_bootstrapState == 1) {
            qDebug() << "BOOT: connection to preferred service failed, trying alternate";
            m_bootstrapState = 2;
            m_check->checkConnect(!s.preferKovastin);
        } else {
            m_bootstrapState = 4;
            s.bootstrapOk = false;
            logLine(QStringLiteral("BOOT: bootstrap failed"));
            emit bootstrapSettled(false);
        }
        return;
    }
    if (m_bootstrapState == 2)
        s.preferKovastin = !s.preferKovastin;
    logLine(s.preferKovastin ? QStringLiteral("BOOT: successful connection to KV service")
                             : QStringLiteral("BOOT: successful connection to international service"));
    NCore::setServiceEdition(s.preferKovastin);
    // A kept session is the edition's that issued it: with the other one
    // the user logs in again, and the kept one waits for its own edition.
    if (s.loggedIn && !NUser::sessionIsFor(NCore::serviceHost())) {
        logLine(QStringLiteral("JUMA: the kept session is another edition's; log in again"));
        s.loggedIn = false;
        m_user->setAsideSession();
        emit userIsLoggedOut();
    }
    m_bootstrapState = 3;
    s.bootstrapOk = true;
    QTimer::singleShot(1000, m_check, &NCheck::checkVersion);
    emit bootstrapSettled(true);
}

void ALogin::versionCheck(bool isOk)
{
    LoginState &s = state();
    s.versionChecked = true;
    if (isOk) {
        emit bootstrapCompleted();
        s.kovastinAtVersionCheck = s.preferKovastin;
        return;
    }
    // Shown from the event loop, so that the check has left its handlers
    // before the modal box runs one of its own.
    QTimer::singleShot(0, this, [this] {
        emit serviceUnreachable(
            tr("Brovix could not successfully contact the Jandrove service. Your internet connection "
               "could be unavailable, or you might need to update to the newest version of Brovix in "
               "order to connect."));
    });
}

void ALogin::pTryLogin(QCallback callback)
{
    logLine(QStringLiteral("JUMA: login API called"));
    if (m_bootstrapState == 4)
        startBootstrap();
    m_pendingCallback = callback;
    pTryLogin2();
}

void ALogin::pTryLogin2()
{
    LoginState &s = state();
    ++s.loginAttempts;
    if (s.loginAttempts > 5) {
        logLine(QStringLiteral("JUMA: login attempt rejected, could not find service"));
        m_pendingCallback.clear();
        emit didLogin(log_connectionFailure);
        return;
    }
    if (!s.versionChecked) {
        m_retryTimer->start();
        return;
    }
    m_retryTimer->stop();
    if (hasCredentials()) {
        m_user->login(s.username, s.secret);
        return;
    }
    m_pendingCallback.clear();
    emit didLogin(log_data_required);
}

void ALogin::loginCallback(ELogin status)
{
    LoginState &s = state();
    switch (status) {
    case log_ok:
        // Listeners of userIsLoggedIn may ask isLoggedIn, so it is set first.
        s.loggedIn = true;
        emit userIsLoggedIn();
        if (!s.everLoggedIn) {
            s.everLoggedIn = true;
            AppSettings::instance()->setJandlog(true);
        }
        if (!m_pendingCallback.isEmpty()) {
            const QCallback callback = m_pendingCallback;
            m_pendingCallback.clear();  // runs once
            callback.invoke();
        }
        emit didLogin(log_ok);
        break;
    case log_invalid_auth:
    case log_auth_expired:
    case log_permission_denied:
        s.secret.clear();
        m_user->reset();
        emit didLogin(status);
        break;
    default:
        emit didLogin(status);
        break;
    }
}

void ALogin::pSubmit2Factor(QString twoFactorCode)
{
    logLine(QStringLiteral("JUMA: 2factor submit called"));
    m_user->submitTwoFactorCode(twoFactorCode);
}

void ALogin::syncCallback(int updateCount)
{
    Q_UNUSED(updateCount);
}

void ALogin::pInvalidAuth(ELogin status)
{
    emit didLogin(status);
}
