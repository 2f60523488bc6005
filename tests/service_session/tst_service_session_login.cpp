// Logins through the stand-in service, with the session coordinator and the
// login client of the program: passwords, second factors, every answer the
// service can give, refused certificates, the usage report by GET and by the
// sync call, and what may never reach the log, the debug output or the
// settings file.
#include <QtTest>

#include <QHostInfo>

#include "app/appsettings.h"
#include "app/sysidentity.h"
#include "app/utils.h"
#include "platform/tokenstore.h"
#include "service/session/ncheck.h"
#include "service/session/nnote.h"
#include "loginfixture.h"
#include "syncnoteclient.h"

using namespace loginbench;

namespace {
// Stands for the work a caller wants done after login. The login code reaches the slot by its name
// through QCallback, so the method must stay a slot and its name must match the string used in the
// tests.
class FollowUp : public QObject
{
    Q_OBJECT
public:
    // A counter, not a flag, so that a callback run twice is noticed.
    int runs = 0;
public slots:
    void onAddToJandrove() { ++runs; }
};
} // namespace


// QtTest runs the slots in the order they are declared, and the last test depends on that: it
// searches what the earlier ones logged and the tokens they left in the bench.
class TstServiceSessionLogin : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests. Its token list grows over the run and is what the final search for
    // secrets works from.
    Bench m_bench;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests of the class, so nothing tries to log in
        // without the service.
        if (!standin::available())
            QSKIP("needs the stand-in service (tests/service_stub/in-namespace.sh)");
        m_bench.setUp();
    }
    void cleanupTestCase() { m_bench.tearDown(); }
    // Runs before each test and before each data row; if it fails, that test or row is not run.
    void init() { QVERIFY(m_bench.fresh()); }

    // The plain case without a second factor. It checks the session state first, then the recorded
    // request down to its headers and arguments, then the log.
    void passwordLogin()
    {
        FollowUp follow;
        QCOMPARE(m_bench.loginWith(password(), QCallback(&follow, "onAddToJandrove")), log_ok);
        QVERIFY(ALogin::isLoggedIn());
        // The follow-up may arrive through the event loop after the login has returned, so this
        // polls for it.
        QTRY_COMPARE(follow.runs, 1);
        QVERIFY(NUser::hasSession());
        QVERIFY(!NUser::authToken().isEmpty());
        QCOMPARE(NUser::noteStoreUrl(), QByteArray("https://www.jandrove.com/shard/s1/notestore"));
        QCOMPARE(NUser::shardId(), QStringLiteral("s1"));
        QCOMPARE(NUser::displayName(), QStringLiteral("Test User"));
        QCOMPARE(NUser::uploadLimitMB(), 60);
        QCOMPARE(NUser::uploadLimitNextMonthMB(), 60);
        // Either number of days passes, so the test does not hang on how a started day is counted.
        QVERIFY(NUser::daysLeftInCycle() == 9 || NUser::daysLeftInCycle() == 10);
        QVERIFY(AppSettings::instance()->jandlog());

        const QList<QJsonObject> logins = requestsOf(QStringLiteral("authenticateLongSession"));
        QCOMPARE(logins.size(), 1);
        const QJsonObject request = logins.first();
        QVERIFY(request.value(QStringLiteral("tls")).toBool());
        QCOMPARE(request.value(QStringLiteral("requestLine")).toString(), QStringLiteral("POST /juma/user HTTP/1.1"));
        QStringList names;
        // Headers are recorded as pairs of name and value in the order sent; position 0 is the
        // name.
        for (const QJsonValue &h : request.value(QStringLiteral("headers")).toArray())
            names << h.toArray().at(0).toString();
        // An exact list: an added, lost or reordered header fails. It also makes position 5, read
        // next, certain to be User-Agent.
        QCOMPARE(names, QStringList({"Host", "Content-Type", "Content-Length", "Accept", "Connection", "User-Agent"}));
        QCOMPARE(request.value(QStringLiteral("headers")).toArray().at(5).toArray().at(1).toString(),
                 NCore::userAgentString());
        const QJsonObject args = argsOf(request);
        QCOMPARE(args.value(QStringLiteral("username")).toString(), QStringLiteral("ann"));
        QCOMPARE(args.value(QStringLiteral("password")).toString(), password());
        QCOMPARE(args.value(QStringLiteral("consumerKey")).toString(), QStringLiteral("jd-w32-brovix-new"));
        QCOMPARE(args.value(QStringLiteral("consumerSecret")).toString(), NCore::consumerSecret());
        QCOMPARE(args.value(QStringLiteral("deviceIdentifier")).toString(), deviceIdentifier());
        QCOMPARE(args.value(QStringLiteral("deviceDescription")).toString(), QHostInfo::localHostName());
        QCOMPARE(args.value(QStringLiteral("supportsTwoFactor")).toBool(), true);

        const QByteArray log = logText();
        // Looks for presence, not order; the line itself is the failure message, so the missing
        // one is named.
        for (const char *line : {"JUMA: login API called", "NUser attempting to connect, host=www.jandrove.com",
                                 "JUMA: NUser connected, sending auth request",
                                 "JUMA: NUser attempting to read auth result",
                                 "JUMA: authenticate succeeded (no 2-factor), user is now logged in"})
            QVERIFY2(log.contains(line), line);
    }

    // After a refusal the typed password must be gone from memory as well as the login state, and
    // the log names the refused parameter without its value.
    void wrongPasswordForgetsTheSecret()
    {
        QCOMPARE(m_bench.loginWith(QStringLiteral("not it")), log_invalid_auth);
        QVERIFY(!ALogin::isLoggedIn());
        QVERIFY(ALogin::secret().isEmpty());
        QVERIFY(!NUser::hasSession());
        QVERIFY(logText().contains("NUser PSE, host=www.jandrove.com, error="));
        QVERIFY(logText().contains("exception=INVALID_AUTH, parameter: password"));
    }

    // The second factor: the code completes the login, the work asked for
    // runs once, and a wrong code first is refused without ending the round.
    void secondFactor()
    {
        // Sets the code the service will accept and the delivery hint, and has to come before the
        // login that asks for them.
        QVERIFY(answer({{QStringLiteral("twoFactorCode"), QStringLiteral("314159")},
                        {QStringLiteral("secondFactorDeliveryHint"), QStringLiteral("+1 *** 42")}}));
        FollowUp follow;
        // The right password alone gives neither a login nor a session. The callback is handed
        // over here but runs after the code is accepted, so its receiver must live through both
        // steps.
        QCOMPARE(m_bench.loginWith(password(), QCallback(&follow, "onAddToJandrove")), log_2factor_required);
        QVERIFY(!ALogin::isLoggedIn());
        QVERIFY(!NUser::hasSession());
        QCOMPARE(ALogin::secondFactorHint(), QStringLiteral("+1 *** 42"));
        // Copied now because a completed login replaces it; the copy is compared with later
        // values.
        const QByteArray shortToken = NUser::twoFactorToken();
        QVERIFY(!shortToken.isEmpty());
        // Added to the bench's list so that the final test searches for this token too.
        m_bench.tokens << QString::fromUtf8(shortToken);
        // The token stands in the help address percent-encoded.
        const QString prefix = QStringLiteral("https://www.jandrove.com/TwoStepHelp.action?auth=");
        const QString help = ALogin::twoStepHelpUrl();
        QVERIFY(help.startsWith(prefix));
        const QString encoded = help.mid(prefix.size());
        // Makes sure the token really has characters that need encoding; otherwise the next check
        // would prove nothing.
        QVERIFY(shortToken.contains(':') && shortToken.contains('='));
        QVERIFY(!encoded.contains(QLatin1Char(':')) && !encoded.contains(QLatin1Char('=')));
        QCOMPARE(QUrl::fromPercentEncoding(encoded.toLatin1()), QString::fromUtf8(shortToken));

        QCOMPARE(m_bench.submitCode(QStringLiteral("000000")), log_2factor_invalid_code);
        QVERIFY(!ALogin::isLoggedIn());
        QCOMPARE(follow.runs, 0);

        // Sent without a new password login: after the wrong code the first short token is still
        // good.
        QCOMPARE(m_bench.submitCode(QStringLiteral("314159")), log_ok);
        QVERIFY(ALogin::isLoggedIn());
        QVERIFY(NUser::hasSession());
        // The session must run on a new token, not on the one that merely allowed the second step.
        QVERIFY(NUser::authToken() != shortToken);
        QTRY_COMPARE(follow.runs, 1);
        // The polling check ends as soon as the count is 1, so a second run shortly afterwards
        // would go unseen without this wait.
        QTest::qWait(100);
        QCOMPARE(follow.runs, 1);

        const QList<QJsonObject> rounds = requestsOf(QStringLiteral("completeTwoFactorAuthentication"));
        QCOMPARE(rounds.size(), 2);
        const QJsonObject args = argsOf(rounds.last());
        QCOMPARE(args.value(QStringLiteral("authenticationToken")).toString(), QString::fromUtf8(shortToken));
        QCOMPARE(args.value(QStringLiteral("oneTimeCode")).toString(), QStringLiteral("314159"));
        QCOMPARE(args.value(QStringLiteral("deviceIdentifier")).toString(), deviceIdentifier());
        // Each round on a connection of its own.
        int connections = 0;
        // The comparison adds 1 for a match and 0 otherwise, leaving out connections to other
        // hosts.
        for (const QJsonObject &c : standin::records(QStringLiteral("tlsConnection")))
            connections += c.value(QStringLiteral("host")).toString() == QLatin1String("www.jandrove.com");
        // One for the password, one for the wrong code and one for the right code.
        QCOMPARE(connections, 3);
        QVERIFY(logText().contains("JUMA: 2factor submit called"));
        QVERIFY(logText().contains("JUMA: NUser connected, sending 2factor code"));
        QVERIFY(logText().contains("JUMA: 2-factor succeeded, user is now logged in"));
    }

    // A certificate the program cannot trust ends the login before any
    // request leaves: nothing reaches the service.
    // A login reply whose note store address is not an https address of
    // the service that answered ends the login: nothing is kept, and no
    // note call can take the address into its request.
    void noteStoreAddressOfAnotherKind_data()
    {
        QTest::addColumn<QString>("address");
        // The line break would end a header line if this address were copied into a request, and
        // the rest would count as a header of its own.
        QTest::newRow("header lines") << "https://www.jandrove.com/shard/s1/notestore\r\nX-Injected: 1";
        QTest::newRow("not an address") << "www.jandrove.com/shard/s1/notestore";
        // Differs from a good address in the scheme alone; the next row differs in the host alone.
        QTest::newRow("plain http") << "http://www.jandrove.com/shard/s1/notestore";
        QTest::newRow("another host") << "https://notes.example.org/shard/s1/notestore";
    }
    void noteStoreAddressOfAnotherKind()
    {
        QFETCH(QString, address);
        // Staying signed in is switched on so that an accepted login would save its token. With it
        // off, the check for no saved token would pass whatever the login did.
        AppSettings::instance()->setStayLogIn(true);
        // Replaces one field of the reply to one call; the password itself is accepted.
        QVERIFY(answer({{QStringLiteral("calls"),
                         QJsonObject{{QStringLiteral("authenticateLongSession"),
                                      QJsonObject{{"result", QJsonObject{{"noteStoreUrl", address}}}}}}}}));
        QCOMPARE(m_bench.loginWith(password()), log_unknown);
        QVERIFY(!ALogin::isLoggedIn());
        QVERIFY(!AppSettings::instance()->hasLongAuthToken());
        QVERIFY(!AppSettings::instance()->hasNoteUrl() || !AppSettings::instance()->noteUrl().contains(QLatin1Char('\n')));
        QVERIFY(logText().contains("JUMA: login refused, the note store address is not one of www.jandrove.com"));
    }

    // A session kept from the international edition is that edition's: a
    // start where only the China edition answers asks for a login again and
    // sends the kept token nowhere; the next start on its own edition uses it.
    void keptSessionStaysWithItsEdition()
    {
        AppSettings::instance()->setStayLogIn(true);
        QCOMPARE(m_bench.loginWith(password()), log_ok);
        const QString kept = AppSettings::instance()->longAuthToken();
        // An empty token would make the later searches for it meaningless.
        QVERIFY(!kept.isEmpty());
        // With the first host down, the restart has to settle on the other edition, which the host
        // comparison below confirms.
        QVERIFY(answer({{QStringLiteral("down"), QJsonArray{standin::hosts().at(0).second}}}));
        QVERIFY(m_bench.restart());
        QCOMPARE(NCore::serviceHost(), NCore::kovastinHost());
        QVERIFY(!ALogin::isLoggedIn());
        // The token is unused but not deleted, which is what lets the second restart pick it up.
        QCOMPARE(AppSettings::instance()->longAuthToken(), kept);
        standin::clearRecords();
        NNote::instance()->syncWithMetrics(1);
        // The call ends asynchronously; looking at the records before it is over could miss a
        // request.
        QTRY_COMPARE_WITH_TIMEOUT(NNote::instance()->callType(), NNote::call_none, 10000);
        QVERIFY(requestsOf(QStringLiteral("getSyncStateWithMetrics")).isEmpty());
        for (const QJsonObject &r : standin::records())
            QVERIFY2(!standin::rawOf(r).contains(kept.toUtf8()), "the kept token went to the other edition");

        // Without arguments the special answers are dropped, so the first host is reachable again.
        QVERIFY(answer());
        QVERIFY(m_bench.restart());
        QCOMPARE(NCore::serviceHost(), NCore::internationalHost());
        QVERIFY(ALogin::isLoggedIn());
        QCOMPARE(QString::fromUtf8(NUser::authToken()), kept);
    }

    // A refusal that names the password is the password's, whatever its code.
    void passwordRefusedWithAnotherCode()
    {
        // The service refuses with a different error code but still names the password as the
        // parameter. The outcome must match that of a wrong password: the same result and a
        // forgotten secret.
        QVERIFY(answer({{QStringLiteral("calls"),
                         QJsonObject{{QStringLiteral("authenticateLongSession"),
                                      QJsonObject{{"userException", QJsonArray{2, "password"}}}}}}}));
        QCOMPARE(m_bench.loginWith(password()), log_invalid_auth);
        QVERIFY(ALogin::secret().isEmpty());
    }

    void refusedCertificates_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::newRow("expired") << "expired";
        QTest::newRow("self-signed") << "selfSigned";
        QTest::newRow("wrong name") << "wrongName";
    }
    // All three kinds of bad certificate must give the same result, and the login request with the
    // password must not go out.
    void refusedCertificates()
    {
        QFETCH(QString, certificate);
        QVERIFY(answer({{QStringLiteral("tls"), certificate}}));
        QCOMPARE(m_bench.loginWith(password()), log_invalid_cert);
        QVERIFY(!ALogin::isLoggedIn());
        // Leaves time for a late request to arrive, since the checks below are for absence.
        QTest::qWait(200);
        QVERIFY(requestsOf(QStringLiteral("authenticateLongSession")).isEmpty());
        // Widens the check from the login call to any request recorded as sent over TLS.
        for (const QJsonObject &r : standin::records())
            QVERIFY2(!r.value(QStringLiteral("tls")).toBool(), "a request went over the refused connection");
        // The text stops at the bracket because the error list inside it depends on the row.
        QVERIFY(logText().contains("NUser onSslError, host=www.jandrove.com, errors("));
    }

    // The usage report after a login goes out as a signed GET (the user is
    // not logged in yet when it is sent); a 200 settles what it carried.
    void reportAfterLogin_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("500") << 500;
    }
    // Shows what happens to the session count: 200 clears it to 0, while 500 leaves the 1 in place
    // for a later report.
    void reportAfterLogin()
    {
        QFETCH(int, status);
        QVERIFY(answer({{QStringLiteral("metrics"), status}}));
        QCOMPARE(m_bench.loginWith(password()), log_ok);
        // The report runs after the login returns; until nothing is in flight the count is not
        // final.
        QTRY_COMPARE(sessionsInFlight(), 0);
        QCOMPARE(sessionCount(), status == 200 ? 0 : 1);
        const QList<QJsonObject> gets = metricsRequests();
        QCOMPARE(gets.size(), 1);
        const QJsonObject metrics = gets.first().value(QStringLiteral("metrics")).toObject();
        // The service itself checks the field order, signature and key and records the verdicts
        // read here.
        QVERIFY(metrics.value(QStringLiteral("orderOk")).toBool());
        QVERIFY(metrics.value(QStringLiteral("signatureOk")).toBool());
        QVERIFY(metrics.value(QStringLiteral("consumerKeyOk")).toBool());
        const QJsonArray fields = metrics.value(QStringLiteral("fields")).toArray();
        // Fields are pairs of name and value in sending order, so they are read by position and
        // the value is at index 1.
        QCOMPARE(fields.at(0).toArray().at(1).toString(), QStringLiteral("sessions"));
        QCOMPARE(fields.at(2).toArray().at(1).toString(), deviceIdentifier());
        QCOMPARE(fields.at(3).toArray().at(1).toString(), QStringLiteral("1"));
        // This field is the sending time in seconds since the epoch; a minute of difference is
        // allowed.
        const qint64 sent = fields.at(4).toArray().at(1).toString().toLongLong();
        QVERIFY(qAbs(sent - QDateTime::currentSecsSinceEpoch()) < 60);
        const QJsonObject request = gets.first();
        QVERIFY(request.value(QStringLiteral("tls")).toBool());
        QCOMPARE(request.value(QStringLiteral("host")).toString(), metricsEndpoint().host());
        QVERIFY(request.value(QStringLiteral("target")).toString().startsWith(QStringLiteral("/r?t=sessions&a=")));
        QCOMPARE(headerOf(request, QStringLiteral("User-Agent")), NCore::userAgentString());
        QVERIFY(logText().contains("METRICS: reporting 1 session(s)"));
        QVERIFY(logText().contains(QStringLiteral("METRICS: request returns status = %1").arg(status).toLatin1()));
    }

    // Logged in, the count goes with the note store's sync call instead,
    // with the session's token, and no GET is sent.
    void reportWhileLoggedIn()
    {
        QCOMPARE(m_bench.loginWith(password()), log_ok);
        // The login sends a report of its own. Unless it has settled first, its session could be
        // added to the two recorded below and its GET could turn up among the requests.
        QTRY_COMPARE(sessionsInFlight(), 0);
        QCOMPARE(sessionCount(), 0);
        auto *note = new SyncNoteClient;
        ALogin::setNoteClient(note);
        // Connected before the report is started, so the signal cannot be missed.
        QSignalSpy synced(note, &INoteClient::onSyncState);
        // From here on the records hold just what the logged-in report sends, which the check for
        // no GET relies on.
        standin::clearRecords();
        // Two times half an hour apart are recorded as two sessions, the number expected in the
        // sync call.
        QVERIFY(recordSessionAt(QDateTime::currentDateTime().addSecs(1800)));
        QVERIFY(recordSessionAt(QDateTime::currentDateTime().addSecs(3600)));
        reportSessions();
        reportSessions();  // nothing new to carry: no second call
        QVERIFY(synced.wait(10000));
        QCOMPARE(note->syncs, 1);
        QCOMPARE(sessionCount(), 0);
        QVERIFY(synced.first().first().toInt() > 100);
        const QList<QJsonObject> syncs = requestsOf(QStringLiteral("getSyncStateWithMetrics"));
        QCOMPARE(syncs.size(), 1);
        // The path is that of the note store address received at login, not the one used for the
        // login itself.
        QCOMPARE(syncs.first().value(QStringLiteral("requestLine")).toString(),
                 QStringLiteral("POST /shard/s1/notestore HTTP/1.1"));
        const QJsonObject args = argsOf(syncs.first());
        QCOMPARE(args.value(QStringLiteral("authenticationToken")).toString(), QString::fromUtf8(NUser::authToken()));
        QCOMPARE(args.value(QStringLiteral("clientMetrics")).toObject().value(QStringLiteral("sessions")).toInt(), 2);
        QVERIFY(metricsRequests().isEmpty());
        // This log text belongs to the GET report, so it must not appear for these two sessions.
        QVERIFY(!logText().contains("METRICS: reporting 2"));
    }

    // Starts with a token and address from an earlier login in the settings. Logging in with the
    // option off must clear the stored token, while the new session stays usable in memory.
    void staySignedInOffRemovesAnEarlierToken()
    {
        AppSettings::instance()->setLongAuthToken(QStringLiteral("S=s1:U=1:E=0:C=old:1"));
        AppSettings::instance()->setNoteUrl(QStringLiteral("https://www.jandrove.com/shard/s1/notestore"));
        AppSettings::instance()->setStayLogIn(false);
        QCOMPARE(m_bench.loginWith(password()), log_ok);
        QVERIFY(!AppSettings::instance()->hasLongAuthToken());
        QVERIFY(NUser::hasSession());
    }

    void staySignedInKeepsTheSession_data()
    {
        QTest::addColumn<int>("privilege");
        QTest::newRow("free") << 1;
        QTest::newRow("premium") << 3;
    }
    // Logs in with the option on, compares what was saved, then restarts and expects the same
    // session. Both account kinds must behave alike apart from the premium flag.
    void staySignedInKeepsTheSession()
    {
        QFETCH(int, privilege);
        // Must be set before the login, whose reply carries the account.
        QVERIFY(answer({{QStringLiteral("account"), QJsonObject{{QStringLiteral("privilege"), privilege}}}}));
        AppSettings::instance()->setStayLogIn(true);
        QCOMPARE(m_bench.loginWith(password()), log_ok);
        AppSettings *settings = AppSettings::instance();
        QCOMPARE(settings->longAuthToken(), QString::fromUtf8(NUser::authToken()));
        QCOMPARE(settings->noteUrl(), QStringLiteral("https://www.jandrove.com/shard/s1/notestore"));
        // Privilege 3 counts as premium and 1 does not.
        QCOMPARE(NUser::isPremium(), privilege == 3);
        // A new run restores it without asking the service.
        m_bench.keepTokens();
        // Removes the first login from the records, so the last check speaks of the restart alone.
        standin::clearRecords();
        QVERIFY(m_bench.restart());
        QVERIFY(ALogin::isLoggedIn());
        QCOMPARE(QString::fromUtf8(NUser::authToken()), m_bench.tokens.last());
        QVERIFY(requestsOf(QStringLiteral("authenticateLongSession")).isEmpty());
    }

    // Last: everything this run wrote and printed, searched for the
    // password, every token and the consumer secret.
    void noSecretWasWrittenOrPrinted()
    {
        // Writes pending settings to disk first, because the file is read directly below.
        AppSettings::instance()->sync();
        // With an empty list the loop would have no token to look for.
        QVERIFY(!m_bench.tokens.isEmpty());
        QFile conf(AppSettings::instance()->settings()->fileName());
        QByteArray confText;
        if (conf.open(QIODevice::ReadOnly))
            confText = conf.readAll();
        const QByteArray log = logText();
        // A line known to have been written must be found in both the log and the debug output;
        // searching an empty capture would pass without proving anything.
        QVERIFY(log.contains("JUMA: authenticate succeeded"));
        QVERIFY(debugOutput().contains("JUMA: authenticate succeeded"));
        // A copy, extended by the password and the consumer secret, so the bench's own list stays
        // as it is.
        QStringList secrets = m_bench.tokens;
        secrets << password() << NCore::consumerSecret();
        for (const QString &secret : secrets) {
            const QByteArray bytes = secret.toUtf8();
            QVERIFY2(!log.contains(bytes), qPrintable(QStringLiteral("log holds ") + secret));
            QVERIFY2(!debugOutput().contains(bytes), qPrintable(QStringLiteral("debug output holds ") + secret));
            QVERIFY2(!confText.contains(bytes), qPrintable(QStringLiteral("settings hold ") + secret));
        }
    }
};

QTEST_MAIN(TstServiceSessionLogin)
#include "tst_service_session_login.moc"
