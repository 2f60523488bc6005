/*
 * Drives ALogin, NUser and AppSettings through logins, refusals and logout by emitting the
 * clients' signals by hand and watching what is then emitted, kept or forgotten. init() clears the
 * settings and the session before each row; a case that needs a kept token or address writes it
 * before the coordinator is first asked for. Most cases then go through start(), which lets the
 * coordinator's own check fail before the test supplies an answer. Many look at the result right
 * after an emit, so the coordinator has to react within the emit itself. The tables of exception
 * texts and statuses call static or free functions and need no coordinator.
 */
#include <QtTest>

#include "app/appsettings.h"
#include "app/utils.h"
#include "platform/tokenstore.h"
#include "service/session/inoteclient.h"
#include "service/session/ncheck.h"
#include "../support/sessionfixture.h"

using jandrove::juma::JUMAUserException;

namespace {
// The target of a login's follow-up work; counts its runs.
class FollowUp : public QObject
{
    Q_OBJECT
public:
    int runs = 0;
public slots:
    // QCallback names this slot by a string, so renaming it means changing each "onAddToJandrove"
    // below; the compiler would not notice a mismatch.
    void onAddToJandrove() { ++runs; }
};

// Does nothing when asked to sync, so the signals a test sees from the note client are those it
// emitted itself.
class SilentNoteClient : public INoteClient
{
public:
    void syncWithMetrics(int) override {}
};

JUMAUserException userException(int code, const char *parameter)
{
    JUMAUserException e;
    // The conversion from a plain number lets the rows use codes for which describeUserException
    // has no name, such as 19.
    e.errorCode = jandrove::juma::JUMAErrorCode::type(code);
    e.parameter = parameter;
    // In Thrift's C++ types, assigning an optional field does not mark it as present; without this
    // flag the parameter would count as absent.
    e.__isset.parameter = true;
    return e;
}
} // namespace

Q_DECLARE_METATYPE(JUMAUserException)

// The coordinator's rules for logins, statuses and the session, with the
// clients' answers given by the test; the service itself is not involved
// (its host is a loopback address where nothing listens).
class TstServiceSessionCoordinator : public QObject
{
    Q_OBJECT
private:
    // Borrowed from ALogin::instance() and not deleted here. A case that uses it sets it first,
    // through start() or directly.
    ALogin *m_login = nullptr;

    // Lets the coordinator's own start-up check run out, then marks the
    // version check as answered when asked to.
    void start(bool versionAnswered)
    {
        m_login = ALogin::instance();
        // State 4 is the failed bootstrap. Waiting for it keeps the coordinator's own late failure
        // from arriving after the answer emitted below and overriding it.
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 10000);
        if (versionAnswered)
            emit m_login->check()->onVersionCheck(true);
    }

private slots:
    void initTestCase()
    {
        // The spies store the ELogin argument in a QVariant and value<ELogin>() reads it back,
        // which needs the type to be known to Qt's meta-object system.
        qRegisterMetaType<ELogin>("ELogin");
        TokenStore::setInstance(new MemoryTokenStore);
    }
    void init()
    {
        AppSettings::resetForTesting();
        // Comes after the reset so that it empties the settings object the case is going to use.
        AppSettings::instance()->settings()->clear();
        freshSession();
    }
    void cleanupTestCase()
    {
        // The coordinator goes first, so that it is not left running without the token store.
        ALogin::resetForTesting();
        TokenStore::setInstance(nullptr);
    }

    void userExceptionTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("text");
        QTest::newRow("permission denied") << 3 << "authenticationToken"
                                           << "PERMISSION_DENIED, parameter: authenticationToken";
        QTest::newRow("data required") << 5 << "password" << "DATA_REQUIRED, parameter: password";
        QTest::newRow("invalid auth") << 8 << "username" << "INVALID_AUTH, parameter: username";
        // An empty parameter is still marked as present, so the text keeps its label with nothing
        // after it.
        QTest::newRow("auth expired") << 9 << "" << "AUTH_EXPIRED, parameter: ";
        QTest::newRow("code without a name") << 2 << "username" << "Error code #2, parameter: username";
        QTest::newRow("large code") << 19 << "x" << "Error code #19, parameter: x";
    }
    void userExceptionTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, parameter);
        QFETCH(QString, text);
        QCOMPARE(describeUserException(userException(code, qPrintable(parameter))), text);
    }

    // Each answer of the service in the login and in the second-factor round.
    void statusesOfServiceAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("login");
        QTest::addColumn<int>("twoFactor");
        auto row = [](int code, const char *parameter, int login, int twoFactor) {
            // The text is built by describeUserException and later read by statusForServiceText,
            // so the table ties the two together: rewording the first without the second fails
            // here. For example, code 9 with "password" becomes "AUTH_EXPIRED, parameter:
            // password", which is log_auth_expired in the login and log_2factor_expired in the
            // second round.
            const QString text = describeUserException(userException(code, parameter));
            QTest::newRow(qPrintable(text)) << text << login << twoFactor;
        };
        row(5, "password", log_data_required, log_data_required);
        row(3, "authenticationToken", log_permission_denied, log_permission_denied);
        row(9, "password", log_auth_expired, log_2factor_expired);
        row(9, "authenticationToken", log_auth_expired, log_2factor_expired);
        row(8, "password", log_invalid_auth, log_2factor_invalid_code);
        row(2, "username", log_invalid_auth, log_2factor_invalid_code);
        // The parameter's name is matched regardless of case: "UserName" gives the same statuses
        // as "username".
        row(2, "UserName", log_invalid_auth, log_2factor_invalid_code);
        // The login's own refusal on its password is the password's.
        row(2, "password", log_invalid_auth, log_unknown);
        row(1, "", log_unknown, log_unknown);
        // The service's system and not-found exceptions carry no message.
        QTest::newRow("system exception") << "Default TException." << int(log_unknown) << int(log_unknown);
        // Rows added without the lambda convert to int themselves, because Qt Test compares the
        // type of each value with that of its column.
        QTest::newRow("transport failure") << "No more data to read." << int(log_unknown) << int(log_unknown);
    }
    void statusesOfServiceAnswers()
    {
        QFETCH(QString, text);
        QFETCH(int, login);
        QFETCH(int, twoFactor);
        // The second argument picks the round: 0 is the login, 1 the second factor.
        QCOMPARE(int(NUser::statusForServiceText(text, 0)), login);
        QCOMPARE(int(NUser::statusForServiceText(text, 1)), twoFactor);
    }

    void shardOfTheNoteStore_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shard");
        // The shard is what stands between "/shard/" and "/notestore", here "s12". If a mark is
        // missing, they come in reverse order or nothing stands between them, the result is empty.
        QTest::newRow("usual") << "https://www.jandrove.com/shard/s12/notestore" << "s12";
        QTest::newRow("no shard mark") << "https://www.jandrove.com/notestore" << "";
        QTest::newRow("no note store mark") << "https://www.jandrove.com/shard/s1/" << "";
        QTest::newRow("marks reversed") << "https://h/notestore/shard/s1" << "";
        QTest::newRow("empty shard") << "https://h/shard//notestore" << "";
    }
    void shardOfTheNoteStore()
    {
        QFETCH(QString, url);
        QFETCH(QString, shard);
        TokenStore::setInstance(new MemoryTokenStore);
        AppSettings::instance()->setLongAuthToken(QStringLiteral("S=s1:U=1:H=kept"));
        AppSettings::instance()->setNoteUrl(url);
        start(false);
        // An address without a usable shard does not cost the session: this holds for each row,
        // and only shardId() comes out empty.
        QVERIFY(NUser::hasSession());
        QCOMPARE(NUser::noteStoreUrl(), url.toUtf8());
        QCOMPARE(NUser::shardId(), shard);
    }

    void keptSessionCountsAsLoggedIn_data()
    {
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("address");
        QTest::newRow("token and address") << true << true;
        QTest::newRow("token alone") << true << false;
        QTest::newRow("address alone") << false << true;
    }
    void keptSessionCountsAsLoggedIn()
    {
        QFETCH(bool, token);
        QFETCH(bool, address);
        AppSettings *settings = AppSettings::instance();
        if (token)
            settings->setLongAuthToken(QStringLiteral("S=s1:U=1:H=kept"));
        if (address)
            settings->setNoteUrl(QStringLiteral("https://www.jandrove.com/shard/s1/notestore"));
        settings->setUsername(QStringLiteral("ann"));
        // Asked for directly, without start(): the kept session has to count at once, before the
        // start-up check has ended.
        m_login = ALogin::instance();
        QCOMPARE(ALogin::isLoggedIn(), token && address);
        QCOMPARE(NUser::hasSession(), token && address);
        // Half a session is no session: with a token but no address, authToken() is empty even
        // though the settings hold one.
        QCOMPARE(NUser::authToken().isEmpty(), !(token && address));
        QCOMPARE(ALogin::username(), QStringLiteral("ann"));
        QVERIFY(ALogin::secret().isEmpty());
        // The name comes back from the settings but the secret does not, so a kept session cannot
        // stand in for typed credentials.
        QVERIFY(!ALogin::hasCredentials());
    }

    // Without an answer of the version check a login waits, once a second,
    // and gives up on the sixth run.
    void loginWaitsForTheVersionCheck()
    {
        start(false);
        QSignalSpy statuses(m_login, &ALogin::didLogin);
        FollowUp follow;
        ALogin::setCredentials(QStringLiteral("ann"), QStringLiteral("pw"));
        QElapsedTimer clock;
        clock.start();
        ALogin::tryLogin(QCallback(&follow, "onAddToJandrove"));
        ALogin::tryLogin(QCallback(&follow, "onAddToJandrove"));  // asked twice: still one wait
        QVERIFY(statuses.wait(8000));
        // If the first run comes at once and the others a second apart, the sixth falls at about 5
        // s. The lower limit of 4.5 s allows for timer slack, and the 8 s above leave room for a
        // slow machine.
        QVERIFY2(clock.elapsed() >= 4500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(statuses.first().first().value<ELogin>(), log_connectionFailure);
        // Longer than one step of the wait, so a second wait started by the repeated request would
        // show up as another status.
        QTest::qWait(1500);
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(follow.runs, 0);
    }

    void missingSecretNeedsNoService()
    {
        start(true);
        QSignalSpy statuses(m_login, &ALogin::didLogin);
        FollowUp follow;
        ALogin::setCredentials(QStringLiteral("ann"), QString());
        ALogin::tryLogin(QCallback(&follow, "onAddToJandrove"));
        // The refusal is emitted before tryLogin() returns, as no event loop has run in between.
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(statuses.first().first().value<ELogin>(), log_data_required);
        // The callback is dropped: a later success does not run it.
        emit m_login->user()->onLogin(log_ok);
        // The follow-up may be started through the event loop, so the test gives it time to run
        // before counting.
        QTest::qWait(50);
        QCOMPARE(follow.runs, 0);
    }

    // A second factor keeps the follow-up work, which runs once the code is
    // accepted, and only once.
    void followUpRunsOnceAfterTheSecondFactor()
    {
        start(true);
        QSignalSpy statuses(m_login, &ALogin::didLogin);
        QSignalSpy loggedIn(m_login, &ALogin::userIsLoggedIn);
        FollowUp follow;
        ALogin::setCredentials(QStringLiteral("ann"), QStringLiteral("pw"));
        ALogin::tryLogin(QCallback(&follow, "onAddToJandrove"));
        // Stands for the service's first answer. The status is passed on, but the user does not
        // count as logged in yet.
        emit m_login->user()->onLogin(log_2factor_required);
        QCOMPARE(statuses.last().first().value<ELogin>(), log_2factor_required);
        QVERIFY(!ALogin::isLoggedIn());
        emit m_login->user()->onLogin(log_ok);
        QCOMPARE(statuses.last().first().value<ELogin>(), log_ok);
        QCOMPARE(loggedIn.count(), 1);
        QVERIFY(ALogin::isLoggedIn());
        QVERIFY(AppSettings::instance()->jandlog());
        QTRY_COMPARE(follow.runs, 1);
        // A later success (another login, a repeated answer) runs nothing more.
        emit m_login->user()->onLogin(log_ok);
        QTest::qWait(50);
        QCOMPARE(follow.runs, 1);
    }

    void refusedLoginForgetsTheSecret_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("forgets");
        QTest::newRow("invalid auth") << int(log_invalid_auth) << true;
        QTest::newRow("auth expired") << int(log_auth_expired) << true;
        QTest::newRow("permission denied") << int(log_permission_denied) << true;
        // From here on the secret survives: a wrong or expired code, a certificate problem or an
        // unknown failure says nothing against the password, so the user need not type it again.
        QTest::newRow("invalid code") << int(log_2factor_invalid_code) << false;
        QTest::newRow("code expired") << int(log_2factor_expired) << false;
        QTest::newRow("certificate") << int(log_invalid_cert) << false;
        QTest::newRow("unknown") << int(log_unknown) << false;
    }
    void refusedLoginForgetsTheSecret()
    {
        QFETCH(int, status);
        QFETCH(bool, forgets);
        // Token and address are stored before start(), so that the coordinator begins with a
        // session that the refusal can end.
        AppSettings::instance()->setLongAuthToken(QStringLiteral("S=s1:U=1:H=kept"));
        AppSettings::instance()->setNoteUrl(QStringLiteral("https://www.jandrove.com/shard/s1/notestore"));
        start(true);
        ALogin::setCredentials(QStringLiteral("ann"), QStringLiteral("pw"));
        QSignalSpy statuses(m_login, &ALogin::didLogin);
        emit m_login->user()->onLogin(ELogin(status));
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(int(statuses.first().first().value<ELogin>()), status);
        QCOMPARE(ALogin::secret().isEmpty(), forgets);
        // In the rows that keep the secret the session is still there, which also shows that
        // setCredentials() by itself does not remove the stored token.
        QCOMPARE(NUser::hasSession(), !forgets);
        QCOMPARE(AppSettings::instance()->hasLongAuthToken(), !forgets);
        // The address stays in either case. Removing the token is enough, since a session needs
        // both.
        QCOMPARE(AppSettings::instance()->hasNoteUrl(), true);
    }

    void noteClientFailureKeepsTheSession()
    {
        AppSettings::instance()->setLongAuthToken(QStringLiteral("S=s1:U=1:H=kept"));
        AppSettings::instance()->setNoteUrl(QStringLiteral("https://www.jandrove.com/shard/s1/notestore"));
        start(false);
        auto *note = new SilentNoteClient;
        ALogin::setNoteClient(note);
        QSignalSpy statuses(m_login, &ALogin::didLogin);
        // The same status from the user client would drop the token and the secret, as the table
        // above shows. From the note client it is passed on as a status and the session stays.
        emit note->netFailure(log_invalid_auth);
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(statuses.first().first().value<ELogin>(), log_invalid_auth);
        QVERIFY(ALogin::isLoggedIn());
        QVERIFY(NUser::hasSession());
        emit note->onSyncState(42);  // nothing follows from a sync's figure
        QCOMPARE(statuses.count(), 1);
    }

    void logoutKeepsTheStoredName()
    {
        start(true);
        setLoggedIn(true, QStringLiteral("ann"));
        QSignalSpy out(m_login, &ALogin::userIsLoggedOut);
        ALogin::logout();
        QCOMPARE(out.count(), 1);
        QVERIFY(!ALogin::isLoggedIn());
        QVERIFY(ALogin::username().isEmpty());
        QVERIFY(ALogin::secret().isEmpty());
        // Logout empties the coordinator's name but not the stored one, so the name is still at
        // hand for the next login.
        QCOMPARE(AppSettings::instance()->username(), QStringLiteral("ann"));
    }

    void credentialsLeaveTheSessionAndNeverStoreTheSecret()
    {
        start(true);
        setLoggedIn(true);
        ALogin::setCredentials(QStringLiteral("bob"), QStringLiteral("s3cr3t-typed"));
        QVERIFY(!ALogin::isLoggedIn());
        QVERIFY(ALogin::hasCredentials());
        // Writes pending settings to disk, because the test reads the raw file and not the
        // settings object.
        AppSettings::instance()->sync();
        QFile file(AppSettings::instance()->settings()->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        // Shows that the file holds what was just set; without it, the missing secret on the next
        // line would prove nothing.
        QVERIFY(stored.contains("bob"));
        QVERIFY(!stored.contains("s3cr3t-typed"));
    }

    void editionChoice()
    {
        // A leftover of an old install goes at start.
        AppSettings::instance()->settings()->setValue(QStringLiteral("authtoken"), QStringLiteral("old"));
        // Creating the coordinator also removes the old "authtoken" entry, which the last line of
        // this test checks.
        m_login = ALogin::instance();
        QCOMPARE(ALogin::preferKovastin(), isChineseLocale());
        // With no edition picked yet the locale decides: 1 for a Chinese locale, 0 for others.
        QCOMPARE(ALogin::serviceChoice(), isChineseLocale() ? 1 : 0);
        // The edition the user picks stays, whoever asks for the coordinator later.
        ALogin::setPreferKovastin(!isChineseLocale());
        // The picked edition is the opposite of the locale's, so if this second instance() call
        // applied the default again, the next line would fail.
        QCOMPARE(ALogin::instance(), m_login);
        QCOMPARE(ALogin::preferKovastin(), !isChineseLocale());
        QVERIFY(ALogin::isProductionBuild());
        QVERIFY(!AppSettings::instance()->settings()->contains(QStringLiteral("authtoken")));
    }
};

QTEST_MAIN(TstServiceSessionCoordinator)
#include "tst_service_session_coordinator.moc"
