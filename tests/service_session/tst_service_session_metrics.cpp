#include <QtTest>

#include "app/appsettings.h"
#include "service/session/inoteclient.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"
#include "../support/sessionfixture.h"

namespace {
// Stands in for the note client: keeps the session figures it is asked to
// send with the sync call.
class RecordingNoteClient : public INoteClient
{
public:
    QList<int> syncs;
    void syncWithMetrics(int sessions) override { syncs << sessions; }
};

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

// Counting usage sessions with a given clock, the signed report query, and
// the accounting that keeps a count from being lost or sent twice.
class TstServiceSessionMetrics : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        freshSession();
    }
    void cleanupTestCase() { ALogin::resetForTesting(); }

    void signedQuery_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("device");
        QTest::addColumn<qint64>("secs");
        QTest::addColumn<QString>("query");
        // Signatures worked out apart from the program (MD5 of the fields
        // and the build's default consumer secret).
        QTest::newRow("hex device id")
            << 3 << "5d41402abc4b2a76b9719d911017c592" << qint64(1700000000)
            << "t=sessions&a=jd-w32-brovix-new&d=5d41402abc4b2a76b9719d911017c592&c=3&w=1700000000"
               "&g=596b65898226789ee5c8a4a8aa02b5e0";
        QTest::newRow("volume serial") << 12 << "4026531840" << qint64(1234567890)
                                       << "t=sessions&a=jd-w32-brovix-new&d=4026531840&c=12&w=1234567890"
                                          "&g=eb6ac922b3d514f9a080cf063f3ab6c5";
        QTest::newRow("empty device id") << 1 << "" << qint64(0)
                                         << "t=sessions&a=jd-w32-brovix-new&d=&c=1&w=0"
                                            "&g=4f1ee255c87658638167def7445f8fc6";
    }
    void signedQuery()
    {
        QFETCH(int, count);
        QFETCH(QString, device);
        QFETCH(qint64, secs);
        QFETCH(QString, query);
        if (NCore::consumerSecret() != QLatin1String("0000000000000000"))
            QSKIP("this build has its own consumer secret; the vectors are for the default one");
        QCOMPARE(metricsQuery(count, device, secs), query);
        QVERIFY(!query.contains(NCore::consumerSecret()));
    }

    void endpointByServiceKind()
    {
        QCOMPARE(metricsEndpoint().path(), QStringLiteral("/r"));
        QCOMPARE(metricsEndpoint().scheme(), QStringLiteral("https"));
        const QString production = metricsEndpoint().host();
        NCore::resetForTesting();
        NCore::setServerOverride(QStringLiteral("sandbox.stage.example"));
        QVERIFY(!NCore::isProductionService());
        QVERIFY(metricsEndpoint().host() != production);
        NCore::resetForTesting();
    }

    void quarterHours_data()
    {
        QTest::addColumn<QString>("last");   // empty: nothing counted yet
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("counted");
        QTest::newRow("first use") << "" << "2024-03-01 10:01:00" << true;
        QTest::newRow("ten minutes, same quarter") << "2024-03-01 10:01:00" << "2024-03-01 10:11:00" << false;
        QTest::newRow("two minutes, next quarter") << "2024-03-01 10:14:00" << "2024-03-01 10:16:00" << true;
        QTest::newRow("899 s, same quarter") << "2024-03-01 10:00:00" << "2024-03-01 10:14:59" << false;
        QTest::newRow("an hour less a minute, same quarter number")
            << "2024-03-01 10:05:00" << "2024-03-01 11:04:00" << true;
        QTest::newRow("a day later, same minute") << "2024-03-01 10:05:00" << "2024-03-02 10:05:00" << true;
        QTest::newRow("clock back an hour, same quarter") << "2024-03-01 11:05:00" << "2024-03-01 10:06:00" << false;
        QTest::newRow("clock back an hour, other quarter") << "2024-03-01 11:05:00" << "2024-03-01 10:20:00" << true;
        QTest::newRow("same instant") << "2024-03-01 10:05:00" << "2024-03-01 10:05:00" << false;
    }
    void quarterHours()
    {
        QFETCH(QString, last);
        QFETCH(QString, now);
        QFETCH(bool, counted);
        if (!last.isEmpty()) {
            QVERIFY(recordSessionAt(at(qPrintable(last))));
            QCOMPARE(sessionCount(), 1);
        }
        const int before = sessionCount();
        QCOMPARE(recordSessionAt(at(qPrintable(now))), counted);
        QCOMPARE(sessionCount(), before + (counted ? 1 : 0));
        // The time kept is that of the last counted session.
        QCOMPARE(lastSessionTime(), counted ? at(qPrintable(now)) : at(qPrintable(last)));
    }

    void lastTimeSurvivesARestart()
    {
        const QDateTime when = at("2024-03-01 10:14:00");
        QVERIFY(recordSessionAt(when));
        AppSettings::instance()->sync();
        QCOMPARE(AppSettings::instance()->lastUpload(), when.toMSecsSinceEpoch());

        // A new run: nothing counted, the stored time read back.
        AppSettings::resetForTesting();
        resetMetricsForTesting();
        loadLastSessionTime();
        QCOMPARE(lastSessionTime(), when);
        QCOMPARE(sessionCount(), 0);
        QVERIFY(!recordSessionAt(at("2024-03-01 10:14:30")));
        QVERIFY(recordSessionAt(at("2024-03-01 10:15:00")));
        QCOMPARE(sessionCount(), 1);
    }

    void nothingCountedSendsNothing()
    {
        auto *note = new RecordingNoteClient;
        ALogin::setNoteClient(note);
        setLoggedIn(true);
        reportSessions();
        QVERIFY(note->syncs.isEmpty());
        QCOMPARE(sessionsInFlight(), 0);
    }

    // While logged in the count goes with the sync call; a report carries
    // only what no report in flight carries, and its answer subtracts what
    // it carried.
    void countsAreNeitherLostNorDoubled()
    {
        auto *note = new RecordingNoteClient;
        ALogin::setNoteClient(note);
        setLoggedIn(true);

        QVERIFY(recordSessionAt(at("2024-03-01 10:01:00")));
        reportSessions();                       // activation
        QCOMPARE(note->syncs, QList<int>({1}));
        reportSessions();                       // closing right after: nothing new
        QCOMPARE(note->syncs, QList<int>({1}));

        QVERIFY(recordSessionAt(at("2024-03-01 10:16:00")));  // counted while the first report runs
        reportSessions();
        QCOMPARE(note->syncs, QList<int>({1, 1}));
        QCOMPARE(sessionsInFlight(), 2);

        endSessionReport(1, true);              // the first answer
        QCOMPARE(sessionCount(), 1);            // the second session is not wiped out
        endSessionReport(1, false);             // the second report failed
        QCOMPARE(sessionCount(), 1);
        QCOMPARE(sessionsInFlight(), 0);

        reportSessions();                       // so the next report carries it again
        QCOMPARE(note->syncs, QList<int>({1, 1, 1}));
        endSessionReport(1, true);
        QCOMPARE(sessionCount(), 0);
        QCOMPARE(sessionsInFlight(), 0);

        // An answer for more than is in flight (a stale one) takes nothing
        // that a later report has yet to carry.
        QVERIFY(recordSessionAt(at("2024-03-01 10:31:00")));
        endSessionReport(5, true);
        QCOMPARE(sessionCount(), 1);
    }

    void loggedInWithoutNoteClientKeepsTheCount()
    {
        setLoggedIn(true);
        QVERIFY(recordSessionAt(at("2024-03-01 10:01:00")));
        reportSessions();
        QCOMPARE(sessionCount(), 1);
        QCOMPARE(sessionsInFlight(), 0);
    }
};

QTEST_MAIN(TstServiceSessionMetrics)
#include "tst_service_session_metrics.moc"
