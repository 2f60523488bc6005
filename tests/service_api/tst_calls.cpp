// Call records of both services: argument structs as written, every call's
// arguments and reply outcomes through all four records, and how a reply is
// read when it carries odd fields.

#include <string>
#include <vector>

#include <QtTest>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TBufferTransports.h>

#include "service/api/notestore_calls.h"
#include "service/api/userstore_calls.h"

#define JUMA_FILL_DEFINITIONS
#include "juma_calls_fill.h"
#include "juma_fill.h"
#include "wire_bytes.h"

using namespace jandrove::juma;
using namespace jandrove::juma::juma_test;
using apache::thrift::protocol::TProtocolException;

class TestCalls : public QObject {
    Q_OBJECT

private slots:
    void argumentBytes_data();
    void argumentBytes();
    void everyCall_data();
    void everyCall();
    void replyWithNothing();
    void replyFieldsSkipped_data();
    void replyFieldsSkipped();
    void exceptionIdsPerCall();
    void valueAndExceptionBothSet();
    void fieldTwiceInReply();
    void binaryAndListReturns();
    void exceptionWithoutErrorCode();
    void resultWritesFirstOutcomeOnly();
};

void TestCalls::argumentBytes_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    auto row = [](const char* name, const std::string& written, const std::string& expected) {
        QTest::newRow(name) << hex(written) << hex(expected);
    };
    {
        const std::string name = "abc";
        const int16_t major = g_UserStore_constants.jumaVersionMajor;
        const int16_t minor = g_UserStore_constants.jumaVersionMinor;
        UserStore_checkVersion_pargs p;
        p.clientName = &name;
        p.jumaVersionMajor = &major;
        p.jumaVersionMinor = &minor;
        row("checkVersion", bytesOf(p),
            std::string("\x0b\x00\x01\x00\x00\x00\x03\x61\x62\x63\x06\x00\x02\x00\x01\x06\x00\x03\x00\x18\x00", 21));
    }
    {
        const std::string empty;
        const bool twoFactor = true;
        UserStore_authenticateLongSession_pargs p;
        p.username = p.password = p.consumerKey = p.consumerSecret = &empty;
        p.deviceIdentifier = p.deviceDescription = &empty;
        p.supportsTwoFactor = &twoFactor;
        Bytes b;
        for (int id = 1; id <= 6; ++id)
            b.field(T_STRING, id).str("");
        row("authenticateLongSession, empty strings", bytesOf(p), b.field(T_BOOL, 7).u8(1).stop());
    }
    {
        const std::string token = "t";
        ClientUsageMetrics metrics;
        metrics.sessions = 3;
        metrics.__isset.sessions = true;
        NoteStore_getSyncStateWithMetrics_pargs p;
        p.authenticationToken = &token;
        p.clientMetrics = &metrics;
        row("getSyncStateWithMetrics", bytesOf(p),
            Bytes().field(T_STRING, 1).str("t").field(T_STRUCT, 2).field(T_I32, 1).i32(3).stop().stop());
    }
    {
        const std::string token = "t";
        const std::string guid = "g";
        NoteStore_shareNote_pargs p;
        p.authenticationToken = &token;
        p.guid = &guid;
        row("shareNote", bytesOf(p), Bytes().field(T_STRING, 1).str("t").field(T_STRING, 2).str("g").stop());
    }
    {
        const std::string token;
        const std::vector<std::string> none;
        NoteStore_expungeNotes_pargs p;
        p.authenticationToken = &token;
        p.noteGuids = &none;
        row("expungeNotes, no guids", bytesOf(p),
            Bytes().field(T_STRING, 1).str("").field(T_LIST, 2).list(T_STRING, 0).stop());
    }
    {
        const std::string token;
        const std::vector<int64_t> ids = {5, -1};
        NoteStore_expungeSharedNotebooks_pargs p;
        p.authenticationToken = &token;
        p.sharedNotebookIds = &ids;
        row("expungeSharedNotebooks", bytesOf(p),
            Bytes().field(T_STRING, 1).str("").field(T_LIST, 2).list(T_I64, 2).i64(5).i64(-1).stop());
    }
    {
        const std::string token;
        const std::map<std::string, std::vector<std::string>> none;
        NoteStore_updatePreferences_pargs p;
        p.authenticationToken = &token;
        p.preferencesToUpdate = &none;
        row("updatePreferences, empty map", bytesOf(p),
            Bytes().field(T_STRING, 1).str("").field(T_MAP, 2).map(T_STRING, T_LIST, 0).stop());
        const std::map<std::string, std::vector<std::string>> some = {{"b", {"x"}}, {"a", {}}};
        p.preferencesToUpdate = &some;
        row("updatePreferences, entry with empty list", bytesOf(p),
            Bytes().field(T_STRING, 1).str("").field(T_MAP, 2).map(T_STRING, T_LIST, 2)
                .str("a").list(T_STRING, 0).str("b").list(T_STRING, 1).str("x").stop());
    }
    {
        const int32_t user = 7;
        const std::string uri = "u";
        NoteStore_getPublicNotebook_pargs p;
        p.userId = &user;
        p.publicUri = &uri;
        row("getPublicNotebook", bytesOf(p), Bytes().field(T_I32, 1).i32(7).field(T_STRING, 2).str("u").stop());
    }
    {
        const std::string token;
        const std::string guid = "n";
        const std::string hash = std::string("\x00\x01", 2);
        const bool yes = true;
        const bool no = false;
        NoteStore_getResourceByHash_pargs p;
        p.authenticationToken = &token;
        p.noteGuid = &guid;
        p.contentHash = &hash;
        p.withData = &yes;
        p.withRecognition = &no;
        p.withAlternateData = &yes;
        row("getResourceByHash", bytesOf(p),
            Bytes().field(T_STRING, 1).str("").field(T_STRING, 2).str("n").field(T_STRING, 3).str(hash)
                .field(T_BOOL, 4).u8(1).field(T_BOOL, 5).u8(0).field(T_BOOL, 6).u8(1).stop());
    }
}

void TestCalls::argumentBytes()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
}

void TestCalls::everyCall_data()
{
    QTest::addColumn<int>("index");
    const auto& calls = allCalls();
    int user = 0;
    for (const auto& c : calls)
        user += std::string(c.service) == "UserStore";
    QCOMPARE(user, 12);
    QCOMPARE(int(calls.size()), 92);
    for (int i = 0; i < int(calls.size()); ++i)
        QTest::newRow((std::string(calls[i].service) + "." + calls[i].call).c_str()) << i;
}

void TestCalls::everyCall()
{
    QFETCH(int, index);
    const CallCase& c = allCalls()[index];
    const std::string args = c.argsBytes();
    QCOMPARE(hex(c.pargsBytes()), hex(args));
    QVERIFY2(c.checkArgs(args), "arguments read back differ");
    QVERIFY(!c.outcomes.empty());
    for (int outcome : c.outcomes) {
        const std::string reply = c.resultBytes(outcome);
        QVERIFY2(c.checkPresult(reply, outcome), qPrintable(QString("presult, outcome %1").arg(outcome)));
        QVERIFY2(c.checkResult(reply, outcome), qPrintable(QString("result, outcome %1").arg(outcome)));
    }
    // An empty reply sets nothing.
    for (int outcome : {-1})
        QVERIFY(c.checkPresult(Bytes().stop(), outcome));
}

void TestCalls::replyWithNothing()
{
    AuthenticationResult value;
    value.authenticationToken = "untouched";
    UserStore_authenticateLongSession_presult r;
    r.success = &value;
    readFrom(Bytes().stop(), r);
    QVERIFY(!r.__isset.success && !r.__isset.userException && !r.__isset.systemException);
    QCOMPARE(value.authenticationToken, std::string("untouched"));
}

void TestCalls::replyFieldsSkipped_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("reply");
    auto row = [](const char* name, const char* call, const std::string& bytes) {
        QTest::newRow(name) << QString(call) << QByteArray(bytes.data(), int(bytes.size()));
    };
    row("checkVersion success as string", "checkVersion", Bytes().field(T_STRING, 0).str("1").stop());
    row("checkVersion with an exception", "checkVersion", Bytes().field(T_STRUCT, 1).field(T_I32, 1).i32(1).stop().stop());
    row("revokeLongSession with field 0", "revokeLongSession", Bytes().field(T_BOOL, 0).u8(1).stop());
    row("getUser with field 3", "getUser", Bytes().field(T_STRUCT, 3).stop().stop());
    row("getUser exception as string", "getUser", Bytes().field(T_STRING, 1).str("x").stop());
    row("emailNote with field 0", "emailNote", Bytes().field(T_STRUCT, 0).stop().stop());
    row("getPublicNotebook with field 3", "getPublicNotebook", Bytes().field(T_STRUCT, 3).field(T_I32, 1).i32(1).stop().stop());
}

void TestCalls::replyFieldsSkipped()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, reply);
    const std::string bytes = reply.toStdString();
    uint32_t left = 1;
    if (call == "checkVersion") {
        bool value = false;
        UserStore_checkVersion_presult r;
        r.success = &value;
        readFrom(bytes, r, &left);
        QVERIFY(!r.__isset.success);
        QVERIFY(!value);
    } else if (call == "revokeLongSession") {
        UserStore_revokeLongSession_presult r;
        readFrom(bytes, r, &left);
        QVERIFY(!r.__isset.userException && !r.__isset.systemException);
    } else if (call == "getUser") {
        User value;
        UserStore_getUser_presult r;
        r.success = &value;
        readFrom(bytes, r, &left);
        QVERIFY(!r.__isset.success && !r.__isset.userException && !r.__isset.systemException);
    } else if (call == "emailNote") {
        NoteStore_emailNote_presult r;
        readFrom(bytes, r, &left);
        QVERIFY(!r.__isset.userException && !r.__isset.notFoundException && !r.__isset.systemException);
    } else if (call == "getPublicNotebook") {
        Notebook value;
        NoteStore_getPublicNotebook_presult r;
        r.success = &value;
        readFrom(bytes, r, &left);
        QVERIFY(!r.__isset.success && !r.__isset.systemException && !r.__isset.notFoundException);
    } else {
        QFAIL("unknown call");
    }
    QCOMPARE(left, 0u);
}

void TestCalls::exceptionIdsPerCall()
{
    const std::string field1 = Bytes().field(T_STRUCT, 1).field(T_I32, 1).i32(8).stop().stop();
    const std::string field2 = Bytes().field(T_STRUCT, 2).field(T_STRING, 1).str("Note.guid").stop().stop();
    const std::string field2sys = Bytes().field(T_STRUCT, 2).field(T_I32, 1).i32(1).stop().stop();
    const std::string field3 = Bytes().field(T_STRUCT, 3).field(T_I32, 1).i32(3).stop().stop();
    {
        std::string key;
        NoteStore_shareNote_presult r;
        r.success = &key;
        readFrom(field2, r);
        QVERIFY(r.__isset.notFoundException && !r.__isset.systemException);
        QCOMPARE(r.notFoundException.identifier, std::string("Note.guid"));
    }
    {
        Note note;
        NoteStore_createNote_presult r;
        r.success = &note;
        readFrom(field2sys, r);
        QVERIFY(r.__isset.systemException && !r.__isset.notFoundException);
        QCOMPARE(int(r.systemException.errorCode), 1);
    }
    {
        Notebook nb;
        NoteStore_getPublicNotebook_presult r;
        r.success = &nb;
        readFrom(Bytes().field(T_STRUCT, 1).field(T_I32, 1).i32(4).stop().stop(), r);
        QVERIFY(r.__isset.systemException);
        QCOMPARE(int(r.systemException.errorCode), 4);
    }
    {
        PublicUserInfo info;
        UserStore_getPublicUserInfo_presult r;
        r.success = &info;
        readFrom(Bytes().field(T_STRUCT, 1).field(T_STRING, 2).str("k").stop().stop(), r);
        QVERIFY(r.__isset.notFoundException && !r.__isset.userException);
        QCOMPARE(r.notFoundException.key, std::string("k"));
        UserStore_getPublicUserInfo_presult r3;
        r3.success = &info;
        readFrom(field3, r3);
        QVERIFY(r3.__isset.userException && !r3.__isset.notFoundException);
        QCOMPARE(int(r3.userException.errorCode), 3);
    }
    {
        SyncState state;
        NoteStore_getSyncStateWithMetrics_presult r;
        r.success = &state;
        readFrom(field1, r);
        QVERIFY(r.__isset.userException);
        QCOMPARE(int(r.userException.errorCode), int(JUMAErrorCode::INVALID_AUTH));
        QCOMPARE(QString(r.userException.what()), QString("Default TException."));
    }
}

void TestCalls::valueAndExceptionBothSet()
{
    bool value = false;
    UserStore_checkVersion_presult cv;
    cv.success = &value;
    readFrom(Bytes().field(T_BOOL, 0).u8(1).stop(), cv);
    QVERIFY(cv.__isset.success && value);

    SyncState state;
    NoteStore_getSyncStateWithMetrics_presult r;
    r.success = &state;
    readFrom(Bytes().field(T_STRUCT, 0).field(T_I64, 1).i64(1).field(T_I64, 2).i64(2).field(T_I32, 3).i32(42).stop()
                 .field(T_STRUCT, 1).field(T_I32, 1).i32(9).stop().stop(), r);
    QVERIFY(r.__isset.success && r.__isset.userException);
    QCOMPARE(state.updateCount, 42);
}

void TestCalls::fieldTwiceInReply()
{
    Note note;
    NoteStore_updateNote_presult r;
    r.success = &note;
    readFrom(Bytes().field(T_STRUCT, 0).field(T_STRING, 1).str("g1").field(T_STRING, 2).str("t1").stop()
                 .field(T_STRUCT, 0).field(T_STRING, 1).str("g2").stop()
                 .field(T_STRUCT, 1).field(T_I32, 1).i32(1).field(T_STRING, 2).str("p").stop()
                 .field(T_STRUCT, 1).field(T_I32, 1).i32(2).stop().stop(), r);
    QCOMPARE(note.guid, std::string("g2"));
    QCOMPARE(note.title, std::string("t1"));
    QCOMPARE(int(r.userException.errorCode), 2);
    QCOMPARE(r.userException.parameter, std::string("p"));

    std::string url = "old";
    UserStore_getNoteStoreUrl_presult u;
    u.success = &url;
    readFrom(Bytes().field(T_STRING, 0).str("a").field(T_STRING, 0).str("b").stop(), u);
    QCOMPARE(url, std::string("b"));
}

void TestCalls::binaryAndListReturns()
{
    const std::string body("\x00\x01\x00\xff", 4);
    std::string data;
    NoteStore_getResourceData_presult r;
    r.success = &data;
    readFrom(Bytes().field(T_STRING, 0).str(body).stop(), r);
    QVERIFY(r.__isset.success);
    QCOMPARE(hex(data), hex(body));

    std::vector<Tag> tags(3);
    NoteStore_listTags_presult t;
    t.success = &tags;
    readFrom(Bytes().field(T_LIST, 0).list(T_STRUCT, 0).stop(), t);
    QVERIFY(t.__isset.success);
    QVERIFY(tags.empty());

    std::vector<std::string> names = {"x"};
    NoteStore_getNoteTagNames_presult n;
    n.success = &names;
    readFrom(Bytes().field(T_LIST, 0).list(T_STRING, 2).str("a").str("b").stop(), n);
    QCOMPARE(names, (std::vector<std::string>{"a", "b"}));
}

void TestCalls::exceptionWithoutErrorCode()
{
    AuthenticationResult value;
    UserStore_authenticateLongSession_presult r;
    r.success = &value;
    const std::string reply = Bytes().field(T_STRUCT, 1).field(T_STRING, 2).str("username").stop()
        .field(T_STRUCT, 2).field(T_I32, 1).i32(1).stop().stop();
    try {
        readFrom(reply, r);
        QFAIL("read without errorCode succeeded");
    } catch (const TProtocolException& e) {
        QCOMPARE(int(e.getType()), int(TProtocolException::INVALID_DATA));
        QCOMPARE(QString(e.what()), QString("TProtocolException: Invalid data"));
    }
    QCOMPARE(r.userException.parameter, std::string("username"));
    QVERIFY(!r.__isset.userException && !r.__isset.systemException);
}

void TestCalls::resultWritesFirstOutcomeOnly()
{
    NoteStore_shareNote_result r;
    QCOMPARE(hex(bytesOf(r)), hex(Bytes().stop()));
    r.systemException.errorCode = JUMAErrorCode::DATA_REQUIRED;
    r.__isset.systemException = true;
    r.notFoundException.key = "k";
    r.notFoundException.__isset.key = true;
    r.__isset.notFoundException = true; // field 2 here, ahead of systemException (3)
    QCOMPARE(hex(bytesOf(r)),
             hex(Bytes().field(T_STRUCT, 2).field(T_STRING, 2).str("k").stop().stop()));
}

QTEST_APPLESS_MAIN(TestCalls)
#include "tst_calls.moc"
