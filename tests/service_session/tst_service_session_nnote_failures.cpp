// The note client through the stand-in service when things go wrong: every
// answer of the service, late and cut replies, refused certificates and an
// unreachable note store.
#include "tests/support/peakmemory.h"
#include <QtTest>


#include "notebench.h"

namespace {



} // namespace

using namespace notebench;

class TstServiceSessionNNoteFailures : public QObject
{
    Q_OBJECT
    Bench m_bench;

    // One client serves the whole process, so a time-out or a running call left behind by one test
    // would be met by the next.
    NNote *note() { return NNote::instance(); }

private slots:
    void initTestCase()
    {
        if (!standin::available())
            QSKIP("needs the stand-in service (tests/service_stub/in-namespace.sh)");
        m_bench.setUp();
    }
    void cleanupTestCase()
    {
        // The host goes first, while what tearDown() takes apart is still standing.
        m_bench.host.reset();
        m_bench.tearDown();
    }
    // Qt Test runs this before each data row as well as each function, so counts such as one entry
    // in host->closed start afresh. If start() fails, the row is not run.
    void init() { QVERIFY(m_bench.start()); }

    void serviceAnswers_data()
    {
        QTest::addColumn<QJsonObject>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("exception");
        // Wraps code and parameter as the control expects them: user(9, "password") gives
        // {"userException": [9, "password"]}.
        const auto user = [](int code, const char *parameter) {
            return QJsonObject{{"userException", QJsonArray{code, parameter}}};
        };
        // Code 9 alone does not settle the status. With the parameter authenticationToken it means
        // log_2factor_expired, with password in the next row log_auth_expired.
        QTest::newRow("auth expired, token") << user(9, "authenticationToken") << int(log_2factor_expired)
                                             << "AUTH_EXPIRED, parameter: authenticationToken";
        QTest::newRow("auth expired, password") << user(9, "password") << int(log_auth_expired)
                                                << "AUTH_EXPIRED, parameter: password";
        QTest::newRow("invalid auth") << user(8, "anything") << int(log_invalid_auth) << "INVALID_AUTH";
        QTest::newRow("permission denied") << user(3, "Note") << int(log_permission_denied) << "PERMISSION_DENIED";
        QTest::newRow("data required") << user(5, "Note.title") << int(log_unknown) << "DATA_REQUIRED";
        // A code without a name is logged by its number. That says nothing about its status: 17
        // ends as log_unknown, while 11, logged the same way, has a status of its own.
        QTest::newRow("unnamed code") << user(17, "x") << int(log_unknown) << "Error code #17";
        QTest::newRow("system exception") << QJsonObject{{"systemException", QJsonArray{1, "down"}}}
                                          << int(log_unknown) << "Default TException.";
        // The service's own answers: the quota and a note it does not hold.
        QTest::newRow("quota reached") << user(11, "Note") << int(log_quota_reached) << "Error code #11, parameter: Note";
        QTest::newRow("not found") << QJsonObject{{"notFoundException", QJsonArray{"Note.guid", "k"}}}
                                   << int(log_not_found) << "JUMANotFoundException, identifier: Note.guid";
        QTest::newRow("application exception") << QJsonObject{{"appException", QJsonArray{6, "internal"}}}
                                               << int(log_unknown) << "internal";
        QTest::newRow("HTTP 500") << QJsonObject{{"transport", "http500"}} << int(log_unknown) << "";
        QTest::newRow("wrong call name") << QJsonObject{{"transport", "wrongName"}} << int(log_unknown) << "";
        // The library reads only announced or chunked bodies.
        QTest::newRow("no length, closed") << QJsonObject{{"transport", "noLength"}} << int(log_unknown) << "";
    }

    void serviceAnswers()
    {
        QFETCH(QJsonObject, mode);
        QFETCH(int, status);
        QFETCH(QString, exception);
        QVERIFY(Bench::answer(callMode(QStringLiteral("createNote"), mode)));
        Doc doc;
        DBrovix *d = doc.document();
        // Both signals are watched because a failure has to show up once on each of them, with the
        // same status.
        QSignalSpy created(note(), &NNote::onNoteCreated);
        QSignalSpy failures(note(), &INoteClient::netFailure);
        // A share is asked for on purpose; without that request, finding createNote as the only
        // call would prove nothing about the share being dropped.
        d->createNote(doc.rendered(), shareCopyUrl);
        QCOMPARE(outcome(created), status);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(int(failures.first().first().value<ELogin>()), status);
        // The failed save must leave the document unsaved and without a guid, or it would pass for
        // a note the service holds.
        QVERIFY(d->dirty);
        QVERIFY(d->noteGuid.isEmpty());
        QCOMPARE(m_bench.host->closed, QList<bool>{false});
        // No share follows a failed create.
        QCOMPARE(noteStoreCalls(), QStringList{"createNote"});
        const QStringList pse = logLines(QStringLiteral("** PSE ** "));
        QCOMPARE(pse.size(), 1);
        QVERIFY2(pse.first().startsWith(QStringLiteral("** PSE ** call_createNote: host=www.jandrove.com -- error: ")),
                 qPrintable(pse.first()));
        // contains() allows more text after the expected part, which is why the INVALID_AUTH row
        // can leave out the parameter.
        QVERIFY2(pse.first().contains(QStringLiteral(" -- exception: ") + exception), qPrintable(pse.first()));
        // Idle again: the next call goes out.
        QCOMPARE(note()->callType(), NNote::call_none);
    }

    void repliesThatComeLateOrClose_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::newRow("split, seconds apart") << "split";
        QTest::newRow("closed after the reply") << "close";
        QTest::newRow("chunked") << "chunked";
    }

    void repliesThatComeLateOrClose()
    {
        QFETCH(QString, transport);
        QJsonObject control = callMode(QStringLiteral("createNote"), QJsonObject{{"transport", transport}});
        // The delay is in seconds, so 2.0 matches the 2000 ms checked below. It is sent with all
        // rows, but only the split row measures time.
        control.insert(QStringLiteral("splitDelay"), 2.0);
        QVERIFY(Bench::answer(control));
        Doc doc;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        QElapsedTimer clock;
        clock.start();
        doc.document()->createNote(doc.rendered(), -1);
        QCOMPARE(outcome(created), int(log_ok));
        // Without this check a reply that arrived in one piece would pass as a split one.
        if (transport == QLatin1String("split"))
            QVERIFY(clock.elapsed() >= 2000);
        QVERIFY(!doc.document()->noteGuid.isEmpty());
    }

    void refusedCertificate_data()
    {
        QTest::addColumn<QString>("tls");
        QTest::newRow("expired") << "expired";
        QTest::newRow("self-signed") << "selfSigned";
        QTest::newRow("wrong name") << "wrongName";
    }

    void refusedCertificate()
    {
        QFETCH(QString, tls);
        // The setting stands at the top level and not under a call name, since the handshake comes
        // before any call.
        QVERIFY(Bench::answer(QJsonObject{{"tls", tls}}));
        Doc doc;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        doc.document()->createNote(doc.rendered(), -1);
        QCOMPARE(outcome(created), int(log_invalid_cert));
        // The note must not leave the client over a refused connection. The tlsFailed record below
        // shows that a handshake was tried, so the empty list does not merely mean that nobody
        // connected.
        QVERIFY(noteStoreCalls().isEmpty());
        QVERIFY(!standin::records(QStringLiteral("tlsFailed")).isEmpty());
        QCOMPARE(logLines(QStringLiteral("NNote onSslErrors: host=www.jandrove.com, ")).size(), 1);
        QVERIFY(Bench::answer(QJsonObject()));
    }

    void unreachableNoteStore()
    {
        QVERIFY(Bench::answer(QJsonObject{{"down", QJsonArray{"127.0.0.2"}}}));
        Doc doc;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        doc.document()->createNote(doc.rendered(), -1);
        // A store that cannot be reached gives log_unknown, unlike one that accepts the request
        // and stays silent, which gives log_connectionFailure in hungNoteStore().
        QCOMPARE(outcome(created), int(log_unknown));
        QCOMPARE(logLines(QStringLiteral("NNote onError: host=www.jandrove.com, error=")).size(), 1);
        QVERIFY(Bench::answer(QJsonObject()));
    }

    // A reply to a save of a quarter of a million empty resources in 60 MB:
    // the save fails without the memory those records would take, and what
    // the call took is given back.
    void hostileCreateReplyFailsSmall()
    {
        QJsonObject control = callMode(QStringLiteral("createNote"), QJsonObject{{"transport", "hostileList"}});
        // 250000 records with 233 bytes of padding come to 58.25 million bytes, the bulk of the 60
        // MB.
        control.insert(QStringLiteral("hostileCount"), 250000);
        control.insert(QStringLiteral("hostilePad"), 233);
        QVERIFY(Bench::answer(control));
        Doc doc;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        // VmHWM is the highest resident size the process has had so far, so the difference taken
        // later counts only what this call adds above the former peak. VmRSS is the present size
        // and can fall again.
        const qint64 peakBefore = statusKiB("VmHWM:");
        const qint64 residentBefore = statusKiB("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        doc.document()->createNote(doc.rendered(), -1);
        QCOMPARE(outcome(created), int(log_unknown));
        const qint64 elapsed = clock.elapsed();
        const qint64 peak = statusKiB("VmHWM:") - peakBefore;
        const qint64 kept = statusKiB("VmRSS:") - residentBefore;
        qInfo("hostile createNote reply: failed after %lld ms, peak resident +%lld KiB, %lld KiB kept after the call",
              elapsed, peak, kept);
        QVERIFY(doc.document()->dirty);
        QVERIFY(doc.document()->noteGuid.isEmpty());
        // 48 MiB is less than the reply itself, so a client that kept the whole reply in memory
        // would fail here too.
        QVERIFY2(peak < 48 * 1024, qPrintable(QString::number(peak)));
        QVERIFY2(kept < 24 * 1024, qPrintable(QString::number(kept)));
        QVERIFY(Bench::answer(QJsonObject()));
    }

    // A background sync that hangs gives way to the user's save, which goes
    // out at once instead of waiting for the sync's time-out.
    void userSaveDoesNotWaitForAHungSync()
    {
        // 30 s is far above the 10 s that outcome() waits below, so a save that sat out the sync's
        // time-out would fail the test.
        NNote::setRequestTimeoutForTesting(30000);
        QVERIFY(Bench::answer(callMode(QStringLiteral("getSyncStateWithMetrics"), QJsonObject{{"transport", "silence"}})));
        note()->syncWithMetrics(1);
        // The save may start only when the sync request has reached the service; before that there
        // is no hanging call to give way.
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("getSyncStateWithMetrics")).size(), 1, 10000);
        QCOMPARE(note()->callType(), NNote::call_sync);
        Doc doc;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        QElapsedTimer clock;
        clock.start();
        doc.document()->createNote(doc.rendered(), -1);
        QCOMPARE(outcome(created, 10000), int(log_ok));
        qInfo("the save was answered %lld ms after it was asked, the sync hanging", clock.elapsed());
        QVERIFY(!doc.document()->noteGuid.isEmpty());
        QCOMPARE(note()->callType(), NNote::call_none);
        // The sync that gave way must not be left in the queue either.
        QCOMPARE(note()->pendingCount(), 0);
        // Zero brings back the default, which hungNoteStore() expects to be 60000 ms.
        NNote::setRequestTimeoutForTesting(0);
        QVERIFY(Bench::answer(QJsonObject()));
    }

    // A note store that reads the request and never answers: the call fails
    // with status 1 once its time is up and the client takes the next one.
    void hungNoteStore()
    {
        QCOMPARE(NNote::requestTimeout(), 60000);
        NNote::setRequestTimeoutForTesting(1500);
        QVERIFY(Bench::answer(callMode(QStringLiteral("createNote"), QJsonObject{{"transport", "silence"}})));
        Doc hung;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        QSignalSpy failures(note(), &INoteClient::netFailure);
        QElapsedTimer clock;
        clock.start();
        hung.document()->createNote(hung.rendered(), shareCopyUrl);
        QCOMPARE(outcome(created), int(log_connectionFailure));
        // Proves that the time-out ended the call and not an early disconnect.
        QVERIFY(clock.elapsed() >= 1500);
        // Put back before the remaining checks, because a failed check leaves the function at
        // once.
        NNote::setRequestTimeoutForTesting(0);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(note()->callType(), NNote::call_none);
        QVERIFY(hung.document()->noteGuid.isEmpty());
        QVERIFY(hung.document()->dirty);
        QCOMPARE(m_bench.host->closed, QList<bool>{false});
        QCOMPARE(logLines(QStringLiteral("NNote time-out: ")),
                 QStringList{"NNote time-out: host=www.jandrove.com, no answer to call_createNote within 1.5 s"});
        QCOMPARE(noteStoreCalls(), QStringList{"createNote"});

        // The empty object returns the service to normal answers, so the create below shows that
        // the client itself has recovered.
        QVERIFY(Bench::answer(QJsonObject()));
        Doc next;
        QSignalSpy again(note(), &NNote::onNoteCreated);
        next.document()->createNote(next.rendered(), -1);
        QCOMPARE(outcome(again), int(log_ok));
        QVERIFY(!next.document()->noteGuid.isEmpty());
        QCOMPARE(NNote::requestTimeout(), 60000);
    }
};

QTEST_MAIN(TstServiceSessionNNoteFailures)
#include "tst_service_session_nnote_failures.moc"
