// The start-up checks against the stand-in service: the reachability test,
// every answer to the protocol version check, and the coordinator's retry
// after the check lost its connection.
#include "tests/support/peakmemory.h"
#include <QtTest>


#include "service/session/ncheck.h"
#include "service/session/metrics.h"
#include "loginfixture.h"

using namespace loginbench;

class TstServiceSessionCheck : public QObject
{
    Q_OBJECT
private:
    Bench m_bench;

    // The check's and the coordinator's log lines since `from`.
    QStringList newLogLines(qint64 from) const
    {
        // The offset is a position in the log text, noted just before the call under test, so
        // lines of earlier rows stay out. Lines with another prefix are dropped, METRICS: among
        // them, which is why usageReportReadIsBounded searches logText() directly.
        QStringList out;
        for (const QByteArray &line : logText().mid(from).split('\n'))
            if (line.startsWith("BOOT:") || line.startsWith("JUMA") || line.startsWith("NCheck"))
                out << QString::fromUtf8(line);
        return out;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class: Qt Test then runs none of the test
        // functions.
        if (!standin::available())
            QSKIP("needs the stand-in service (tests/service_stub/in-namespace.sh)");
        m_bench.setUp();
        NCore::resetForTesting();
    }
    void cleanupTestCase() { m_bench.tearDown(); }
    void init()
    {
        // The empty object replaces whatever the previous row set, such as a host that is down. If
        // this fails, Qt Test leaves the row out instead of running it against old controls.
        QVERIFY(standin::setControl(QJsonObject()));
        standin::clearRecords();
    }

    void reachability_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("answers") << false << int(log_ok) << QStringList{QStringLiteral("BOOT: checking connection...")};
        // The lines are compared as a whole list, so a further BOOT:, JUMA or NCheck line, or
        // another order, fails the row.
        QTest::newRow("refuses") << true << int(log_connectionFailure)
                                 << QStringList{QStringLiteral("BOOT: checking connection..."),
                                                QStringLiteral("NCheck onError: host=www.jandrove.com, error=Connection refused"),
                                                QStringLiteral("BOOT: connection failure.")};
    }
    void reachability()
    {
        QFETCH(bool, down);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        if (down)
            QVERIFY(standin::setControl(QJsonObject{{QStringLiteral("down"), QJsonArray{standin::hosts().at(0).second}}}));
        NCheck check;
        QSignalSpy connected(&check, &NCheck::didConnect);
        const qint64 from = logText().size();
        // The spy must exist before this call. QSignalSpy::wait() waits for a new emission, so
        // didConnect has to come from the event loop, after checkConnect() has returned.
        check.checkConnect(false);
        QVERIFY(connected.wait(10000));
        QCOMPARE(int(connected.first().first().value<ELogin>()), status);
        QCOMPARE(newLogLines(from), lines);
        // Only connected: nothing was sent.
        QVERIFY(standin::records(QStringLiteral("request")).isEmpty());
    }

    // Every answer to checkVersion: what is emitted and logged.
    void versionAnswers_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("line");
        auto answer = [](const char *key, const QJsonValue &value) { return QJsonObject{{QLatin1String(key), value}}; };
        QTest::newRow("true") << QJsonObject() << true << "JUMA: Version Check OK";
        QTest::newRow("false") << answer("result", false) << false << "JUMA: ** ERROR ** Version check failed";
        QTest::newRow("in two pieces") << answer("transport", QStringLiteral("split")) << true << "JUMA: Version Check OK";
        QTest::newRow("closed after the reply") << answer("transport", QStringLiteral("close")) << true
                                                << "JUMA: Version Check OK";
        QTest::newRow("chunked") << answer("transport", QStringLiteral("chunked")) << true << "JUMA: Version Check OK";
        // The expected text stops at "error=" because the last log line is compared by its
        // beginning; what follows is left open here, while the exception row below spells it out.
        QTest::newRow("HTTP 500") << answer("transport", QStringLiteral("http500")) << false
                                  << "NCheck PSE: host=www.jandrove.com; error=";
        QTest::newRow("wrong name") << answer("transport", QStringLiteral("wrongName")) << false
                                    << "NCheck PSE: host=www.jandrove.com; error=";
        QTest::newRow("application exception")
            << answer("appException", QJsonArray{6, QStringLiteral("internal error")}) << false
            << "NCheck PSE: host=www.jandrove.com; error=Unknown error; exception=internal error";
    }
    void versionAnswers()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, ok);
        QFETCH(QString, line);
        // The row's answer ends up two levels down, for example {"calls": {"checkVersion":
        // {"result": false}}}.
        QVERIFY(standin::setControl(QJsonObject{{QStringLiteral("calls"),
                                                 QJsonObject{{QStringLiteral("checkVersion"), answer}}}}));
        NCheck check;
        QSignalSpy answers(&check, &NCheck::onVersionCheck);
        QSignalSpy connected(&check, &NCheck::didConnect);
        // The counter belongs to the class, not to the instance, so the test compares against its
        // value before the call: if it reads 4 here, the log must say "time #5" and the counter
        // must end at 5.
        const int before = NCheck::readyReadConnects();
        const qint64 from = logText().size();
        const int debugFrom = debugOutput().size();
        check.checkVersion();
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.first().first().toBool(), ok);
        // Once the service has replied, even with an HTTP error or an exception, the result goes
        // out through onVersionCheck alone. didConnect with a failure is kept for a lost
        // connection or a missing answer, as the next two tests show.
        QVERIFY(connected.isEmpty());
        const QStringList lines = newLogLines(from);
        QCOMPARE(lines.first(), QStringLiteral("BOOT: checking protocol version..."));
        QCOMPARE(lines.at(1), QStringLiteral("NCheck connecting readyRead signal, time #%1").arg(before + 1));
        QVERIFY2(lines.last().startsWith(line), qPrintable(lines.join('\n')));
        QCOMPARE(NCheck::readyReadConnects(), before + 1);
        // Holds for the "false" row alone: in the others the key is absent, and an undefined JSON
        // value does not equal false.
        if (answer.value(QStringLiteral("result")) == QJsonValue(false))
            QVERIFY(debugOutput().mid(debugFrom).contains("JUMA Version Check: not ok!!"));
        // One request per row, so a reply that is split, refused or followed by a close must not
        // make the check send again.
        QCOMPARE(requestsOf(QStringLiteral("checkVersion")).size(), 1);
    }

    // A check that loses its connection tells the coordinator, as a failed
    // reachability test does.
    void connectionLostDuringTheCheck()
    {
        QVERIFY(standin::setControl(QJsonObject{{QStringLiteral("down"), QJsonArray{standin::hosts().at(0).second}}}));
        NCheck check;
        QSignalSpy answers(&check, &NCheck::onVersionCheck);
        QSignalSpy connected(&check, &NCheck::didConnect);
        const qint64 from = logText().size();
        check.checkVersion();
        QVERIFY(connected.wait(10000));
        QCOMPARE(connected.first().first().value<ELogin>(), log_connectionFailure);
        // The failure is reported through one signal, not both; a listener that counted either as
        // an outcome would otherwise handle it twice.
        QVERIFY(answers.isEmpty());
        QCOMPARE(newLogLines(from).last(),
                 QStringLiteral("NCheck onError: host=www.jandrove.com, error=Connection refused"));
    }

    // A check that gets no answer says so, and after how long.
    void versionCheckTimeOutIsLoggedAsSuch()
    {
        QVERIFY(standin::setControl(QJsonObject{
            {QStringLiteral("calls"), QJsonObject{{QStringLiteral("checkVersion"), QJsonObject{{"transport", "silence"}}}}}}));
        NCheck check;
        // The log line below states this value in seconds, 2000 ms as "2 s", so the two have to
        // change together.
        check.setRequestTimeout(2000);
        QSignalSpy connected(&check, &NCheck::didConnect);
        const qint64 from = logText().size();
        check.checkVersion();
        QVERIFY(connected.wait(15000));
        QCOMPARE(connected.first().first().value<ELogin>(), log_connectionFailure);
        QCOMPARE(newLogLines(from).last(),
                 QStringLiteral("NCheck onError: host=www.jandrove.com, error=no answer within 2 s"));
    }

    // The usage report's GET against replies that never end or never come
    // whole: each ends within its byte cap or its deadline, and the report's
    // sessions wait for the next one.
    void usageReportReadIsBounded_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("line");
        QTest::newRow("endless chunked body") << "endlessChunked" << "METRICS: request failed: HTTP reply too large";
        QTest::newRow("header flood") << "headerFlood" << "METRICS: request failed: HTTP reply header too large";
        QTest::newRow("trickle") << "trickle" << "METRICS: request failed: no whole answer within 3 s";
    }
    void usageReportReadIsBounded()
    {
        QFETCH(QString, mode);
        QFETCH(QString, line);
        ALogin::resetForTesting();
        resetMetricsForTesting();
        QVERIFY(standin::setControl(QJsonObject{{QStringLiteral("metricsTransport"), mode},
                                                {QStringLiteral("trickleDelay"), 0.5}}));
        // This instance makes no call itself. The deadline set on it turns up in the trickle row
        // as "within 3 s", so it governs the report's GET too.
        NCheck check;
        check.setRequestTimeout(3000);
        QVERIFY(recordSessionAt(QDateTime::currentDateTime().addSecs(7200)));
        const qint64 from = logText().size();
        // VmHWM is the process's highest resident size so far and does not fall when memory is
        // freed. The difference is therefore growth beyond earlier peaks, and 0 if the row stays
        // below them.
        const qint64 peakBefore = statusKiB("VmHWM:");
        QElapsedTimer clock;
        clock.start();
        reportSessions();
        // Without this check the wait for 0 would pass at once if no report had been started.
        QCOMPARE(sessionsInFlight(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(sessionsInFlight(), 0, 20000);
        const qint64 elapsed = clock.elapsed();
        const qint64 peak = statusKiB("VmHWM:") - peakBefore;
        // The failed report must not use up its session: the one recorded above is still there to
        // be sent later.
        QCOMPARE(sessionCount(), 1);
        QVERIFY2(logText().mid(from).contains(line.toUtf8()), logText().mid(from).constData());
        QTRY_VERIFY_WITH_TIMEOUT(!standin::records(QStringLiteral("stream")).isEmpty(), 10000);
        const QJsonObject stream = standin::records(QStringLiteral("stream")).last();
        const qint64 sent = qint64(stream.value(QStringLiteral("bytes")).toDouble());
        qInfo("%s: ended after %lld ms, the stand-in sent %lld bytes, peak resident +%lld KiB", qPrintable(mode),
              elapsed, sent, peak);
        QVERIFY(elapsed < 10000);
        // The units differ: the peak is in KiB, so this limit is 32 MiB, while the amount sent is
        // in bytes and limited to 64 MiB.
        QVERIFY2(peak < 32 * 1024, qPrintable(QString::number(peak)));
        QVERIFY2(sent < 64 * 1024 * 1024, qPrintable(QString::number(sent)));
    }

    // The coordinator: the edition answered, then its version check could
    // not connect. The bootstrap counts as failed, and the next login
    // attempt starts it again instead of waiting for an answer that never
    // comes.
    void failedCheckIsRetriedByTheNextLogin()
    {
        ALogin::resetForTesting();
        NUser::resetSessionForTesting();
        resetMetricsForTesting();
        AppSettings::instance()->settings()->clear();
        QVERIFY(answer());
        const qint64 from = logText().size();
        ALogin *login = ALogin::instance();
        m_bench.login = login;
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 3, 5000);
        // The host goes down only after state 3 has been seen, so that the step before the version
        // check already has its answer and the check is what fails.
        QVERIFY(standin::setControl(QJsonObject{{QStringLiteral("down"), QJsonArray{standin::hosts().at(0).second}}}));
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 5000);
        QVERIFY(!ALogin::isBootstrapOk());
        QVERIFY(!ALogin::versionChecked());
        QCOMPARE(newLogLines(from).last(), QStringLiteral("BOOT: bootstrap failed"));

        QVERIFY(answer());
        QCOMPARE(m_bench.loginWith(password()), log_ok);
        QVERIFY(ALogin::isBootstrapOk());
        QVERIFY(ALogin::versionChecked());
        // The first check was refused a connection and left no request behind, so the single one
        // recorded here is the retry's.
        QCOMPARE(requestsOf(QStringLiteral("checkVersion")).size(), 1);
        QCOMPARE(requestsOf(QStringLiteral("authenticateLongSession")).size(), 1);
    }
};

QTEST_MAIN(TstServiceSessionCheck)
#include "tst_service_session_check.moc"
