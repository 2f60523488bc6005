// The client stubs of both services: every call's request and every outcome
// of its reply, the replies a stub refuses, and the memory budget that a
// hostile reply runs into.

#include <memory>
#include <string>

#include <QtTest>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TBufferTransports.h>

#define JUMA_FILL_DEFINITIONS
#include "juma_calls_fill.h"
#include "juma_client_fill.h"
#include "juma_fill.h"
#include "wire_bytes.h"

using namespace jandrove::juma;
using namespace jandrove::juma::juma_test;
using apache::thrift::TApplicationException;
using apache::thrift::protocol::TProtocolException;

namespace {

const int kReply = apache::thrift::protocol::T_REPLY;

// A result struct's fields without its stop byte, to be joined.
std::string fieldsOf(const std::string& result)
{
    return result.substr(0, result.size() - 1);
}

const CallCase& recordsOf(int i) { return allCalls().at(std::size_t(i)); }

int applicationType(const std::function<void()>& f, std::string* what = nullptr)
{
    try {
        f();
    } catch (const TApplicationException& e) {
        if (what)
            *what = e.what();
        return e.getType();
    }
    return -1;
}

} // namespace

class TestClients : public QObject {
    Q_OBJECT

    static void everyCall_data();

private slots:
    void everyCallRequest_data() { everyCall_data(); }
    void everyCallRequest();
    void everyCallOutcome_data() { everyCall_data(); }
    void everyCallOutcome();
    void everyCallEmptyReply_data() { everyCall_data(); }
    void everyCallEmptyReply();
    void everyCallRefusesARequest_data() { everyCall_data(); }
    void everyCallRefusesARequest();
    void refusedReplies_data();
    void refusedReplies();
    void applicationExceptionTexts_data();
    void applicationExceptionTexts();
    void undeclaredFieldSkipped();
    void combinedCallThroughTheInterface();
    void argumentsByValueAndByReference();
    void hostileListEndsInTheBudget();
    void budgetChargesStringsBeforeAllocating();
    void budgetLeavesSkippedValuesAlone();
    void budgetKeepsOrdinaryReplies();
};

void TestClients::everyCall_data()
{
    QTest::addColumn<int>("index");
    const auto& calls = allClientCalls();
    QCOMPARE(int(calls.size()), 92);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        QCOMPARE(std::string(calls[i].call), std::string(allCalls()[i].call));
        QTest::newRow(qPrintable(QString("%1.%2").arg(calls[i].service, calls[i].call))) << int(i);
    }
}

// The message head (the call's name, T_CALL, sequence id 0), then every
// argument through the call record.
void TestClients::everyCallRequest()
{
    QFETCH(int, index);
    const ClientCase& c = allClientCalls()[std::size_t(index)];
    const std::string expected = messageHead(c.call, apache::thrift::protocol::T_CALL, 0) + recordsOf(index).pargsBytes();
    QCOMPARE(hex(c.requestBytes()), hex(expected));
}

// Each outcome alone, then all of them in one reply in reverse order: the
// result wins, else the exception declared first.
void TestClients::everyCallOutcome()
{
    QFETCH(int, index);
    const ClientCase& c = allClientCalls()[std::size_t(index)];
    const CallCase& r = recordsOf(index);
    std::string all;
    for (std::size_t i = 0; i < r.outcomes.size(); ++i) {
        const int outcome = r.outcomes[i];
        const std::string result = r.resultBytes(outcome);
        QCOMPARE(c.receive(c.replyBytes(result, 7)), outcome);
        all = fieldsOf(result) + all;
    }
    if (!r.outcomes.empty())
        QCOMPARE(c.receive(c.replyBytes(all + '\0', 0)), r.outcomes.front());
}

void TestClients::everyCallEmptyReply()
{
    QFETCH(int, index);
    const ClientCase& c = allClientCalls()[std::size_t(index)];
    std::string what;
    int got = -1;
    const int type = applicationType([&] { got = c.receive(c.replyBytes(std::string(1, '\0'), 0)); }, &what);
    if (c.isVoid) {
        QCOMPARE(type, -1);
        QCOMPARE(got, 0);
    } else {
        QCOMPARE(type, int(TApplicationException::MISSING_RESULT));
        QCOMPARE(QString::fromStdString(what), QString("%1 failed: unknown result").arg(c.call));
    }
}

// A request read back as the reply is refused: it is a call, not a reply.
void TestClients::everyCallRefusesARequest()
{
    QFETCH(int, index);
    const ClientCase& c = allClientCalls()[std::size_t(index)];
    QCOMPARE(applicationType([&] { c.receive(c.requestBytes()); }),
             int(TApplicationException::INVALID_MESSAGE_TYPE));
}

void TestClients::refusedReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("what");
    const std::string body = Bytes().field(T_STRUCT, 0).stop().stop(); // an empty User as result
    auto row = [&](const char* name, const std::string& bytes, int type, const QString& what) {
        QTest::newRow(name) << QByteArray::fromStdString(bytes) << type << what;
    };
    row("name differs in case", messageHead("getuser", kReply, 0) + body, TApplicationException::WRONG_METHOD_NAME,
        "TApplicationException: Wrong method name");
    row("another call's name", messageHead("getPublicUserInfo", kReply, 0) + body,
        TApplicationException::WRONG_METHOD_NAME, "TApplicationException: Wrong method name");
    row("a call", messageHead("getUser", apache::thrift::protocol::T_CALL, 0) + body,
        TApplicationException::INVALID_MESSAGE_TYPE, "TApplicationException: Invalid message type");
    row("a one-way call", messageHead("getUser", apache::thrift::protocol::T_ONEWAY, 0) + body,
        TApplicationException::INVALID_MESSAGE_TYPE, "TApplicationException: Invalid message type");
    const std::string exception = Bytes().field(T_STRING, 1).str("peer says no").field(T_I32, 2).i32(6).stop();
    row("exception, any name", messageHead("whatever", apache::thrift::protocol::T_EXCEPTION, 3) + exception, 6,
        "peer says no");
    row("exception without fields", messageHead("getUser", apache::thrift::protocol::T_EXCEPTION, 0) + std::string(1, '\0'),
        TApplicationException::UNKNOWN, "TApplicationException: Unknown application exception");
    row("exception, odd fields skipped",
        messageHead("getUser", apache::thrift::protocol::T_EXCEPTION, 0) +
            std::string(Bytes().field(T_I32, 1).i32(5).field(T_I32, 2).i32(4).field(T_STRING, 9).str("x").stop()),
        TApplicationException::BAD_SEQUENCE_ID, "TApplicationException: Bad sequence identifier");
}

// Refused replies are read to their end before the exception is thrown.
void TestClients::refusedReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, type);
    QFETCH(QString, what);
    ClientOver<UserStoreClient> over(reply.toStdString());
    std::string text;
    User user;
    QCOMPARE(applicationType([&] { over.client.recv_getUser(user); }, &text), type);
    QCOMPARE(QString::fromStdString(text), what);
    QCOMPARE(int(over.buffer->available_read()), 0);
}

void TestClients::applicationExceptionTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("what");
    QTest::newRow("0") << 0 << "TApplicationException: Unknown application exception";
    QTest::newRow("1") << 1 << "TApplicationException: Unknown method";
    QTest::newRow("2") << 2 << "TApplicationException: Invalid message type";
    QTest::newRow("3") << 3 << "TApplicationException: Wrong method name";
    QTest::newRow("4") << 4 << "TApplicationException: Bad sequence identifier";
    QTest::newRow("5") << 5 << "TApplicationException: Missing result";
    for (int type = 6; type <= 11; ++type)
        QTest::newRow(qPrintable(QString::number(type))) << type << QString();
}

// A peer's exception without a message reads as the library's own text.
void TestClients::applicationExceptionTexts()
{
    QFETCH(int, type);
    QFETCH(QString, what);
    ClientOver<UserStoreClient> over(messageHead("checkVersion", apache::thrift::protocol::T_EXCEPTION, 0) +
                                     std::string(Bytes().field(T_I32, 2).i32(type).stop()));
    std::string text;
    QCOMPARE(applicationType([&] { over.client.recv_checkVersion(); }, &text), type);
    const std::string library = TApplicationException(TApplicationException::TApplicationExceptionType(type)).what();
    QCOMPARE(text, library);
    if (!what.isEmpty())
        QCOMPARE(QString::fromStdString(text), what);
}

// getSyncState declares ids 1 and 2; an exception under id 3 is skipped.
void TestClients::undeclaredFieldSkipped()
{
    const std::string reply = messageHead("getSyncState", kReply, 0) +
                              std::string(Bytes().field(T_STRUCT, 3).field(T_I32, 1).i32(9).stop().stop());
    ClientOver<NoteStoreClient> over(reply);
    SyncState state;
    std::string what;
    QCOMPARE(applicationType([&] { over.client.recv_getSyncState(state); }, &what),
             int(TApplicationException::MISSING_RESULT));
    QCOMPARE(what, std::string("getSyncState failed: unknown result"));
}

// The interface operation sends, then reads; the reply is waiting first in
// the buffer and the request lands behind it.
void TestClients::combinedCallThroughTheInterface()
{
    const std::string reply = messageHead("checkVersion", kReply, 0) + std::string(Bytes().field(T_BOOL, 0).u8(0).stop());
    ClientOver<UserStoreClient> over(reply);
    UserStoreIf& store = over.client;
    QCOMPARE(store.checkVersion("name", 1, 24), false);
    ClientOver<UserStoreClient> expected;
    expected.client.send_checkVersion("name", 1, 24);
    QCOMPARE(hex(over.buffer->getBufferAsString()), hex(expected.buffer->getBufferAsString()));

    const std::string share = messageHead("shareNote", kReply, 0) + std::string(Bytes().field(T_STRING, 0).str("k3y").stop());
    ClientOver<NoteStoreClient> notes(share);
    NoteStoreIf& noteStore = notes.client;
    std::string key;
    noteStore.shareNote(key, "token", "guid");
    QCOMPARE(key, std::string("k3y"));
}

// Binary and i32 values pass unchanged both ways.
void TestClients::argumentsByValueAndByReference()
{
    const std::string hash("\x00\xff\x10\x80", 4);
    ClientOver<NoteStoreClient> over;
    over.client.send_getResourceByHash("t", "g", hash, true, false, true);
    NoteStore_getResourceByHash_args args;
    auto buffer = over.buffer;
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    std::string name;
    apache::thrift::protocol::TMessageType type;
    int32_t seqid = -1;
    protocol.readMessageBegin(name, type, seqid);
    args.read(&protocol);
    QCOMPARE(args.contentHash, hash);
    QVERIFY(args.withData && !args.withRecognition && args.withAlternateData);

    ClientOver<NoteStoreClient> reply(messageHead("expungeNote", kReply, 0) +
                                      std::string(Bytes().field(T_I32, 0).i32(-7).stop()));
    QCOMPARE(reply.client.recv_expungeNote(), -7);
}

// A million empty records in one megabyte: the budget refuses the list
// before anything is allocated.
void TestClients::hostileListEndsInTheBudget()
{
    const int count = 1024 * 1024;
    const std::string head = messageHead("findRelated", kReply, 0) +
                             std::string(Bytes().field(T_STRUCT, 0).field(T_LIST, 2).list(T_STRUCT, count));
    const std::string reply = head + std::string(std::size_t(count), '\0') + std::string(3, '\0');
    ClientOver<NoteStoreClient> over(reply);
    auto protocol = std::static_pointer_cast<BoundedBinaryProtocol>(over.client.getInputProtocol());
    protocol->setReadBudget(readBudgetFor(reply.size()));
    RelatedResult result;
    try {
        over.client.recv_findRelated(result);
        QFAIL("the hostile list was read");
    } catch (const TProtocolException& e) {
        QCOMPARE(int(e.getType()), int(TProtocolException::SIZE_LIMIT));
    }
    QVERIFY(result.notebooks.empty());
}

void TestClients::budgetChargesStringsBeforeAllocating()
{
    const std::string reply = messageHead("getNoteContent", kReply, 0) +
                              std::string(Bytes().field(T_STRING, 0).i32(60 * 1024 * 1024).raw("abc"));
    ClientOver<NoteStoreClient> over(reply);
    auto protocol = std::static_pointer_cast<BoundedBinaryProtocol>(over.client.getInputProtocol());
    protocol->setReadBudget(readBudgetFor(reply.size()));
    std::string content;
    try {
        over.client.recv_getNoteContent(content);
        QFAIL("the string was read");
    } catch (const TProtocolException& e) {
        QCOMPARE(int(e.getType()), int(TProtocolException::SIZE_LIMIT));
        QCOMPARE(std::string(e.what()), std::string("reply exceeds its memory budget"));
    }
}

// A field the reply need not hold is skipped without taking memory, so it
// costs nothing.
void TestClients::budgetLeavesSkippedValuesAlone()
{
    const int count = 200000;
    std::string reply = messageHead("checkVersion", kReply, 0) +
                        std::string(Bytes().field(T_LIST, 9).list(T_STRUCT, count));
    reply += std::string(std::size_t(count), '\0');
    reply += std::string(Bytes().field(T_BOOL, 0).u8(1).stop());
    ClientOver<UserStoreClient> over(reply);
    auto protocol = std::static_pointer_cast<BoundedBinaryProtocol>(over.client.getInputProtocol());
    protocol->setReadBudget(1024);
    QVERIFY(over.client.recv_checkVersion());
    QCOMPARE(protocol->readBudgetLeft(), uint64_t(1024));
}

// Replies of the usual kind fit their budget many times over.
void TestClients::budgetKeepsOrdinaryReplies()
{
    const CallCase* c = nullptr;
    for (const CallCase& k : allCalls())
        if (std::string(k.call) == "listNotebooks")
            c = &k;
    QVERIFY(c);
    const std::string reply = messageHead("listNotebooks", kReply, 0) + c->resultBytes(0);
    ClientOver<NoteStoreClient> over(reply);
    auto protocol = std::static_pointer_cast<BoundedBinaryProtocol>(over.client.getInputProtocol());
    protocol->setReadBudget(readBudgetFor(reply.size()));
    std::vector<Notebook> notebooks;
    over.client.recv_listNotebooks(notebooks);
    QCOMPARE(int(notebooks.size()), 2);
    QVERIFY(protocol->readBudgetLeft() < readBudgetFor(reply.size()));
    QVERIFY(protocol->readBudgetLeft() > kReadBudgetBase / 2);
}

QTEST_APPLESS_MAIN(TestClients)
#include "tst_clients.moc"
