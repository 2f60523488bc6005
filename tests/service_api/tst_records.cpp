// Service records and exceptions over the binary protocol: exact bytes,
// a round trip of every record, and what a reader does with odd input.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QtTest>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TTransportException.h>

#include "service/api/protocol.h"
#include "service/api/types.h"

#define JUMA_FILL_DEFINITIONS
#include "juma_fill.h"
#include "wire_bytes.h"

using namespace jandrove::juma;
using jandrove::juma::juma_test::Bytes;
using jandrove::juma::juma_test::bytesOf;
using jandrove::juma::juma_test::hex;
using jandrove::juma::juma_test::readFrom;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::TTransportException;

namespace {

// The returned pointer points into the list that allRecords() hands out, so that list has to
// outlive the use of the result. The std::string on the left makes the comparison one of content,
// not of pointers.
const juma_test::RecordCase* recordCase(const std::string& name)
{
    for (const auto& c : juma_test::allRecords()) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

// What reading `bytes` as a fresh record of kind `name` ends in.
QString readOutcome(const std::string& name, const std::string& bytes)
{
    // A row that names a record the list lacks ends in a text that no row expects, so a misspelt
    // name shows up as a failed comparison and not as a null dereference.
    const juma_test::RecordCase* c = recordCase(name);
    if (!c)
        return "no such record";
    try {
        c->readFresh(bytes);
        return "ok";
    } catch (const TProtocolException& e) {
        switch (e.getType()) {
        case TProtocolException::INVALID_DATA:
            // The message is kept because two different failures share this type: a missing
            // required field gives the default text, while skipping a container with a bad element
            // type gives "invalid TType".
            return QString("invalid: ") + e.what();
        case TProtocolException::NEGATIVE_SIZE:
            return "negative size";
        case TProtocolException::SIZE_LIMIT:
            return "size limit";
        default:
            // The row with structs nested too deep ends up here, and its expected text includes
            // the library's own message.
            return QString("protocol: ") + e.what();
        }
    } catch (const TTransportException&) {
        // Every transport exception is folded into this one text, whatever its type.
        return "end of data";
    } catch (const std::bad_alloc&) {
        // No row expects this text. It is there so that a reader which reserves memory for a
        // claimed huge count fails as a plain mismatch and not through an uncaught exception.
        return "bad_alloc";
    }
}

// Reads through the bounded protocol that the session uses.
template <class R>
QString boundedReadOutcome(const std::string& bytes)
{
    // Unlike readOutcome, which picks the record by name at run time, this takes it as a template
    // argument and builds the protocol through the service's own factory. That way the size limits
    // under test are the ones that factory sets up.
    auto buffer = juma_test::bufferOf(bytes);
    auto protocol = makeBinaryProtocol(buffer);
    R r;
    try {
        r.read(protocol.get());
        return "ok";
    } catch (const TProtocolException& e) {
        if (e.getType() == TProtocolException::SIZE_LIMIT)
            return "size limit";
        if (e.getType() == TProtocolException::NEGATIVE_SIZE)
            return "negative size";
        // Whatever is neither a size limit nor a negative size keeps its message here, which is
        // how the "unknown wire type" rows are told apart. A missing required field would also
        // land here, not under "invalid" as in readOutcome.
        return QString("protocol: ") + e.what();
    } catch (const TTransportException&) {
        return "end of data";
    } catch (const std::bad_alloc&) {
        return "bad_alloc";
    }
}

// Builds the note for the two upload rows. The forms differ in the guid alone, so their expected
// bytes can share everything after field 1. Each value is paired with its __isset flag because the
// writer leaves out an optional field whose flag is off, even if it holds a value.
Note uploadNote(bool update)
{
    Note note;
    if (update) {
        note.guid = "g-1";
        note.__isset.guid = true;
    }
    note.title = "T";
    note.__isset.title = true;
    note.content = "<c/>";
    note.__isset.content = true;
    Resource res;
    // The explicit length is needed because the bytes contain a zero: built from the bare literal,
    // the string would end after \x01 and be one byte long instead of three.
    res.data.bodyHash = std::string("\x01\x00\x02", 3);
    res.data.__isset.bodyHash = true;
    res.data.size = 2;
    res.data.__isset.size = true;
    // The first byte is zero, so without the length 2 this would be an empty string.
    res.data.body = std::string("\x00\xff", 2);
    res.data.__isset.body = true;
    // A nested record needs its own flag in the parent besides the flags inside it. Without this
    // one, the hash, size and body set above would not be written.
    res.__isset.data = true;
    res.mime = "image/png";
    res.__isset.mime = true;
    res.attributes.fileName = "a.png";
    res.attributes.__isset.fileName = true;
    res.__isset.attributes = true;
    // push_back stores a copy, so res has to be complete by now; later changes to it would not
    // reach the note.
    note.resources.push_back(res);
    note.__isset.resources = true;
    note.attributes.source = "s";
    note.attributes.__isset.source = true;
    note.attributes.sourceApplication = "app";
    note.attributes.__isset.sourceApplication = true;
    note.attributes.contentClass = "cc";
    note.attributes.__isset.contentClass = true;
    note.__isset.attributes = true;
    return note;
}

} // namespace

// Qt Test runs the private slots in the order declared. For a slot with a partner ending in _data
// it calls the partner first to fill a table, then runs the slot once per row; the others run
// once. Column names in the table must match the names and types given to QFETCH.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void writtenBytes_data();
    void writtenBytes();
    void defaultRecordBytes_data();
    void defaultRecordBytes();
    void roundTripEveryRecord_data();
    void roundTripEveryRecord();
    void readOutcomes_data();
    void readOutcomes();
    void hostileSizes_data();
    void hostileSizes();
    void unknownFieldsSkipped_data();
    void unknownFieldsSkipped();
    void mistypedKnownFieldsSkipped();
    void setsAndMapsWithRepeats();
    void enumKeepsAnyNumber();
    void readKeepsWhatInputLacks();
    void fieldTwiceSecondWins();
    void stayAlignedAfterMissingRequired();
    void readNoteWithTwoResources();
    void exceptions();
    void protocolVersion();
};

void TestRecords::writtenBytes_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    // Both sides go in as hex, so a mismatch is printed as readable bytes even where the data
    // holds zeros or other unprintable values.
    auto row = [](const char* name, const std::string& written, const std::string& expected) {
        QTest::newRow(name) << hex(written) << hex(expected);
    };
    using namespace juma_test;

    {
        Data d;
        d.size = 3;
        d.__isset.size = true;
        d.body = "abc";
        d.__isset.body = true;
        // The value is set but its flag is not, so no trace of it may appear in the expected
        // bytes.
        d.bodyHash = "ignored without its flag";
        // Spelled out by hand, so the layout is checked without leaning on the Bytes helper. 08 is
        // i32, 00 02 the field id, then four bytes of value; 0b is string, 00 03 the id, then a
        // four-byte length and "abc"; 00 is the stop. That makes 3+4+3+4+3+1 = 18 bytes.
        row("Data size and body", bytesOf(d),
            std::string("\x08\x00\x02\x00\x00\x00\x03\x0b\x00\x03\x00\x00\x00\x03\x61\x62\x63\x00", 18));
    }
    {
        ClientUsageMetrics m;
        m.sessions = 3;
        m.__isset.sessions = true;
        row("ClientUsageMetrics sessions", bytesOf(m), std::string("\x08\x00\x01\x00\x00\x00\x03\x00", 8));
    }
    {
        Data d;
        // The flag alone decides whether the field is sent: an empty body still goes out, as a
        // string of length 0.
        d.__isset.body = true;
        row("Data empty body", bytesOf(d), Bytes().field(T_STRING, 3).str("").stop());
    }
    // No flag is set here, yet three fields are written: required fields go out regardless, with
    // zeros and an empty list as their values.
    row("default NoteList", bytesOf(NoteList()),
        Bytes().field(T_I32, 1).i32(0).field(T_I32, 2).i32(0).field(T_LIST, 3).list(T_STRUCT, 0).stop());
    row("default NotesMetadataList", bytesOf(NotesMetadataList()),
        Bytes().field(T_I32, 1).i32(0).field(T_I32, 2).i32(0).field(T_LIST, 3).list(T_STRUCT, 0).stop());
    row("default NoteVersionId", bytesOf(NoteVersionId()),
        Bytes().field(T_I32, 1).i32(0).field(T_I64, 2).i64(0).field(T_I64, 3).i64(0).field(T_STRING, 4).str("").stop());
    // Field 1 is written without a flag, although the reader does not insist on it: the
    // "SearchSuggestion empty" row in readOutcomes_data expects "ok".
    row("default SearchSuggestion", bytesOf(SearchSuggestion()), Bytes().field(T_STRING, 1).str("").stop());
    row("default AdImpressions", bytesOf(AdImpressions()),
        Bytes().field(T_I32, 1).i32(0).field(T_I32, 2).i32(0).field(T_I32, 3).i32(0).stop());
    row("default JUMAUserException", bytesOf(JUMAUserException()), Bytes().field(T_I32, 1).i32(0).stop());
    row("default JUMANotFoundException", bytesOf(JUMANotFoundException()), Bytes().stop());
    row("default Note", bytesOf(Note()), Bytes().stop());
    row("default Notebook", bytesOf(Notebook()), Bytes().stop());
    // Field 2 is left out between 1 and 3 because it is optional. The read rows for SyncChunk
    // check the same split from the other side.
    row("default SyncChunk", bytesOf(SyncChunk()), Bytes().field(T_I64, 1).i64(0).field(T_I32, 3).i32(0).stop());
    {
        BootstrapSettings b;
        // False with its flag on is a value to send, so a zero byte is expected for field 8. The
        // four strings before it are written without any flag.
        b.enableSharedNotebooks = false;
        b.__isset.enableSharedNotebooks = true;
        row("BootstrapSettings strings always", bytesOf(b),
            Bytes().field(T_STRING, 1).str("").field(T_STRING, 2).str("").field(T_STRING, 3).str("")
                .field(T_STRING, 4).str("").field(T_BOOL, 8).u8(0).stop());
    }
    {
        Notebook n;
        n.guid = "g";
        n.__isset.guid = true;
        n.restrictions.noReadNotes = true;
        n.restrictions.__isset.noReadNotes = true;
        n.restrictions.noCreateTags = true; // no flag: not sent
        n.__isset.restrictions = true;
        // The first stop closes the nested restrictions, the second closes the Notebook.
        row("Notebook guid and restrictions", bytesOf(n),
            Bytes().field(T_STRING, 1).str("g").field(T_STRUCT, 17).field(T_BOOL, 1).u8(1).stop().stop());
    }
    {
        Notebook n;
        // An empty list with its flag on is sent as a header with element type i64 and count 0,
        // which a reader can tell from a list that is absent.
        n.__isset.sharedNotebookIds = true;
        row("Notebook empty id list", bytesOf(n), Bytes().field(T_LIST, 13).list(T_I64, 0).stop());
    }
    {
        SharedNotebook s;
        s.shareKey = "k";
        s.__isset.shareKey = true;
        s.username = "u";
        s.__isset.username = true;
        s.serviceUpdated = 5;
        s.__isset.serviceUpdated = true;
        row("SharedNotebook wire order", bytesOf(s),
            Bytes().field(T_STRING, 8).str("k").field(T_STRING, 9).str("u").field(T_I64, 10).i64(5).stop());
    }
    {
        // The flags are set in a different order from the one on the wire. The bytes are expected
        // by ascending field id: 1, 11, 14.
        SyncChunkFilter f;
        f.includePreferences = true;
        f.__isset.includePreferences = true;
        f.requireNoteContentClass = "c";
        f.__isset.requireNoteContentClass = true;
        f.includeNotes = true;
        f.__isset.includeNotes = true;
        row("SyncChunkFilter wire order", bytesOf(f),
            Bytes().field(T_BOOL, 1).u8(1).field(T_STRING, 11).str("c").field(T_BOOL, 14).u8(1).stop());
    }
    {
        NoteAttributes a;
        // An empty nested record costs a field header and its own stop, hence two stops in a row.
        a.__isset.applicationData = true;
        row("NoteAttributes empty applicationData", bytesOf(a), Bytes().field(T_STRUCT, 23).stop().stop());
    }
    {
        LazyMap m;
        // Given as b, a and y, x, but expected as a, b and x, y: the members are ordered
        // containers, so the bytes do not depend on the order of insertion. A set header has the
        // same layout as a list header, which is why the expected bytes use list() under T_SET.
        m.keysOnly = {"b", "a"};
        m.__isset.keysOnly = true;
        m.fullMap = {{"y", "2"}, {"x", "1"}};
        m.__isset.fullMap = true;
        row("LazyMap ascending", bytesOf(m),
            Bytes().field(T_SET, 1).list(T_STRING, 2).str("a").str("b")
                .field(T_MAP, 2).map(T_STRING, T_STRING, 2).str("x").str("1").str("y").str("2").stop());
    }
    {
        Preferences p;
        // The key stays in the map with an empty list, so it is written as "b" followed by a list
        // header with count 0.
        p.preferences["b"] = {};
        p.preferences["a"] = {"1", "2"};
        p.__isset.preferences = true;
        row("Preferences map of lists", bytesOf(p),
            Bytes().field(T_MAP, 2).map(T_STRING, T_LIST, 2).str("a").list(T_STRING, 2).str("1").str("2")
                .str("b").list(T_STRING, 0).stop());
    }
    {
        RelatedQuery q;
        q.filter.words = "w";
        q.filter.__isset.words = true;
        q.__isset.filter = true;
        row("RelatedQuery filter only", bytesOf(q),
            Bytes().field(T_STRUCT, 3).field(T_STRING, 3).str("w").stop().stop());
    }
    {
        Ad a;
        a.image = std::string("\x00\x01", 2);
        a.__isset.image = true;
        a.score = 1.5;
        a.__isset.score = true;
        a.width = -2;
        a.__isset.width = true;
        // Binary data travels as a string: length 2, then the bytes 00 01 untouched. The negative
        // width checks that an i16 keeps its sign, and the ids come out ascending although image
        // was assigned first.
        row("Ad kinds", bytesOf(a),
            Bytes().field(T_I16, 2).i16(-2).field(T_DOUBLE, 8).dbl(1.5).field(T_STRING, 9).str(std::string("\x00\x01", 2)).stop());
    }
    // A list element has no field header of its own, only its fields and a stop, so this block can
    // be placed straight after the list header below.
    const std::string resource = Bytes()
        .field(T_STRUCT, 3)
            .field(T_STRING, 1).str(std::string("\x01\x00\x02", 3)).field(T_I32, 2).i32(2)
            .field(T_STRING, 3).str(std::string("\x00\xff", 2)).stop()
        .field(T_STRING, 4).str("image/png")
        .field(T_STRUCT, 11).field(T_STRING, 10).str("a.png").stop()
        .stop();
    // Starts at field 2 and ends with the note's stop. The create form is exactly this, and the
    // update form is the guid as field 1 followed by the same bytes.
    const std::string rest = Bytes()
        .field(T_STRING, 2).str("T").field(T_STRING, 3).str("<c/>")
        .field(T_LIST, 13).list(T_STRUCT, 1).raw(resource)
        .field(T_STRUCT, 14).field(T_STRING, 14).str("s").field(T_STRING, 16).str("app")
            .field(T_STRING, 22).str("cc").stop()
        .stop();
    row("uploaded note, create", bytesOf(uploadNote(false)), rest);
    row("uploaded note, update", bytesOf(uploadNote(true)), Bytes().field(T_STRING, 1).str("g-1").raw(rest));
}

void TestRecords::writtenBytes()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
}

void TestRecords::defaultRecordBytes_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    using namespace juma_test;
    // Has no stop on purpose: the same four fields serve as a whole BootstrapSettings and as the
    // nested struct in BootstrapProfile, and each user adds its own stops.
    const std::string noStrings = Bytes().field(T_STRING, 1).str("").field(T_STRING, 2).str("")
        .field(T_STRING, 3).str("").field(T_STRING, 4).str("");
    const std::string pageHead = Bytes().field(T_I32, 1).i32(0).field(T_I32, 2).i32(0)
        .field(T_LIST, 3).list(T_STRUCT, 0);
    // Only required and default fields go out of a default record; every
    // record not named here has neither and writes the stop alone.
    const std::map<std::string, std::string> withFields = {
        {"JUMAUserException", Bytes().field(T_I32, 1).i32(0).stop()},
        {"JUMASystemException", Bytes().field(T_I32, 1).i32(0).stop()},
        {"PremiumInfo", Bytes().field(T_I64, 1).i64(0).field(T_BOOL, 2).u8(0).field(T_BOOL, 3).u8(0)
             .field(T_BOOL, 5).u8(0).field(T_BOOL, 6).u8(0).field(T_BOOL, 7).u8(0).field(T_BOOL, 8).u8(0).stop()},
        {"PublicUserInfo", Bytes().field(T_I32, 1).i32(0).field(T_STRING, 2).str("").stop()},
        {"AuthenticationResult",
         Bytes().field(T_I64, 1).i64(0).field(T_STRING, 2).str("").field(T_I64, 3).i64(0).stop()},
        {"BootstrapSettings", Bytes().raw(noStrings).stop()},
        {"BootstrapProfile", Bytes().field(T_STRING, 1).str("").field(T_STRUCT, 2).raw(noStrings).stop().stop()},
        {"BootstrapInfo", Bytes().field(T_LIST, 1).list(T_STRUCT, 0).stop()},
        {"SyncState", Bytes().field(T_I64, 1).i64(0).field(T_I64, 2).i64(0).field(T_I32, 3).i32(0).stop()},
        {"SyncChunk", Bytes().field(T_I64, 1).i64(0).field(T_I32, 3).i32(0).stop()},
        {"NoteList", Bytes().raw(pageHead).stop()},
        {"NotesMetadataList", Bytes().raw(pageHead).stop()},
        {"NoteMetadata", Bytes().field(T_STRING, 1).str("").stop()},
        {"NoteVersionId", Bytes().field(T_I32, 1).i32(0).field(T_I64, 2).i64(0).field(T_I64, 3).i64(0)
             .field(T_STRING, 4).str("").stop()},
        {"SearchSuggestion", Bytes().field(T_STRING, 1).str("").stop()},
        {"AdImpressions", Bytes().field(T_I32, 1).i32(0).field(T_I32, 2).i32(0).field(T_I32, 3).i32(0).stop()},
    };
    // Counts how many map keys were met in the record list. The check after the loop fails if a
    // key matches no record, for example after a rename, which would otherwise leave an entry that
    // tests nothing.
    int named = 0;
    for (const auto& c : allRecords()) {
        const auto it = withFields.find(c.name);
        // The comparison adds 1 for a record found in the map and 0 for one that is not.
        named += it != withFields.end();
        QTest::newRow(c.name) << hex(c.defaultBytes())
                              << hex(it != withFields.end() ? it->second : std::string(Bytes().stop()));
    }
    QCOMPARE(named, int(withFields.size()));
}

void TestRecords::defaultRecordBytes()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
}

void TestRecords::roundTripEveryRecord_data()
{
    QTest::addColumn<int>("index");
    const auto& all = juma_test::allRecords();
    // Pins the number of records, so one that drops out of the list is noticed. Adding a record
    // means raising this number too.
    QCOMPARE(int(all.size()), 53);
    for (int i = 0; i < int(all.size()); ++i)
        QTest::newRow(all[i].name) << i;
}

void TestRecords::roundTripEveryRecord()
{
    QFETCH(int, index);
    const juma_test::RecordCase& c = juma_test::allRecords()[index];
    const std::string bytes = c.filledBytes();
    // A lone stop takes one byte, so anything longer shows that the filled record did write fields
    // and that the check below is not comparing two empty records.
    QVERIFY(bytes.size() > 1);
    QVERIFY2(c.check(bytes), "filled record read back differs");
    // The default record is tried as well, because it covers the case where the optional flags are
    // off and have to stay off after reading.
    QVERIFY2(c.checkDefault(), "default record read back differs");
}

void TestRecords::readOutcomes_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("outcome");
    using namespace juma_test;
    // The library's default text for INVALID_DATA. Rows that use it expect a required field to be
    // missing, in the record itself or in one nested in it.
    const QString invalid = "invalid: TProtocolException: Invalid data";
    auto row = [](const char* name, const char* record, const std::string& bytes, const QString& outcome) {
        // The explicit size keeps zero bytes in the input. The bytes are stored raw here, not as
        // hex, since they are fed to a reader.
        QTest::newRow(name) << QString(record) << QByteArray(bytes.data(), int(bytes.size())) << outcome;
    };
    // Field and stop calls append to the object they are called on, so rows work on a copy,
    // Bytes(syncState123), and leave the shared prefix as it is.
    const Bytes syncState123 = Bytes().field(T_I64, 1).i64(1).field(T_I64, 2).i64(2).field(T_I32, 3).i32(3);
    row("SyncState 1-3", "SyncState", Bytes(syncState123).stop(), "ok");
    row("SyncState without 1", "SyncState", Bytes().field(T_I64, 2).i64(2).field(T_I32, 3).i32(3).stop(), invalid);
    row("SyncState without 3", "SyncState", Bytes().field(T_I64, 1).i64(1).field(T_I64, 2).i64(2).stop(), invalid);
    // Field 3 is present but has the wrong type. It is skipped like an unknown field and therefore
    // counts as missing.
    row("SyncState 3 as string", "SyncState",
        Bytes().field(T_I64, 1).i64(1).field(T_I64, 2).i64(2).field(T_STRING, 3).str("3").stop(), invalid);
    row("SyncChunk without chunkHighUSN", "SyncChunk", Bytes().field(T_I64, 1).i64(1).field(T_I32, 3).i32(3).stop(), "ok");
    row("SyncChunk without updateCount", "SyncChunk", Bytes().field(T_I64, 1).i64(1).field(T_I32, 2).i32(3).stop(), invalid);
    const Bytes auth123 = Bytes().field(T_I64, 1).i64(1).field(T_STRING, 2).str("tok").field(T_I64, 3).i64(3);
    row("AuthenticationResult 1-3", "AuthenticationResult", Bytes(auth123).stop(), "ok");
    row("AuthenticationResult without expiration", "AuthenticationResult",
        Bytes().field(T_I64, 1).i64(1).field(T_STRING, 2).str("tok").stop(), invalid);
    {
        // The fields of a PremiumInfo are split around field 6. One row puts it between the halves
        // and reads well; the other joins the halves without it and must fail.
        Bytes premium = Bytes().field(T_I64, 1).i64(1).field(T_BOOL, 2).u8(1).field(T_BOOL, 3).u8(0)
                            .field(T_BOOL, 5).u8(0);
        Bytes premiumRest = Bytes().field(T_BOOL, 7).u8(0).field(T_BOOL, 8).u8(0);
        row("AuthenticationResult with whole PremiumInfo", "AuthenticationResult",
            Bytes(auth123).field(T_STRUCT, 4).field(T_STRUCT, 17).raw(premium).field(T_BOOL, 6).u8(0)
                .raw(premiumRest).stop().stop().stop(), "ok");
        // The three stops close PremiumInfo, the struct in field 4 and the result itself. The
        // failure arises two levels down and still has to end the whole read.
        row("AuthenticationResult, PremiumInfo lacks premiumPending", "AuthenticationResult",
            Bytes(auth123).field(T_STRUCT, 4).field(T_STRUCT, 17).raw(premium).raw(premiumRest)
                .stop().stop().stop(), invalid);
    }
    row("AuthenticationResult, PublicUserInfo lacks shardId", "AuthenticationResult",
        Bytes(auth123).field(T_STRUCT, 5).field(T_I32, 1).i32(7).stop().stop(), invalid);
    // A required list may be empty but not absent, as this row and the next show.
    row("BootstrapInfo empty list", "BootstrapInfo", Bytes().field(T_LIST, 1).list(T_STRUCT, 0).stop(), "ok");
    row("BootstrapInfo without profiles", "BootstrapInfo", Bytes().stop(), invalid);
    row("BootstrapProfile without settings", "BootstrapProfile", Bytes().field(T_STRING, 1).str("n").stop(), invalid);
    row("NoteMetadata without guid", "NoteMetadata", Bytes().field(T_STRING, 2).str("t").stop(), invalid);
    // The first stop ends the list element, the second the list record. An element without its
    // required field spoils the whole list, not just itself.
    row("NotesMetadataList element without guid", "NotesMetadataList",
        Bytes().field(T_I32, 1).i32(0).field(T_I32, 2).i32(1).field(T_LIST, 3).list(T_STRUCT, 1)
            .field(T_STRING, 2).str("t").stop().stop(), invalid);
    row("NoteVersionId without title", "NoteVersionId",
        Bytes().field(T_I32, 1).i32(0).field(T_I64, 2).i64(0).field(T_I64, 3).i64(0).stop(), invalid);
    row("AdImpressions without impressionTime", "AdImpressions",
        Bytes().field(T_I32, 1).i32(1).field(T_I32, 2).i32(2).stop(), invalid);
    row("AdParameters holding a bad AdImpressions", "AdParameters",
        Bytes().field(T_LIST, 4).list(T_STRUCT, 1).field(T_I32, 1).i32(1).stop().stop(), invalid);
    row("SearchSuggestion empty", "SearchSuggestion", Bytes().stop(), "ok");
    row("JUMAUserException without errorCode", "JUMAUserException", Bytes().field(T_STRING, 2).str("p").stop(), invalid);
    row("JUMASystemException without errorCode", "JUMASystemException", Bytes().stop(), invalid);
    row("JUMANotFoundException empty", "JUMANotFoundException", Bytes().stop(), "ok");
    // An i32 needs four bytes and only two follow.
    row("truncated in a value", "Data", Bytes().field(T_I32, 2).u8(0).u8(0), "end of data");
    // The value is complete, but a record without its stop is not, so this is no success.
    row("truncated before the stop", "Data", Bytes().field(T_I32, 2).i32(3), "end of data");
    // The i32 stands in for the string's length: it promises ten bytes and three follow.
    row("truncated in a string", "Note", Bytes().field(T_STRING, 2).i32(10).raw("abc"), "end of data");
    row("truncated in a list", "Note", Bytes().field(T_LIST, 12).list(T_STRING, 3).str("a"), "end of data");
    row("empty input", "Tag", Bytes(), "end of data");
    row("negative list count", "Note", Bytes().field(T_LIST, 12).list(T_STRING, -1).stop(), "negative size");
    row("negative string size", "Tag", Bytes().field(T_STRING, 1).i32(-5).stop(), "negative size");
    // The two stops make two empty elements, and then the input ends. The claimed count must not
    // turn into a reservation of memory, which could end in bad_alloc instead.
    row("huge list of structs", "Note", Bytes().field(T_LIST, 13).list(T_STRUCT, 0x7fffffff).stop().stop(), "end of data");
    // A string takes at least 4 bytes on the wire. 0x40000001 times 4 is 0x100000004, which cut to
    // 32 bits is just 4, less than the 10 bytes that "a" and "b" take. A check done in 32 bits
    // would let this count through, so the outcome must hold even then.
    row("huge list count that wraps the size check", "Note",
        Bytes().field(T_LIST, 12).list(T_STRING, 0x40000001).str("a").str("b"), "end of data");
    row("huge set", "LazyMap", Bytes().field(T_SET, 1).list(T_STRING, 0x40000001).str("a"), "end of data");
    // Two strings per entry take at least 8 bytes, and 0x20000001 times 8 is 0x100000008, which
    // wraps to 8. That is again below the 10 bytes that follow.
    row("huge map", "LazyMap", Bytes().field(T_MAP, 2).map(T_STRING, T_STRING, 0x20000001).str("a").str("b"), "end of data");
    // Field 9 is unknown to Tag, so this checks the skipping code and not the list reader: it also
    // has to stop where the input does.
    row("huge skipped list", "Tag", Bytes().field(T_LIST, 9).list(T_STRUCT, 0x7fffffff).stop(), "end of data");
    {
        // Headers only, with no stops: the depth limit has to trip before the input runs out, or
        // the outcome would be "end of data".
        Bytes deep;
        for (int i = 0; i < 100; ++i)
            deep.field(T_STRUCT, 9);
        row("unknown structs nested too deep", "Tag", deep, "protocol: TProtocolException: Exceeded depth limit");
        Bytes shallow;
        for (int i = 0; i < 20; ++i)
            shallow.field(T_STRUCT, 9);
        // Twenty-one stops: one for each of the 20 nested structs and one for the Tag.
        for (int i = 0; i <= 20; ++i)
            shallow.stop();
        row("unknown structs nested 20 deep", "Tag", shallow, "ok");
    }
    // Elements of type 0 take up no input, so running out of data could not end a loop over them.
    // The type itself has to be refused.
    row("skipped list of stops", "Tag", Bytes().field(T_LIST, 9).list(0, 0x7fffffff).stop(),
        "invalid: invalid TType");
}

void TestRecords::readOutcomes()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(QString, outcome);
    QCOMPARE(readOutcome(record.toStdString(), input.toStdString()), outcome);
}

void TestRecords::hostileSizes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("outcome");
    using namespace juma_test;
    auto row = [](const char* name, const std::string& bytes, const char* outcome) {
        QTest::newRow(name) << QByteArray(bytes.data(), int(bytes.size())) << QString(outcome);
    };
    // Only three bytes follow, so "end of data" would also be possible. Expecting "size limit"
    // requires the length to be checked before any attempt to read that much.
    row("string of 2 GiB", Bytes().field(T_STRING, 2).i32(0x7fffffff).raw("abc"), "size limit");
    row("string just over the limit", Bytes().field(T_STRING, 2).i32(kMaxWireStringSize + 1), "size limit");
    // Together with the row above this fixes the edge: the limit itself is allowed and fails only
    // for lack of data, while one more is refused outright.
    row("string at the limit, truncated", Bytes().field(T_STRING, 2).i32(kMaxWireStringSize).raw("abc"), "end of data");
    row("binary of 2 GiB", Bytes().field(T_STRING, 4).i32(0x7fffffff), "size limit");
    row("list over the limit", Bytes().field(T_LIST, 13).list(T_STRUCT, kMaxWireContainerSize + 1), "size limit");
    // The set is reached through two nested structs, fields 14 and 23, so the limit is shown to
    // hold below the top level too.
    row("set over the limit", Bytes().field(T_STRUCT, 14).field(T_STRUCT, 23)
                                  .field(T_SET, 1).list(T_STRING, kMaxWireContainerSize + 1), "size limit");
    row("map over the limit", Bytes().field(T_STRUCT, 14)
                                  .field(T_MAP, 26).map(T_STRING, T_STRING, kMaxWireContainerSize + 1), "size limit");
    row("list at the limit, truncated", Bytes().field(T_LIST, 12).list(T_STRING, kMaxWireContainerSize).str("a"),
        "end of data");
    // Field 99 is unknown to Note. The limits have to apply while skipping as well, since skipping
    // reads the same lengths and counts.
    row("skipped string of 2 GiB", Bytes().field(T_STRING, 99).i32(0x7fffffff), "size limit");
    row("skipped list over the limit", Bytes().field(T_LIST, 99).list(T_I32, kMaxWireContainerSize + 1), "size limit");
    row("skipped set over the limit", Bytes().field(T_SET, 99).list(T_I32, kMaxWireContainerSize + 1), "size limit");
    row("skipped map over the limit", Bytes().field(T_MAP, 99).map(T_I32, T_I32, kMaxWireContainerSize + 1),
        "size limit");
    row("nested string of 2 GiB", Bytes().field(T_LIST, 13).list(T_STRUCT, 1).field(T_STRING, 1).i32(0x7fffffff), "size limit");
    // A type byte that names no type is refused before it is taken for one,
    // also deep inside what is skipped.
    const char* unknownType = "protocol: unknown wire type";
    // The four zero bytes after the type are enough for the field id, so the input cannot fail as
    // too short before the type is judged.
    row("unknown field type", Bytes().raw("\xe2").i32(0), unknownType);
    row("unknown field type in a skipped record", Bytes().field(T_STRUCT, 99).raw("\xe2").i32(0), unknownType);
    row("unknown element type of a skipped list", Bytes().field(T_LIST, 99).raw("\x40").i32(1), unknownType);
    // The key type is the bad one; the value type 08 is a valid i32. Both are followed by a count
    // of 1.
    row("unknown key type of a skipped map", Bytes().field(T_MAP, 99).raw("\xf0\x08").i32(1), unknownType);
    row("negative", Bytes().field(T_STRING, 2).i32(-1), "negative size");
    // Ordinary input has to pass the bounded protocol unchanged, otherwise the refusals above
    // would prove little.
    row("small and whole", Bytes().field(T_STRING, 2).str("abc").stop(), "ok");
}

void TestRecords::hostileSizes()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, outcome);
    QCOMPARE(boundedReadOutcome<Note>(input.toStdString()), outcome);
}

void TestRecords::unknownFieldsSkipped_data()
{
    QTest::addColumn<QByteArray>("unknown");
    using namespace juma_test;
    // Each row is one whole field without a closing stop for the record, because the test places
    // it between two known fields.
    auto row = [](const char* name, const std::string& bytes) {
        QTest::newRow(name) << QByteArray(bytes.data(), int(bytes.size()));
    };
    row("bool", Bytes().field(T_BOOL, 10).u8(1));
    row("double", Bytes().field(T_DOUBLE, 10).dbl(2.5));
    row("i64", Bytes().field(T_I64, 10).i64(-1));
    row("string", Bytes().field(T_STRING, 10).str("xyz"));
    row("nested struct", Bytes().field(T_STRUCT, 10).field(T_STRING, 1).str("a").field(T_STRUCT, 2).stop().stop());
    row("list of structs", Bytes().field(T_LIST, 10).list(T_STRUCT, 2).field(T_I32, 1).i32(1).stop().stop());
    row("map", Bytes().field(T_MAP, 10).map(T_STRING, T_LIST, 1).str("k").list(T_I32, 2).i32(1).i32(2));
    row("set", Bytes().field(T_SET, 10).list(T_I16, 2).i16(1).i16(2));
    row("high id", Bytes().field(T_I32, 32767).i32(9));
    // Field ids are signed 16-bit numbers on the wire, so 32767 in the row above is the highest
    // possible and negative ones can occur.
    row("negative id", Bytes().field(T_I32, -3).i32(9));
}

void TestRecords::unknownFieldsSkipped()
{
    QFETCH(QByteArray, unknown);
    using namespace juma_test;
    // The unknown field sits between field 4 and fields 11 and 12. If the skip took one byte too
    // few or too many, the fields after it would be misread.
    const std::string input = Bytes().field(T_STRING, 4).str("image/png").raw(unknown.toStdString())
        .field(T_STRUCT, 11).field(T_STRING, 10).str("f.png").stop()
        .field(T_I32, 12).i32(77).stop();
    Resource r;
    // Starts at 1 so that the comparison with 0 proves readFrom stored the number of bytes left.
    uint32_t left = 1;
    readFrom(input, r, &left);
    QCOMPARE(left, 0u);
    QVERIFY(r.__isset.mime && r.__isset.attributes && r.__isset.updateSequenceNum);
    QCOMPARE(r.mime, std::string("image/png"));
    QCOMPARE(r.attributes.fileName, std::string("f.png"));
    QCOMPARE(r.updateSequenceNum, 77);
    QVERIFY(!r.__isset.guid && !r.__isset.data && !r.__isset.active);
}

void TestRecords::mistypedKnownFieldsSkipped()
{
    using namespace juma_test;
    {
        Notebook n;
        // Set without its flag, to show that a contact sent as a string leaves the member alone:
        // neither the flag nor the old value changes.
        n.contact.username = "kept";
        readFrom(Bytes().field(T_STRING, 16).str("x").field(T_STRING, 2).str("name").stop(), n);
        QVERIFY(!n.__isset.contact);
        QCOMPARE(n.contact.username, std::string("kept"));
        QVERIFY(n.__isset.name);
    }
    {
        Ad a;
        readFrom(Bytes().field(T_STRING, 9).str("img").stop(), a);
        QVERIFY(a.__isset.image);
        QCOMPARE(a.image, std::string("img"));
        Ad b;
        // Field 9 comes twice, as an i32 and as a list. Neither is the string that image needs, so
        // both are skipped and the flag stays off.
        readFrom(Bytes().field(T_I32, 9).i32(1).field(T_LIST, 9).list(T_STRING, 0).stop(), b);
        QVERIFY(!b.__isset.image);
    }
    {
        LinkedNotebook l;
        readFrom(Bytes().field(T_STRING, 1).str("no such").field(T_STRING, 2).str("share").stop(), l);
        QCOMPARE(l.shareName, std::string("share"));
        // Field 1 is not kept anywhere: writing the record again gives field 2 alone. Reading and
        // writing back therefore drops what the record does not know.
        QCOMPARE(bytesOf(l), std::string(Bytes().field(T_STRING, 2).str("share").stop()));
    }
    {
        AdParameters p;
        readFrom(Bytes().field(T_STRING, 1).str("a").field(T_BOOL, 3).u8(1).field(T_BOOL, 5).u8(1).stop(), p);
        QVERIFY(p.__isset.supportHtml && p.supportHtml);
        QCOMPARE(bytesOf(p), std::string(Bytes().field(T_BOOL, 5).u8(1).stop()));
    }
    {
        User u;
        // The id comes last although its number is the lowest, so the reader must not rely on
        // ascending order in the input.
        readFrom(Bytes().field(T_STRING, 5).str("a").field(T_I64, 8).i64(1).field(T_BOOL, 12).u8(1)
                     .field(T_I32, 1).i32(42).stop(), u);
        QCOMPARE(u.id, 42);
        QCOMPARE(bytesOf(u), std::string(Bytes().field(T_I32, 1).i32(42).stop()));
    }
    {
        // A mistyped element type inside a container header is not compared.
        Note n;
        readFrom(Bytes().field(T_LIST, 12).list(T_I32, 1).str("g").stop(), n);
        // The elements are read by the type the field is declared with, so the string arrives
        // intact although the header says i32.
        QCOMPARE(n.tagGuids, std::vector<std::string>{"g"});
    }
}

void TestRecords::setsAndMapsWithRepeats()
{
    using namespace juma_test;
    LazyMap m;
    // The counts in the headers are those on the wire, 3 each. After reading, the set and the map
    // hold two entries, and for the repeated key "k" the later value "2" replaces "1".
    readFrom(Bytes().field(T_SET, 1).list(T_STRING, 3).str("b").str("a").str("b")
                 .field(T_MAP, 2).map(T_STRING, T_STRING, 3).str("k").str("1").str("j").str("0").str("k").str("2")
                 .stop(), m);
    QCOMPARE(m.keysOnly, (std::set<std::string>{"a", "b"}));
    QCOMPARE(m.fullMap, (std::map<std::string, std::string>{{"j", "0"}, {"k", "2"}}));

    Preferences p;
    readFrom(Bytes().field(T_MAP, 2).map(T_STRING, T_LIST, 2).str("k").list(T_STRING, 2).str("1").str("2")
                 .str("k").list(T_STRING, 1).str("3").stop(), p);
    QCOMPARE(p.preferences.size(), std::size_t(1));
    // The second list for the same key replaces the first. Appending to it would give 1, 2, 3
    // here.
    QCOMPARE(p.preferences["k"], std::vector<std::string>{"3"});
}

void TestRecords::enumKeepsAnyNumber()
{
    using namespace juma_test;
    // The number is stored as it comes, without a check against the named codes, and is written
    // back the same. A caller that switches over errorCode therefore needs to handle values
    // without a name.
    for (int32_t code : {8, 12345, -7, 0x7fffffff}) {
        JUMAUserException e;
        readFrom(Bytes().field(T_I32, 1).i32(code).stop(), e);
        QCOMPARE(int32_t(e.errorCode), code);
        QCOMPARE(bytesOf(e), std::string(Bytes().field(T_I32, 1).i32(code).stop()));
    }
    JUMASystemException s;
    // No flag is set for errorCode, and it is written all the same because it is a required field.
    s.errorCode = JUMAErrorCode::AUTH_EXPIRED;
    QCOMPARE(bytesOf(s), std::string(Bytes().field(T_I32, 1).i32(9).stop()));
    // The numbers are part of the protocol, so reordering the enum would change the meaning of
    // codes already on the wire.
    QCOMPARE(int(JUMAErrorCode::PERMISSION_DENIED), 3);
    QCOMPARE(int(JUMAErrorCode::DATA_REQUIRED), 5);
    QCOMPARE(int(JUMAErrorCode::INVALID_AUTH), 8);
}

void TestRecords::readKeepsWhatInputLacks()
{
    using namespace juma_test;
    Note n;
    // Old content is put in first, to show that read() does not clear the record. Whoever reuses a
    // record for a second read keeps the old fields and flags that the new input lacks.
    n.title = "old";
    n.__isset.title = true;
    n.tagGuids = {"x", "y"};
    n.__isset.tagGuids = true;
    n.attributes.author = "me";
    n.attributes.__isset.author = true;
    n.__isset.attributes = true;
    readFrom(Bytes().field(T_LIST, 12).list(T_STRING, 1).str("z")
                 .field(T_STRUCT, 14).field(T_STRING, 14).str("src").stop().stop(), n);
    QCOMPARE(n.title, std::string("old"));
    QVERIFY(n.__isset.title);
    // A list that does arrive is replaced as a whole: x and y are gone, not joined by z. The
    // nested attributes below behave differently and are merged.
    QCOMPARE(n.tagGuids, std::vector<std::string>{"z"});
    // A nested record is read over, not reset.
    QCOMPARE(n.attributes.author, std::string("me"));
    QCOMPARE(n.attributes.source, std::string("src"));
}

void TestRecords::fieldTwiceSecondWins()
{
    using namespace juma_test;
    Note n;
    readFrom(Bytes().field(T_STRING, 2).str("one").field(T_LIST, 15).list(T_STRING, 2).str("a").str("b")
                 .field(T_STRING, 2).str("two").field(T_LIST, 15).list(T_STRING, 1).str("c").stop(), n);
    QCOMPARE(n.title, std::string("two"));
    // The list is emptied each time its field is met, so only "c" remains and not a, b, c.
    QCOMPARE(n.tagNames, std::vector<std::string>{"c"});
}

void TestRecords::stayAlignedAfterMissingRequired()
{
    using namespace juma_test;
    // Two SyncState records back to back. The first has field 1 and an empty unknown struct, whose
    // stop is followed by the record's own; it lacks fields 2 and 3. The second is whole.
    const std::string input = Bytes().field(T_I64, 1).i64(1).field(T_STRUCT, 9).stop().stop()
        .field(T_I64, 1).i64(5).field(T_I64, 2).i64(6).field(T_I32, 3).i32(7).stop();
    auto buffer = juma_test::bufferOf(input);
    // One protocol over one buffer is used for both reads, since the point is where the first one
    // leaves off.
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    SyncState first;
    // Required fields are checked only after the stop has been read, so the exception leaves the
    // input at the start of the next record. Throwing earlier would make the second read start in
    // the middle of the first.
    QVERIFY_EXCEPTION_THROWN(first.read(&protocol), TProtocolException);
    QCOMPARE(first.currentTime, int64_t(1)); // what arrived stays
    SyncState second;
    second.read(&protocol);
    QCOMPARE(second.updateCount, 7);
    QVERIFY(!second.__isset.uploaded);
    // Nothing may be left over, which shows that the second record was read to its end.
    QCOMPARE(buffer->available_read(), 0u);
}

void TestRecords::readNoteWithTwoResources()
{
    using namespace juma_test;
    Note n;
    readFrom(Bytes().field(T_LIST, 13).list(T_STRUCT, 2)
                 .field(T_STRING, 1).str("r1").stop()
                 .field(T_STRING, 4).str("m2").field(T_I16, 5).i16(9).stop()
                 .stop(), n);
    QVERIFY(n.__isset.resources);
    QCOMPARE(n.resources.size(), std::size_t(2));
    // Each element starts out with its own clear flags: the guid of the first must not show up in
    // the second, nor the mime of the second in the first.
    QVERIFY(n.resources[0].__isset.guid && !n.resources[0].__isset.mime);
    QVERIFY(!n.resources[1].__isset.guid && n.resources[1].__isset.mime && n.resources[1].__isset.width);
    QCOMPARE(n.resources[1].width, int16_t(9));
}

void TestRecords::exceptions()
{
    using namespace juma_test;
    JUMAUserException e;
    readFrom(Bytes().field(T_I32, 1).i32(8).stop(), e);
    QCOMPARE(int(e.errorCode), 8);
    QVERIFY(!e.__isset.parameter);
    // what() gives the library's fixed text and says nothing of the code or parameter. Code that
    // reports such an error has to read the fields.
    QCOMPARE(QString(e.what()), QString("Default TException."));

    JUMASystemException s;
    s.errorCode = static_cast<JUMAErrorCode::type>(2);
    s.message = "m";
    s.__isset.message = true;
    // Copying has to carry the flags along with the values, or a copied exception would lose its
    // message when written.
    const JUMASystemException copy(s);
    QCOMPARE(int(copy.errorCode), 2);
    QCOMPARE(copy.message, std::string("m"));
    QVERIFY(copy.__isset.message);
    JUMANotFoundException n;
    n.identifier = "Note.guid";
    n.__isset.identifier = true;
    JUMANotFoundException assigned;
    assigned = n;
    QVERIFY(assigned.__isset.identifier && !assigned.__isset.key);
    QCOMPARE(assigned.identifier, std::string("Note.guid"));
    try {
        // Throws a copy of the const object. Catching it by reference to the base keeps its full
        // type, so the dynamic_cast below can find the fields again.
        throw copy;
    } catch (const apache::thrift::TException& t) {
        QCOMPARE(QString(t.what()), QString("Default TException."));
        const auto* sys = dynamic_cast<const JUMASystemException*>(&t);
        // Leaves the test on a null pointer, so the next line cannot dereference one.
        QVERIFY(sys);
        QCOMPARE(sys->message, std::string("m"));
    }
}

void TestRecords::protocolVersion()
{
    // Pins the version numbers this client declares, so a change to them has to be made here as
    // well.
    QCOMPARE(g_UserStore_constants.jumaVersionMajor, int16_t(1));
    QCOMPARE(g_UserStore_constants.jumaVersionMinor, int16_t(24));
}

// Makes a main() without an application object; these tests work on memory buffers and need no
// event loop.
QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
