// Every answer the stand-in service can give to a login and to a second
// factor, through the program's coordinator and login client, and the
// status each one becomes.
#include <QtTest>

#include "loginfixture.h"

using namespace loginbench;

// One data-driven test: serviceAnswers_data() lists the rows and serviceAnswers() plays each one
// against the service. A row names a call, the answer planted for it, and the status the
// coordinator must report. Failures of the second factor need a successful first round before
// them, so those rows run two rounds.
class TstServiceSessionAnswers : public QObject
{
    Q_OBJECT
private:
    // Shared by all rows; a row gets its own starting state from fresh(), not from a new Bench.
    Bench m_bench;

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase() skips the rows as well, so without the service the program
        // reports a skip instead of a series of failures.
        if (!standin::available())
            QSKIP("needs the stand-in service (tests/service_stub/in-namespace.sh)");
        m_bench.setUp();
    }
    void cleanupTestCase() { m_bench.tearDown(); }

    // Every answer of the service to a login or a second factor, and the
    // status it becomes.
    void serviceAnswers_data()
    {
        QTest::addColumn<QString>("callName");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("status");
        const QString login = QStringLiteral("authenticateLongSession");
        const QString second = QStringLiteral("completeTwoFactorAuthentication");
        // Builds the answer for a refused call: user(5, "password") becomes {"userException": [5,
        // "password"]}.
        auto user = [](int code, const char *parameter) {
            return QJsonObject{{QStringLiteral("userException"), QJsonArray{code, QLatin1String(parameter)}}};
        };
        struct Row { const char *name; QString call; QJsonObject answer; ELogin status; };
        // The same code can end differently in the two rounds: 9 is log_auth_expired at login but
        // log_2factor_expired for the code, and 8 is log_invalid_auth against
        // log_2factor_invalid_code. A result with user id 0 carries no exception, yet counts as
        // log_invalid_auth in both. Among the transport rows, split, close and chunked only change
        // how a good reply arrives, so they must still give log_ok.
        const QList<Row> rows = {
            {"login DATA_REQUIRED", login, user(5, "password"), log_data_required},
            {"login PERMISSION_DENIED", login, user(3, "username"), log_permission_denied},
            {"login AUTH_EXPIRED", login, user(9, "password"), log_auth_expired},
            {"login INVALID_AUTH", login, user(8, "password"), log_invalid_auth},
            {"login code 2 on username", login, user(2, "username"), log_invalid_auth},
            {"login code 2 on password", login, user(2, "password"), log_invalid_auth},
            {"login code 1", login, user(1, ""), log_unknown},
            {"login system exception", login,
             QJsonObject{{QStringLiteral("systemException"), QJsonArray{1, QStringLiteral("down")}}}, log_unknown},
            {"login user id 0", login,
             QJsonObject{{QStringLiteral("result"), QJsonObject{{QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), 0}}}}}},
             log_invalid_auth},
            {"login application exception", login,
             QJsonObject{{QStringLiteral("appException"), QJsonArray{6, QStringLiteral("internal")}}}, log_unknown},
            {"login wrong reply name", login, QJsonObject{{QStringLiteral("transport"), QStringLiteral("wrongName")}}, log_unknown},
            {"login HTTP 500", login, QJsonObject{{QStringLiteral("transport"), QStringLiteral("http500")}}, log_unknown},
            {"login reply in two pieces", login, QJsonObject{{QStringLiteral("transport"), QStringLiteral("split")}}, log_ok},
            {"login reply then close", login, QJsonObject{{QStringLiteral("transport"), QStringLiteral("close")}}, log_ok},
            {"login chunked reply", login, QJsonObject{{QStringLiteral("transport"), QStringLiteral("chunked")}}, log_ok},
            {"code DATA_REQUIRED", second, user(5, "oneTimeCode"), log_data_required},
            {"code PERMISSION_DENIED", second, user(3, "authenticationToken"), log_permission_denied},
            {"code AUTH_EXPIRED", second, user(9, "authenticationToken"), log_2factor_expired},
            {"code INVALID_AUTH", second, user(8, "oneTimeCode"), log_2factor_invalid_code},
            {"code code 2 on username", second, user(2, "username"), log_2factor_invalid_code},
            {"code code 7", second, user(7, "oneTimeCode"), log_unknown},
            {"code system exception", second,
             QJsonObject{{QStringLiteral("systemException"), QJsonArray{1, QStringLiteral("down")}}}, log_unknown},
            {"code user id 0", second,
             QJsonObject{{QStringLiteral("result"), QJsonObject{{QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), 0}}}}}},
             log_invalid_auth},
        };
        // The status travels as int because the column was declared as int; the type given to
        // addColumn, the one streamed here and the one fetched must agree.
        for (const Row &r : rows)
            QTest::newRow(r.name) << r.call << r.answer << int(r.status);
    }
    void serviceAnswers()
    {
        QFETCH(QString, callName);
        QFETCH(QJsonObject, answer);
        QFETCH(int, status);
        // The call name alone decides whether the row needs a second round.
        const bool secondRound = callName == QLatin1String("completeTwoFactorAuthentication");
        // Only the call under test gets a planted answer, for example {"calls":
        // {"authenticateLongSession": {...}}}.
        QJsonObject entries{{QStringLiteral("calls"), QJsonObject{{callName, answer}}}};
        // Setting a code makes the first round end in log_2factor_required, which is what opens
        // the way to the second call.
        if (secondRound)
            entries.insert(QStringLiteral("twoFactorCode"), QStringLiteral("271828"));
        QVERIFY(m_bench.fresh(entries));
        ELogin got = m_bench.loginWith(password());
        // The code submitted equals the planted one, so a failure in this round comes from the
        // planted answer and not from a wrong code.
        if (secondRound) {
            QCOMPARE(got, log_2factor_required);
            got = m_bench.submitCode(QStringLiteral("271828"));
        }
        QCOMPARE(int(got), status);
        // Only log_ok may leave the program logged in; after any other status the session must
        // stay closed.
        QCOMPARE(ALogin::isLoggedIn(), status == log_ok);
        // Exactly one request per row: a failure such as HTTP 500 must not be retried behind the
        // caller's back.
        QCOMPARE(requestsOf(callName).size(), 1);
    }
};

QTEST_MAIN(TstServiceSessionAnswers)
#include "tst_service_session_answers.moc"
