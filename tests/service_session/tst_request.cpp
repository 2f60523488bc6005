// The request runner against the stand-in service on the real ports, in a
// private namespace: every way a reply can come (or not), every refused
// certificate, and a hostile reply's memory.

#include "tests/support/peakmemory.h"

#include <functional>
#include <memory>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

#include "app/buildconfig.h"
#include "service/api/notestore_client.h"
#include "service/api/userstore_client.h"
#include "service/session/ncore.h"
#include "service/session/nrequest.h"
#include "standin.h"

using namespace jandrove::juma;

namespace {

const QString kUserPath = QStringLiteral("/juma/user");
const QString kNotePath = QStringLiteral("/shard/s1/notestore");

// Puts one call's mode under "calls" and leaves the other entries of extra beside it:
// {"splitDelay": 2.5} stays at the top level of the control. A "calls" entry already in extra is
// replaced, so a control built here holds the mode of a single call.
QJsonObject callMode(const QString &call, const QJsonObject &mode, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("calls"), QJsonObject{{call, mode}});
    return extra;
}

// The outcome of one request, as the caller's handler saw it.
struct Run
{
    // These defaults are what a wait that ran out returns. Since log_unknown is also a real
    // outcome, count tells the two apart: 0 means that no signal came, 1 that the request ended
    // once.
    ELogin status = log_unknown;
    int count = 0;
    qint64 elapsedMs = 0;
    qint64 receivedAtMs = -1;
};

// The spy is attached after the request was started, so this relies on finished() coming from the
// event loop and not from inside call(). The 40 seconds exceed the runner's default timeout of 30,
// so that its own time-out is seen here as a result. The clock must have been started by the
// caller before the call.
Run waitFor(NRequest &request, const QElapsedTimer &clock, int timeoutMs = 40000)
{
    QSignalSpy finished(&request, &NRequest::finished);
    Run run;
    if (!finished.wait(timeoutMs))
        return run;
    QTest::qWait(50); // a second signal would show here
    run.count = finished.count();
    run.status = finished.first().first().value<ELogin>();
    // Read after the extra 50 ms, so the figure is that much longer than the request itself took.
    run.elapsedMs = clock.elapsed();
    return run;
}

// A login of "anna" with this password; the answer lands in result.
void startLogin(NRequest &request, const NRequest::Target &target, const std::string &password,
                AuthenticationResult &result)
{
    // The password is captured by value because the sending step may run after this function has
    // returned, when a temporary passed in is gone. The result is captured by reference, so the
    // caller must keep it alive until the request has finished.
    request.call<UserStoreClient>(
        target,
        [password](UserStoreClient &c) {
            c.send_authenticateLongSession("anna", password, NCore::consumerKey().toStdString(),
                                           NCore::consumerSecret().toStdString(), "dev", "host", true);
        },
        [&result](UserStoreClient &c) { c.recv_authenticateLongSession(result); });
}

// An exception_ptr can only be examined by throwing it again. Classes derived from T match too; a
// null pointer or an exception of another type gives false, and nothing escapes to the caller.
template <class T>
bool holds(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const T &) {
        return true;
    } catch (...) {
    }
    return false;
}


} // namespace

class TstServiceSessionRequest : public QObject
{
    Q_OBJECT
private:
    QString m_international;
    QString m_kovastin;

    // checkVersion over plain HTTP with the given read delay.
    Run versionCheck(NRequest &request, bool *answer, const QString &host = QString())
    {
        // Started before the call, so the elapsed time covers connecting, sending and the read
        // delay. An empty host means the international one. The answer is written only when the
        // reply decodes without an exception; otherwise the caller's starting value stays.
        QElapsedTimer clock;
        clock.start();
        request.call<UserStoreClient>(
            NRequest::Target{NRequest::Plain, host.isEmpty() ? m_international : host, 80, kUserPath},
            [](UserStoreClient &c) { c.send_checkVersion(NCore::clientName().toStdString(), 1, 24); },
            [answer](UserStoreClient &c) { *answer = c.recv_checkVersion(); });
        return waitFor(request, clock);
    }

private slots:
    // Qt Test finds these slots by name: a function ending in _data supplies the rows for the one
    // it is named after, and init() runs again before every row.
    void initTestCase();
    void init();
    void versionCheckAnswers_data();
    void versionCheckAnswers();
    void requestAsRecorded();
    void readOnceAfterTheDelay();
    void splitReplyWaitsForTheRest();
    void silenceTimesOut();
    void refusedConnection();
    void probe();
    void controlCharactersNeverSent();
    void headerFloodEndsAtTheHeaderLimit();
    void certificates_data();
    void certificates();
    void loginAndSecondRound();
    void loginOutcomes_data();
    void loginOutcomes();
    void metricsSignatureChecked_data();
    void metricsSignatureChecked();
    void noteStorePath();
    void nextRequestFromTheListener();
    void hostileReplyStaysSmall();
    void oversizedReplyRefused();
};

void TstServiceSessionRequest::initTestCase()
{
    QVERIFY2(standin::available(), "run inside tests/service_stub/in-namespace.sh");
    const auto hosts = standin::hosts();
    // Both editions, then the host of the usage reports.
    QCOMPARE(hosts.size(), 3);
    m_international = hosts.at(0).first;
    m_kovastin = hosts.at(1).first;
    QCOMPARE(m_international, NCore::internationalHost());
    QCOMPARE(m_kovastin, NCore::kovastinHost());
    QCOMPARE(hosts.at(2).first, QStringLiteral(BROVIX_METRICS_HOST));
}

void TstServiceSessionRequest::init()
{
    // An empty control removes the modes, certificates and hosts marked as down by the test
    // before. The records go last, so that tests can count requests from zero.
    QVERIFY(standin::setControl({}));
    standin::clearRecords();
}

void TstServiceSessionRequest::versionCheckAnswers_data()
{
    QTest::addColumn<QJsonObject>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("text");
    // The answer column is compared only in rows that end in log_ok, and an empty text means that
    // the exception text is not checked. The other rows carry false merely as a filler.
    const int ok = NRequest::NoFailure, call = NRequest::CallFailed;
    QTest::newRow("true") << QJsonObject() << int(log_ok) << ok << true << QString();
    QTest::newRow("false") << QJsonObject{{"result", false}} << int(log_ok) << ok << false << QString();
    QTest::newRow("exception reply") << QJsonObject{{"appException", QJsonArray{6, "stand-in trouble"}}}
                                     << int(log_unknown) << call << false << "stand-in trouble";
    QTest::newRow("wrong name") << QJsonObject{{"transport", "wrongName"}} << int(log_unknown) << call << false
                                << "TApplicationException: Wrong method name";
    QTest::newRow("http 500") << QJsonObject{{"transport", "http500"}} << int(log_unknown) << call << false
                              << "Bad Status: HTTP/1.1";
    QTest::newRow("close after reply") << QJsonObject{{"transport", "close"}} << int(log_ok) << ok << true
                                       << QString();
    QTest::newRow("chunked") << QJsonObject{{"transport", "chunked"}} << int(log_ok) << ok << true << QString();
    // The library reads only announced or chunked bodies.
    QTest::newRow("no length, closed") << QJsonObject{{"transport", "noLength"}} << int(log_unknown) << call
                                       << false << QString();
}

void TstServiceSessionRequest::versionCheckAnswers()
{
    QFETCH(QJsonObject, mode);
    QFETCH(int, status);
    QFETCH(int, failure);
    QFETCH(bool, answer);
    QFETCH(QString, text);
    QVERIFY(standin::setControl(callMode(QStringLiteral("checkVersion"), mode)));
    NRequest request;
    request.setReadDelay(200);
    // Starts as the opposite of the expected answer, so the comparison below can hold only if the
    // reply really set it. In the row "false" it starts as true and must have been turned over.
    bool got = !answer;
    const Run run = versionCheck(request, &got);
    QCOMPARE(run.count, 1);
    QCOMPARE(int(run.status), status);
    QCOMPARE(int(request.failure()), failure);
    if (status == log_ok)
        QCOMPARE(got, answer);
    if (!text.isEmpty())
        QVERIFY2(request.exceptionText().contains(text), qPrintable(request.exceptionText()));
    // Checked in both directions: the two rows with a faulty Thrift message must hold this type,
    // while the HTTP 500 row, the row without a length and the successful rows must not.
    QCOMPARE(holds<apache::thrift::TApplicationException>(request.exception()),
             mode.contains(QLatin1String("appException")) || mode.value("transport") == "wrongName");
    // By the time the caller has seen the result the runner must be idle again and must have let
    // go of its socket, or it could not take another request.
    QVERIFY(!request.isBusy());
    QCOMPARE(request.socket(), nullptr);
}

// The 90-byte request and its header exactly as the service received them.
void TstServiceSessionRequest::requestAsRecorded()
{
    NRequest request;
    request.setReadDelay(100);
    bool got = false;
    QCOMPARE(int(versionCheck(request, &got).status), int(log_ok));
    const QList<QJsonObject> requests = standin::records();
    QCOMPARE(requests.size(), 1);
    const QJsonObject r = requests.first();
    // Compared as one block, so the order of the lines, their spelling and the closing empty line
    // all count. No user agent is set on this runner, which makes the last line its default value.
    const QByteArray header = "POST /juma/user HTTP/1.1\r\n"
                              "Host: " + m_international.toLatin1() + "\r\n"
                              "Content-Type: application/x-thrift\r\n"
                              "Content-Length: 90\r\n"
                              "Accept: application/x-thrift\r\n"
                              "Connection: keep-alive\r\n"
                              "User-Agent: Jandrove Brovix/Win32-0.1\r\n\r\n";
    QCOMPARE(r.value("rawHeader").toString().toLatin1(), header);
    // The message header takes 24 bytes: 4 for version and type, 4 for the name's length, 12 for
    // "checkVersion" and 4 for the sequence number. The client name adds 3 + 4 + 48 = 55, the two
    // 16-bit versions 5 each, and the stop byte 1: 24 + 55 + 10 + 1 = 90.
    QCOMPARE(standin::bodyOf(r).size(), 90);
    QCOMPARE(r.value("local").toString(), standin::hosts().at(0).second + ":80");
    const QJsonObject call = r.value("call").toObject();
    QCOMPARE(call.value("name").toString(), QStringLiteral("checkVersion"));
    QCOMPARE(call.value("type").toInt(), 1);
    QCOMPARE(call.value("seqid").toInt(), 0);
    QCOMPARE(call.value("bytesLeft").toInt(), 0);
    const QJsonObject args = call.value("args").toObject();
    QCOMPARE(args.value("clientName").toString(), QStringLiteral("Brovix Win32/2.3.2.176; Windows/Windows 7 SP 1; "));
    QCOMPARE(args.value("jumaVersionMajor").toInt(), 1);
    QCOMPARE(args.value("jumaVersionMinor").toInt(), 24);
}

// With the default delay the reply is read once, 1500 ms after it came.
void TstServiceSessionRequest::readOnceAfterTheDelay()
{
    NRequest request;
    QCOMPARE(request.readDelay(), 1500);
    QCOMPARE(request.timeout(), 30000);
    int reads = 0;
    QElapsedTimer clock;
    clock.start();
    // Taken inside the receiving step, because the time measured by waitFor() would include its
    // own extra wait and could hide a read that came too early.
    qint64 readAt = 0;
    request.call<UserStoreClient>(
        NRequest::Target{NRequest::Plain, m_kovastin, 80, kUserPath},
        [](UserStoreClient &c) { c.send_checkVersion("x", 1, 24); },
        [&](UserStoreClient &c) {
            ++reads;
            readAt = clock.elapsed();
            QVERIFY(c.recv_checkVersion());
        });
    const Run run = waitFor(request, clock);
    QCOMPARE(int(run.status), int(log_ok));
    QCOMPARE(reads, 1);
    // The lower bound is the default delay. The upper one leaves room for a slow machine yet stays
    // far below the 30-second timeout, so a reply picked up only at the end of that time would
    // fail.
    QVERIFY2(readAt >= 1500 && readAt < 5000, qPrintable(QString::number(readAt)));
    QCOMPARE(standin::records().first().value("host").toString(), m_kovastin);
}

// Half a reply, then the rest seconds later: read once it is whole.
void TstServiceSessionRequest::splitReplyWaitsForTheRest()
{
    QVERIFY(standin::setControl(callMode(QStringLiteral("checkVersion"), {{"transport", "split"}},
                                         {{"splitDelay", 2.5}})));
    NRequest request;
    request.setReadDelay(300);
    bool got = false;
    const Run run = versionCheck(request, &got);
    QCOMPARE(int(run.status), int(log_ok));
    QVERIFY(got);
    QVERIFY2(run.elapsedMs >= 2500, qPrintable(QString::number(run.elapsedMs)));
}

void TstServiceSessionRequest::silenceTimesOut()
{
    QVERIFY(standin::setControl(callMode(QStringLiteral("checkVersion"), {{"transport", "silence"}})));
    NRequest request;
    request.setReadDelay(100);
    request.setTimeout(1500);
    bool got = false;
    const Run run = versionCheck(request, &got);
    QCOMPARE(run.count, 1);
    // Running out of time has a status of its own; a refused connection ends in log_unknown
    // instead, as refusedConnection() expects. The failure kind separates the cases further.
    QCOMPARE(int(run.status), int(log_connectionFailure));
    QCOMPARE(int(request.failure()), int(NRequest::TimedOut));
    QVERIFY(run.elapsedMs >= 1500 && run.elapsedMs < 10000);
    QCOMPARE(standin::records().size(), 1); // it was sent
}

void TstServiceSessionRequest::refusedConnection()
{
    // The control takes an address for "down", while the request names the host, so the name must
    // resolve to that address for the refusal to happen.
    QVERIFY(standin::setControl({{"down", QJsonArray{standin::hosts().at(1).second}}}));
    NRequest request;
    bool got = false;
    const Run run = versionCheck(request, &got, m_kovastin);
    QCOMPARE(int(run.status), int(log_unknown));
    QCOMPARE(int(request.failure()), int(NRequest::SocketFailed));
    QCOMPARE(int(request.socketError()), int(QAbstractSocket::ConnectionRefusedError));
    QVERIFY(!request.socketErrorString().isEmpty());
}

void TstServiceSessionRequest::probe()
{
    QVERIFY(standin::setControl({{"down", QJsonArray{standin::hosts().at(1).second}}}));
    NRequest request;
    // Counts the sockets made by the first probe alone, as it is read before the second probe
    // starts.
    QSignalSpy created(&request, &NRequest::socketCreated);
    QElapsedTimer clock;
    clock.start();
    request.probe(NRequest::Plain, m_international, 80);
    QCOMPARE(int(waitFor(request, clock).status), int(log_ok));
    QCOMPARE(created.count(), 1);
    clock.restart();
    request.probe(NRequest::Plain, m_kovastin, 80);
    QCOMPARE(int(waitFor(request, clock).status), int(log_unknown));
    QCOMPARE(int(request.socketError()), int(QAbstractSocket::ConnectionRefusedError));
    QCOMPARE(standin::records().size(), 0);
    // Only the first probe reached a listening port, hence one connection. The empty request list
    // above it shows that a probe connects without sending any HTTP.
    QCOMPARE(standin::records(QStringLiteral("connection")).size(), 1);
}

void TstServiceSessionRequest::certificates_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<int>("status");
    QTest::newRow("good") << "good" << int(log_ok);
    // Whatever is wrong with the certificate, the caller gets the same status; the detail is left
    // in sslErrors().
    QTest::newRow("expired") << "expired" << int(log_invalid_cert);
    QTest::newRow("self-signed") << "selfSigned" << int(log_invalid_cert);
    QTest::newRow("wrong name") << "wrongName" << int(log_invalid_cert);
}

// Any certificate error refuses the connection before a byte of the
// request leaves.
void TstServiceSessionRequest::certificates()
{
    QFETCH(QString, certificate);
    QFETCH(int, status);
    QVERIFY(standin::setControl({{"tls", certificate}}));
    NRequest request;
    request.setReadDelay(100);
    // Set here because the default differs from what the program sends in its own name; the good
    // row looks for this value in the recorded headers.
    request.setUserAgent(NCore::userAgentString());
    AuthenticationResult result;
    QElapsedTimer clock;
    clock.start();
    startLogin(request, NRequest::Target{NRequest::Tls, m_international, 443, kUserPath}, "pw", result);
    const Run run = waitFor(request, clock);
    QCOMPARE(run.count, 1);
    QCOMPARE(int(run.status), status);
    if (status == log_ok) {
        QCOMPARE(result.user.id, 12345);
        QCOMPARE(standin::records().size(), 1);
        const QJsonObject tls = standin::records(QStringLiteral("tlsConnection")).value(0);
        QVERIFY2(QStringList({"TLSv1.2", "TLSv1.3"}).contains(tls.value("version").toString()),
                 qPrintable(tls.value("version").toString()));
        // Each recorded header is a pair of name and value. The user agent is expected in the last
        // pair, the same place it has in requestAsRecorded().
        QCOMPARE(standin::records().first().value("headers").toArray().last().toArray().at(1).toString(),
                 NCore::userAgentString());
    } else {
        QCOMPARE(int(request.failure()), int(NRequest::CertificateRefused));
        QVERIFY(!request.sslErrors().isEmpty());
        QTest::qWait(200);
        QCOMPARE(standin::records().size(), 0);
        QCOMPARE(standin::records(QStringLiteral("tlsConnection")).size(), 0);
    }
}

// A login that needs a second factor, then the second round on the same
// runner: the first round's chain is released first.
void TstServiceSessionRequest::loginAndSecondRound()
{
    QVERIFY(standin::setControl({{"password", "right"}, {"twoFactorCode", "123456"}}));
    NRequest request;
    request.setReadDelay(100);
    const NRequest::Target target{NRequest::Tls, m_kovastin, 443, kUserPath};
    AuthenticationResult first;
    QElapsedTimer clock;
    clock.start();
    startLogin(request, target, "right", first);
    // The runner reports log_ok although the user is not logged in yet: its status says only that
    // the call returned a result. That a code is still needed stands in the result, and because
    // the field is optional its __isset flag is tested first.
    QCOMPARE(int(waitFor(request, clock).status), int(log_ok));
    QVERIFY(first.__isset.secondFactorRequired && first.secondFactorRequired);

    AuthenticationResult second;
    clock.restart();
    // Copied out of the first result and then captured by value, so the sending step does not
    // depend on that object, which is used again for the third login.
    const std::string token = first.authenticationToken;
    request.call<UserStoreClient>(
        target, [token](UserStoreClient &c) { c.send_completeTwoFactorAuthentication(token, "123456", "dev", "host"); },
        [&second](UserStoreClient &c) { c.recv_completeTwoFactorAuthentication(second); });
    QCOMPARE(int(waitFor(request, clock).status), int(log_ok));
    QCOMPARE(second.user.username, std::string("anna"));
    // The service returns a full URL on the host that was asked, not just a path; a caller that
    // needs an NRequest::Target has to take the path out of it.
    QCOMPARE(second.noteStoreUrl, "https://" + m_kovastin.toStdString() + "/shard/s1/notestore");

    // A wrong password: the user exception comes back as the call's failure.
    clock.restart();
    startLogin(request, target, "wrong", first);
    QCOMPARE(int(waitFor(request, clock).status), int(log_unknown));
    QVERIFY(holds<JUMAUserException>(request.exception()));
    // The text is the library's general one and says nothing about the cause. The error code and
    // parameter must be read from the exception object.
    QCOMPARE(request.exceptionText(), QStringLiteral("Default TException."));
    QCOMPARE(standin::records().size(), 3);
}

void TstServiceSessionRequest::loginOutcomes_data()
{
    QTest::addColumn<QJsonObject>("mode");
    QTest::addColumn<QString>("thrown"); // empty: a result
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("userId");
    // The code should come through unchanged whichever it is, so several are tried with the same
    // parameter.
    for (int code : {2, 3, 5, 8, 9}) {
        QTest::newRow(qPrintable(QString("user exception %1").arg(code)))
            << QJsonObject{{"userException", QJsonArray{code, "username"}}} << "user" << code << "username" << 0;
    }
    QTest::newRow("system exception") << QJsonObject{{"systemException", QJsonArray{1, "down for a while"}}}
                                      << "system" << 1 << "down for a while" << 0;
    // A user id of 0 is still a decoded result, so the runner answers log_ok and leaves it to its
    // caller to judge the id.
    QTest::newRow("user id 0") << QJsonObject{{"result", QJsonObject{{"user", QJsonObject{{"id", 0}}}}}} << QString()
                               << 0 << QString() << 0;
    QTest::newRow("plain success") << QJsonObject() << QString() << 0 << QString() << 12345;
}

// What the stand-in answers a login reaches the caller field for field.
void TstServiceSessionRequest::loginOutcomes()
{
    QFETCH(QJsonObject, mode);
    QFETCH(QString, thrown);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, userId);
    QVERIFY(standin::setControl(callMode(QStringLiteral("authenticateLongSession"), mode)));
    NRequest request;
    request.setReadDelay(50);
    AuthenticationResult result;
    QElapsedTimer clock;
    clock.start();
    startLogin(request, NRequest::Target{NRequest::Tls, m_international, 443, kUserPath}, "pw", result);
    const Run run = waitFor(request, clock);
    if (thrown.isEmpty()) {
        QCOMPARE(int(run.status), int(log_ok));
        QCOMPARE(result.user.id, userId);
        return;
    }
    // Must hold before the exception is thrown again below, since rethrowing a null exception_ptr
    // is undefined behaviour; a failed comparison returns from the test first.
    QCOMPARE(int(request.failure()), int(NRequest::CallFailed));
    try {
        std::rethrow_exception(request.exception());
    } catch (const JUMAUserException &e) {
        // Each handler compares the expected kind as well, so a system exception arriving in a row
        // that expects "user" fails instead of passing on a matching code.
        QCOMPARE(thrown, QStringLiteral("user"));
        QCOMPARE(int(e.errorCode), code);
        QCOMPARE(QString::fromStdString(e.parameter), text);
    } catch (const JUMASystemException &e) {
        QCOMPARE(thrown, QStringLiteral("system"));
        QCOMPARE(int(e.errorCode), code);
        QCOMPARE(QString::fromStdString(e.message), text);
    }
}

void TstServiceSessionRequest::metricsSignatureChecked_data()
{
    QTest::addColumn<QByteArray>("order");
    QTest::addColumn<bool>("rightSecret");
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("status");
    QTest::newRow("valid") << QByteArray("tadcw") << true << 200 << 200;
    QTest::newRow("valid, service fails") << QByteArray("tadcw") << true << 500 << 500;
    QTest::newRow("bad signature") << QByteArray("tadcw") << false << 200 << 500;
    // The signature is computed over the fields in this changed order, so it is correct for its
    // text. Only the order is wrong, and the two recorded flags checked at the end must differ:
    // signatureOk true, orderOk false.
    QTest::newRow("fields out of order") << QByteArray("atdcw") << true << 200 << 500;
}

// The stand-in's own check of the metrics query, over HTTPS.
void TstServiceSessionRequest::metricsSignatureChecked()
{
    QFETCH(QByteArray, order);
    QFETCH(bool, rightSecret);
    QFETCH(int, configured);
    QFETCH(int, status);
    QVERIFY(standin::setControl({{"metrics", configured}}));
    const QHash<char, QByteArray> values{{'t', "sessions"}, {'a', NCore::consumerKey().toUtf8()},
                                         {'d', "0123456789abcdef0123456789abcdef"}, {'c', "2"}, {'w', "1700000000"}};
    QByteArrayList fields;
    // The row's letters decide the order: "tadcw" gives t=sessions first, then a, d, c=2 and
    // w=1700000000, joined by "&". The hash map's own order plays no part.
    for (char f : order)
        fields << QByteArray(1, f) + '=' + values.value(f);
    const QByteArray query = fields.join('&');
    // The MD5 runs over the query text with the secret directly behind it, without a separator.
    // The signature itself is added to the URL afterwards and is not part of the hashed text.
    const QByteArray g = QCryptographicHash::hash(query + (rightSecret ? NCore::consumerSecret().toUtf8() : "x"),
                                                  QCryptographicHash::Md5)
                             .toHex();
    QNetworkAccessManager manager;
    QNetworkRequest get(QUrl("https://" + m_kovastin + "/r?" + QString::fromLatin1(query + "&g=" + g)));
    QNetworkReply *reply = manager.get(get);
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(10000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QJsonObject metrics = standin::records().value(0).value("metrics").toObject();
    QCOMPARE(metrics.value("orderOk").toBool(), order == "tadcw");
    QCOMPARE(metrics.value("signatureOk").toBool(), rightSecret);
    reply->deleteLater();
}

void TstServiceSessionRequest::noteStorePath()
{
    NRequest request;
    request.setReadDelay(100);
    request.setTimeout(60000);
    SyncState state;
    QElapsedTimer clock;
    clock.start();
    request.call<NoteStoreClient>(
        NRequest::Target{NRequest::Tls, m_international, 443, kNotePath},
        [](NoteStoreClient &c) {
            ClientUsageMetrics metrics;
            metrics.sessions = 3;
            metrics.__isset.sessions = true;
            c.send_getSyncStateWithMetrics("token", metrics);
        },
        [&state](NoteStoreClient &c) { c.recv_getSyncStateWithMetrics(state); });
    QCOMPARE(int(waitFor(request, clock).status), int(log_ok));
    // A new SyncState counts 0, so a value above it shows that the reply was decoded into this
    // object.
    QVERIFY(state.updateCount > 0);
    const QJsonObject call = standin::records().first().value("call").toObject();
    QCOMPARE(call.value("service").toString(), QStringLiteral("NoteStore"));
    QCOMPARE(call.value("args").toObject().value("clientMetrics").toObject().value("sessions").toInt(), 3);
    QCOMPARE(standin::records().first().value("requestLine").toString(),
             QStringLiteral("POST /shard/s1/notestore HTTP/1.1"));
}

// A listener may start the next request from finished(): the first one's
// chain is gone by then and the second runs on its own.
void TstServiceSessionRequest::nextRequestFromTheListener()
{
    NRequest request;
    request.setReadDelay(50);
    QList<ELogin> outcomes;
    bool second = false;
    const NRequest::Target target{NRequest::Plain, m_international, 80, kUserPath};
    auto send = [](UserStoreClient &c) { c.send_checkVersion("x", 1, 24); };
    connect(&request, &NRequest::finished, this, [&](ELogin status) {
        outcomes << status;
        // Only the first result starts another request. The second one fails this test and ends
        // the chain, which would otherwise go on for as long as the event loop runs.
        if (outcomes.size() == 1)
            request.call<UserStoreClient>(target, send,
                                          [&second](UserStoreClient &c) { second = c.recv_checkVersion(); });
    });
    request.call<UserStoreClient>(target, send, [](UserStoreClient &c) { c.recv_checkVersion(); });
    // Two results are awaited here, which waitFor() does not allow for: it expects exactly one and
    // reports after the first.
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 2, 10000);
    QCOMPARE(outcomes, QList<ELogin>({log_ok, log_ok}));
    QVERIFY(second);
    QCOMPARE(standin::records().size(), 2);
    // The second request opens a connection of its own, even though both ask for keep-alive; the
    // runner does not carry the first socket over.
    QCOMPARE(standin::records(QStringLiteral("connection")).size(), 2);
}

// A megabyte of one-byte empty records must end in a protocol exception,
// not in a million full-size records.
void TstServiceSessionRequest::hostileReplyStaysSmall()
{
    QVERIFY(standin::setControl(callMode(QStringLiteral("findRelated"), {{"transport", "hostileList"}})));
    NRequest request;
    request.setReadDelay(100);
    RelatedResult result;
    QElapsedTimer clock;
    clock.start();
    // VmHWM is the peak memory of the whole process and does not fall when memory is freed. Only
    // its growth from here on is judged, and a peak reached by an earlier test is already
    // contained in this figure.
    const qint64 before = statusKiB("VmHWM:");
    request.call<NoteStoreClient>(
        NRequest::Target{NRequest::Tls, m_international, 443, kNotePath},
        [](NoteStoreClient &c) { c.send_findRelated("token", RelatedQuery(), RelatedResultSpec()); },
        [&result](NoteStoreClient &c) { c.recv_findRelated(result); });
    const Run run = waitFor(request, clock);
    QCOMPARE(int(run.status), int(log_unknown));
    QVERIFY2(holds<apache::thrift::protocol::TProtocolException>(request.exception()),
             qPrintable(request.exceptionText()));
    // The word singles out the limit on decoded records; other malformed replies can raise the
    // same exception type.
    QVERIFY2(request.exceptionText().contains(QLatin1String("budget")), qPrintable(request.exceptionText()));
    // More than a mebibyte was taken in, so the call failed while decoding the records and not
    // because the reply was cut off early. The memory bound below is in KiB: 200 * 1024 is 200
    // MiB.
    QVERIFY(request.replyBytes() > 1024 * 1024);
    QVERIFY2(statusKiB("VmHWM:") - before < 200 * 1024, qPrintable(QString::number(statusKiB("VmHWM:") - before)));
}

void TstServiceSessionRequest::oversizedReplyRefused()
{
    QVERIFY(standin::setControl(callMode(QStringLiteral("findRelated"), {{"transport", "hostileList"}})));
    NRequest request;
    request.setReadDelay(100);
    // The same reply as in hostileReplyStaysSmall(), over a mebibyte long, now meets a cap of 64
    // KiB. It must be turned away by size before decoding begins, which is why the receiving step
    // notes whether it ran.
    request.setMaxReplyBodyBytes(64 * 1024);
    RelatedResult result;
    bool read = false;
    QElapsedTimer clock;
    clock.start();
    request.call<NoteStoreClient>(
        NRequest::Target{NRequest::Tls, m_international, 443, kNotePath},
        [](NoteStoreClient &c) { c.send_findRelated("token", RelatedQuery(), RelatedResultSpec()); },
        [&](NoteStoreClient &c) {
            read = true;
            c.recv_findRelated(result);
        });
    QCOMPARE(int(waitFor(request, clock).status), int(log_unknown));
    QVERIFY(!read);
    QCOMPARE(request.exceptionText(), QStringLiteral("HTTP reply too large"));
}

// A path with a line break would put a line of its own into the request:
// such a request is never sent.
void TstServiceSessionRequest::controlCharactersNeverSent()
{
    NRequest request;
    request.setReadDelay(100);
    bool answer = false;
    QElapsedTimer clock;
    clock.start();
    request.call<UserStoreClient>(
        NRequest::Target{NRequest::Plain, m_international, 80, kUserPath + QStringLiteral("\r\nX-Injected: 1")},
        [](UserStoreClient &c) { c.send_checkVersion(NCore::clientName().toStdString(), 1, 24); },
        [&answer](UserStoreClient &c) { answer = c.recv_checkVersion(); });
    QCOMPARE(int(waitFor(request, clock).status), int(log_unknown));
    // The refusal counts as a failure of the call and not of the socket, so a caller finds the
    // reason in the exception.
    QCOMPARE(request.failure(), NRequest::CallFailed);
    QVERIFY(!answer);
    // A request that slipped out would be recorded a little later than the failure is reported, so
    // the records are read only after a pause. With no records the loop passes at once.
    QTest::qWait(300);
    for (const QJsonObject &r : standin::records())
        QVERIFY2(!r.value("rawHeader").toString().contains(QLatin1String("X-Injected")), "a forged header line was sent");
}

// A header that never ends fails the call at the header's own limit, not
// once the whole reply's cap is reached.
void TstServiceSessionRequest::headerFloodEndsAtTheHeaderLimit()
{
    QVERIFY(standin::setControl(callMode(QStringLiteral("checkVersion"), {{"transport", "headerFlood"}})));
    NRequest request;
    request.setReadDelay(100);
    bool answer = false;
    const qint64 before = statusKiB("VmHWM:");
    const Run run = versionCheck(request, &answer);
    QCOMPARE(int(run.status), int(log_unknown));
    // The text differs from the "HTTP reply too large" of oversizedReplyRefused(), which shows
    // which of the two limits ended the call.
    QCOMPARE(request.exceptionText(), QStringLiteral("HTTP reply header too large"));
    QVERIFY(request.replyBytes() < 1024 * 1024);
    QTRY_VERIFY_WITH_TIMEOUT(!standin::records(QStringLiteral("stream")).isEmpty(), 10000);
    const qint64 sent = qint64(standin::records(QStringLiteral("stream")).last().value("bytes").toDouble());
    qInfo("header flood: failed after %lld ms with %d bytes read; the stand-in sent %lld bytes, peak +%lld KiB",
          run.elapsedMs, request.replyBytes(), sent, statusKiB("VmHWM:") - before);
    QVERIFY2(sent < 32 * 1024 * 1024, qPrintable(QString::number(sent)));
}

// Creates a QCoreApplication, which supplies the event loop that the waits need and requires no
// display.
QTEST_GUILESS_MAIN(TstServiceSessionRequest)
#include "tst_request.moc"
