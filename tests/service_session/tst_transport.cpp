// The program's HTTP request header byte for byte, the version-check request
// as the service sees it, and how a reply's completeness is judged.

#include <memory>
#include <string>

#include <QtTest>

#include <thrift/transport/TBufferTransports.h>

#include "service/api/protocol.h"
#include "service/api/userstore_client.h"
#include "service/session/ncore.h"
#include "service/session/nhttpclient.h"
#include "service/session/nhttpreply.h"

#include "../service_api/wire_bytes.h"

using apache::thrift::transport::TMemoryBuffer;
using jandrove::juma::juma_test::Bytes;

namespace {

// Builds the expected header, up to and including the blank line that ends it; callers append the
// body themselves. Tests compare whole byte strings, so the order of the lines and each line end
// matter as much as the values.
QByteArray header(const QByteArray &host, const QByteArray &path, int length, const QByteArray &agent)
{
    return "POST " + path + " HTTP/1.1\r\n"
           "Host: " + host + "\r\n"
           "Content-Type: application/x-thrift\r\n"
           "Content-Length: " + QByteArray::number(length) + "\r\n"
           "Accept: application/x-thrift\r\n"
           "Connection: keep-alive\r\n"
           "User-Agent: " + agent + "\r\n"
           "\r\n";
}

// Returns what has been written so far without consuming it. The copy goes by length, so zero
// bytes in a binary message do not cut it short.
QByteArray contents(const std::shared_ptr<TMemoryBuffer> &buffer)
{
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

} // namespace

// A memory buffer stands in for the socket in the request tests, so what NHttpClient sends can be
// compared as bytes. The reply tests need no transport at all: they hand NHttpReply the bytes
// received so far, and whether the peer has closed, and check its verdict.
class TstServiceSessionTransport : public QObject
{
    Q_OBJECT
private slots:
    void headerOfEmptyMessage();
    void twoCallsInARow();
    void userAgent_data();
    void userAgent();
    void versionCheckRequest();
    void completeness_data();
    void completeness();
    void growingReplyScannedOnce();
};

// Nothing written still sends a whole header, with no body.
void TstServiceSessionTransport::headerOfEmptyMessage()
{
    auto wire = std::make_shared<TMemoryBuffer>();
    NHttpClient http(wire, "www.jandrove.com", "/juma/user");
    http.flush();
    QCOMPARE(contents(wire), header("www.jandrove.com", "/juma/user", 0, "Jandrove Brovix/Win32-0.1"));
}

// Content-Length comes before the body, so written bytes are held until flush() knows their
// number. The second header must say 5 and not 8, which shows that the first flush emptied the
// held bytes.
void TstServiceSessionTransport::twoCallsInARow()
{
    auto wire = std::make_shared<TMemoryBuffer>();
    NHttpClient http(wire, "app.kovastin.com", "/shard/s1/notestore");
    http.write(reinterpret_cast<const uint8_t *>("abc"), 3);
    http.flush();
    http.write(reinterpret_cast<const uint8_t *>("12345"), 5);
    http.flush();
    const QByteArray agent = "Jandrove Brovix/Win32-0.1";
    QCOMPARE(contents(wire), header("app.kovastin.com", "/shard/s1/notestore", 3, agent) + "abc" +
                                 header("app.kovastin.com", "/shard/s1/notestore", 5, agent) + "12345");
}

void TstServiceSessionTransport::userAgent_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QByteArray>("line");
    // An empty name does not produce an empty header line; the client's default stays in use.
    QTest::newRow("default") << QString() << QByteArray("User-Agent: Jandrove Brovix/Win32-0.1\r\n");
    QTest::newRow("program's") << NCore::userAgentString()
                               << ("User-Agent: " + NCore::userAgentString().toUtf8() + "\r\n");
}

void TstServiceSessionTransport::userAgent()
{
    QFETCH(QString, set);
    QFETCH(QByteArray, line);
    auto wire = std::make_shared<TMemoryBuffer>();
    NHttpClient http(wire, "www.jandrove.com", "/juma/user");
    http.setUserAgent(set.toStdString());
    http.flush();
    const QByteArray sent = contents(wire);
    // The line brings its own line end, so the extra one is the blank line. User-Agent must
    // therefore be the last header, directly after Connection.
    QVERIFY2(sent.contains("\r\nConnection: keep-alive\r\n" + line + "\r\n"), sent.constData());
    // Only the start is compared; what follows "Windows/" names the system.
    QVERIFY(NCore::userAgentString().startsWith(QLatin1String("Brovix Win32/2.3.2.176; Windows/")));
}

// The version check as it leaves: header, then the 90-byte message.
void TstServiceSessionTransport::versionCheckRequest()
{
    auto wire = std::make_shared<TMemoryBuffer>();
    auto http = std::make_shared<NHttpClient>(wire, "www.jandrove.com", "/juma/user");
    jandrove::juma::UserStoreClient client(jandrove::juma::makeBinaryProtocol(http));
    // Only the sending half of the call is used, since no reply would ever arrive in the memory
    // buffer.
    client.send_checkVersion(NCore::clientName().toStdString(), 1, 24);

    const std::string name = "Brovix Win32/2.3.2.176; Windows/Windows 7 SP 1; ";
    // The message in Thrift's binary form: the version and call type, the method name, sequence
    // number 0, then the arguments, where field type 11 is a string and 6 an i16. The sizes add up
    // to 4 + (4 + 12) + 4 = 24 for the start, 3 + 4 + 48 = 55 for the name, 2 * 5 = 10 for the
    // numbers and 1 for the stop byte, 90 in all.
    const std::string message = Bytes()
                                    .u8(0x80).u8(0x01).u8(0x00).u8(0x01)
                                    .str("checkVersion")
                                    .i32(0)
                                    .field(11, 1).str(name)
                                    .field(6, 2).i16(1)
                                    .field(6, 3).i16(24)
                                    .stop();
    QCOMPARE(int(message.size()), 90);
    QCOMPARE(contents(wire),
             header("www.jandrove.com", "/juma/user", 90, "Jandrove Brovix/Win32-0.1") +
                 QByteArray::fromStdString(message));
}

// Each row gives the bytes so far, whether the peer has closed, the verdict, and the body length
// reported with it. That length is checked for unfinished and invalid replies too.
void TstServiceSessionTransport::completeness_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("body");
    // Ends after a header line without the blank line, so rows can add headers of their own before
    // closing the block.
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: application/x-thrift\r\n";
    const int incomplete = NHttpReply::Incomplete, complete = NHttpReply::Complete, invalid = NHttpReply::Invalid;

    QTest::newRow("nothing yet") << QByteArray() << false << incomplete << 0;
    QTest::newRow("header cut") << ok << false << incomplete << 0;
    // The length reported is the declared 10, not the 5 bytes that have arrived.
    QTest::newRow("length not reached") << ok + "Content-Length: 10\r\n\r\n12345" << false << incomplete << 10;
    QTest::newRow("length reached") << ok + "Content-Length: 5\r\n\r\n12345" << false << complete << 5;
    QTest::newRow("length reached, peer closed") << ok + "Content-Length: 5\r\n\r\n12345" << true << complete << 5;
    QTest::newRow("empty body") << ok + "content-length: 0\r\n\r\n" << false << complete << 0;
    // The same shortfall is Incomplete while the connection is open, but Invalid once no more
    // bytes can come.
    QTest::newRow("closed before the length") << ok + "Content-Length: 10\r\n\r\n123" << true << invalid << 10;
    // The first length, 1, is still the one reported.
    QTest::newRow("two lengths that differ") << ok + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n12" << false
                                             << invalid << 1;
    QTest::newRow("length not a number") << ok + "Content-Length: 1x\r\n\r\n1" << false << invalid << 0;
    // The chunks hold 3 and 2 bytes, so the body is 5. The ";x=y" after the second size is an
    // extension and does not count.
    QTest::newRow("chunked, last chunk") << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n"
                                         << false << complete << 5;
    QTest::newRow("chunked, trailer") << ok + "Transfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\nX-T: 1\r\n\r\n" << false
                                      << complete << 1;
    // The chunk of 3 is counted, but without the closing chunk of size 0 the body may still go on.
    QTest::newRow("chunked, no last chunk") << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n" << false
                                            << incomplete << 3;
    // Sizes are hexadecimal, so A announces 10 bytes. Only 3 are there, and a chunk that is not
    // whole adds nothing to the length.
    QTest::newRow("chunked, chunk cut") << ok + "Transfer-Encoding: chunked\r\n\r\nA\r\nabc" << false << incomplete << 0;
    QTest::newRow("chunked, bad size") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" << false << invalid << 0;
    QTest::newRow("chunked wins over length") << ok + "Content-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
                                              << false << complete << 0;
    // With neither a length nor chunks, only the close ends the body: the length stays 0 until
    // then, and the next row reports all 6 bytes.
    QTest::newRow("no length: until close") << ok + "\r\nabcdef" << false << incomplete << 0;
    QTest::newRow("no length, closed") << ok + "\r\nabcdef" << true << complete << 6;
    // The 100 response has its own blank line and is skipped; length and verdict come from the
    // response after it.
    QTest::newRow("interim response first") << "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nab"
                                            << false << complete << 2;
    // The verdict is about completeness alone, so an error status with its whole body is still
    // Complete.
    QTest::newRow("server error, complete") << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\nfail") << false
                                            << complete << 4;
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-x\r\n\r\n") << false << invalid << 0;
    QTest::newRow("closed before any header") << QByteArray("HTTP/1.1 2") << true << invalid << 0;
    // No blank line ever comes, so without the limit on header size this would stay Incomplete for
    // as long as bytes arrived.
    QTest::newRow("endless header") << ok + QByteArray(NHttpReply::kMaxHeaderBytes + 10, 'x') << false << invalid << 0;
}

void TstServiceSessionTransport::completeness()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    QFETCH(int, state);
    QFETCH(int, body);
    NHttpReply reply;
    // scan() must run first, as bodyLength() reports what that scan found.
    QCOMPARE(int(reply.scan(bytes, closed)), state);
    QCOMPARE(int(reply.bodyLength()), body);
}

// Bytes arriving one at a time end in the same verdict as all at once.
void TstServiceSessionTransport::growingReplyScannedOnce()
{
    const QByteArray whole = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                             "4\r\nwxyz\r\n1\r\n!\r\n0\r\n\r\n";
    // One object is used for all the scans, so whatever it remembers from a shorter prefix must
    // still hold for the longer one.
    NHttpReply reply;
    // Each call gets the reply from its first byte, not just the new bytes. The prefixes run from
    // empty to one byte short, and none of them may be judged complete or invalid.
    for (int n = 0; n < whole.size(); ++n)
        QCOMPARE(int(reply.scan(whole.left(n), false)), int(NHttpReply::Incomplete));
    QCOMPARE(int(reply.scan(whole, false)), int(NHttpReply::Complete));
    // The status is that of the final response, not the 100 before it; the body below is 4 + 1 = 5
    // bytes from two chunks.
    QCOMPARE(reply.statusCode(), 200);
    QCOMPARE(int(reply.bodyLength()), 5);
}

// No widgets are involved, so this runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TstServiceSessionTransport)
#include "tst_transport.moc"
