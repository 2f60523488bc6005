/*
 * Checks the way from a picture to a note record in separate pieces. The static functions of NNote
 * are called directly with hand-made input, while the document's side is tested through
 * UploadHost, which takes the place of the service host and keeps what createNote() hands over.
 * Since UploadHost never answers, a test that needs an outcome reports it to the document itself.
 * Exports are written to the data folder and read back as XML. Each data row starts with
 * freshSession() and ends with a reset of ALogin.
 */
#include <QCryptographicHash>
#include <QDomDocument>
#include <QPainter>
#include <QtTest>

#include "app/utils.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "service/session/nnote.h"
#include "document/servicehost.h"
#include "../support/sessionfixture.h"

using namespace jandrove::juma;

namespace {

// The names of the fields a record marks present, by its field list.
#define BX_PRESENT(id, name, kind, req) \
    if (record.__isset.name)            \
        names << QStringLiteral(#name);
// The field list expands BX_PRESENT once per field, so the names come out in the order of that
// list and unset fields are left out. Expected lists must keep the same order, which is why guid
// is put in front of title for an update.
template <class R>
QStringList presentNote(const R &record)
{
    QStringList names;
    JUMA_FIELDS_Note(BX_PRESENT) return names;
}
template <class R>
QStringList presentResource(const R &record)
{
    QStringList names;
    JUMA_FIELDS_Resource(BX_PRESENT) return names;
}
// For the image data the order is bodyHash, size, body, as the test below expects.
template <class R>
QStringList presentData(const R &record)
{
    QStringList names;
    JUMA_FIELDS_Data(BX_PRESENT) return names;
}
template <class R>
QStringList presentResourceAttributes(const R &record)
{
    QStringList names;
    JUMA_FIELDS_ResourceAttributes(BX_PRESENT) return names;
}
template <class R>
QStringList presentNoteAttributes(const R &record)
{
    QStringList names;
    JUMA_FIELDS_NoteAttributes(BX_PRESENT) return names;
}
#undef BX_PRESENT

// The size is passed along so that zero bytes survive. The sample image data has one at index 4; a
// copy that stopped there would hold 4 bytes instead of 7.
QByteArray fromStd(const std::string &s)
{
    return QByteArray(s.data(), int(s.size()));
}

// A pale ground with a dark red block in the middle: for 60 x 40 the block is 30 x 20 and starts
// at (15, 10).
QPixmap picture(int w, int h)
{
    QPixmap p(w, h);
    p.fill(QColor(200, 220, 240));
    QPainter painter(&p);
    painter.fillRect(QRect(w / 4, h / 4, w / 2, h / 2), Qt::darkRed);
    return p;
}

// Records what the document hands over, for the rules that are the
// document's own.
class UploadHost : public ServiceDocumentHost
{
public:
    // Installs itself for as long as it lives, so a test only needs a local variable, made before
    // the document uploads. The destructor installs null and not the host that was there before,
    // so two of these must not overlap.
    UploadHost() { install(this); }
    ~UploadHost() override { install(nullptr); }
    // Keeps the arguments of the latest call only and reports nothing back, which leaves the
    // upload open until the test calls onNoteCreated() or onNoteUpdated().
    void createNote(DBrovix *d, const QString &, const QByteArray &body, const QByteArray &data,
                    const QByteArray &hash, bool png, int) override
    {
        asked = d;
        lastBody = body;
        lastData = data;
        lastHash = hash;
        lastPng = png;
    }
    // Borrowed, not owned; null until a document has asked for an upload.
    DBrovix *asked = nullptr;
    QByteArray lastBody, lastData, lastHash;
    bool lastPng = false;
};

} // namespace

class TestNotes : public QObject
{
    Q_OBJECT
private slots:
    void init() { freshSession(); }
    void cleanup() { ALogin::resetForTesting(); }

    void noteRecordFields_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("png");
        QTest::newRow("create, PNG") << false << true;
        QTest::newRow("update, JPEG") << true << false;
    }

    void noteRecordFields()
    {
        QFETCH(bool, update);
        QFETCH(bool, png);
        NNote::Request request;
        // The accented letter shows whether the title reaches the std::string as UTF-8, since
        // fromStdString() decodes it as such.
        request.titleOrGuid = QStringLiteral("T\u00e9st");
        request.content = "<jd-note/>";
        // The length is given because the literal holds a zero byte; without it the array would
        // end after the first 4 bytes.
        request.imageData = QByteArray("\x89PNG\0\1\2", 7);
        request.imageHash = QCryptographicHash::hash(request.imageData, QCryptographicHash::Md5);
        // Set for the create row as well, which proves that noteRecord() leaves the guid out of a
        // new note even when the request carries one.
        request.noteGuid = "0f1e-guid";
        request.isPng = png;
        const Note note = NNote::noteRecord(request, update);

        QStringList noteFields{"title", "content", "resources", "attributes"};
        if (update)
            noteFields.prepend(QStringLiteral("guid"));
        // Comparing the whole list also catches a field that is marked present without need.
        QCOMPARE(presentNote(note), noteFields);
        if (update)
            QCOMPARE(fromStd(note.guid), QByteArray("0f1e-guid"));
        QCOMPARE(QString::fromStdString(note.title), request.titleOrGuid);
        QCOMPARE(fromStd(note.content), request.content);

        QCOMPARE(int(note.resources.size()), 1);
        const Resource &resource = note.resources.front();
        QCOMPARE(presentResource(resource), (QStringList{"data", "mime", "attributes"}));
        QCOMPARE(presentData(resource.data), (QStringList{"bodyHash", "size", "body"}));
        QCOMPARE(fromStd(resource.data.body), request.imageData);
        QCOMPARE(resource.data.size, 7);
        // The raw digest, not its hex text.
        QCOMPARE(fromStd(resource.data.bodyHash), request.imageHash);
        // An MD5 digest has 16 bytes; its hex text would have 32.
        QCOMPARE(resource.data.bodyHash.size(), size_t(16));
        QCOMPARE(QString::fromStdString(resource.mime), png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"));
        QCOMPARE(presentResourceAttributes(resource.attributes), QStringList{"fileName"});
        QCOMPARE(QString::fromStdString(resource.attributes.fileName),
                 png ? QStringLiteral("brovix.png") : QStringLiteral("brovix.jpg"));

        // These three values do not depend on the row: create and update, PNG and JPEG carry the
        // same ones.
        QCOMPARE(presentNoteAttributes(note.attributes), (QStringList{"source", "sourceApplication", "contentClass"}));
        QCOMPARE(QString::fromStdString(note.attributes.source), QStringLiteral("desktop.win"));
        QCOMPARE(QString::fromStdString(note.attributes.sourceApplication), QStringLiteral("brovix.win32"));
        QCOMPARE(QString::fromStdString(note.attributes.contentClass), QStringLiteral("jandrove.brovix"));
    }

    void statusByExceptionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::newRow("auth expired, token") << "AUTH_EXPIRED, parameter: authenticationToken" << int(log_2factor_expired);
        QTest::newRow("auth expired, password") << "AUTH_EXPIRED, parameter: password" << int(log_auth_expired);
        QTest::newRow("invalid auth") << "INVALID_AUTH, parameter: anything" << int(log_invalid_auth);
        QTest::newRow("permission denied") << "PERMISSION_DENIED, parameter: Note" << int(log_permission_denied);
        QTest::newRow("unnamed code") << "Error code #17, parameter: x" << int(log_unknown);
        QTest::newRow("quota reached") << "Error code #11, parameter: Note" << int(log_quota_reached);
        // #11 is also the beginning of #110, so a plain search for the quota text would take this
        // code for a full quota. The whole number has to match.
        QTest::newRow("code 110 is no quota") << "Error code #110, parameter: x" << int(log_unknown);
        QTest::newRow("not found") << "JUMANotFoundException, identifier: Note.guid" << int(log_not_found);
        QTest::newRow("library text") << "Default TException." << int(log_unknown);
        // The names are matched as the service writes them, in capitals.
        QTest::newRow("case matters") << "invalid_auth" << int(log_unknown);
    }

    void statusByExceptionText()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QCOMPARE(int(NNote::statusForServiceText(text)), status);
    }

    void noteStorePath_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow(".com address") << "https://www.jandrove.com/shard/s1/notestore" << "/shard/s1/notestore";
        QTest::newRow("other domain") << "https://app.kovastin.cn/shard/s7/notestore" << "/shard/s7/notestore";
        // Looking for .com would find the one in the path and return /notestore. The path has to
        // start at the first slash after the host.
        QTest::newRow(".com in the path too") << "https://a.example.org/x.com/notestore" << "/x.com/notestore";
        // Without a scheme there is no double slash to skip, and the first slash already starts
        // the path.
        QTest::newRow("not an address") << "www.jandrove.com/shard/s2/notestore" << "/shard/s2/notestore";
        QTest::newRow("nothing usable") << "notestore" << "";
    }

    void noteStorePath()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        QCOMPARE(NNote::noteStorePath(url), path);
    }

    void callTypeNames()
    {
        // The numbers are written out, so reordering the call types shows up here. -1 and 4 lie
        // just outside the range on either side and must give a text instead of reading past the
        // names.
        QCOMPARE(NNote::callTypeName(0), QStringLiteral("call_sync"));
        QCOMPARE(NNote::callTypeName(1), QStringLiteral("call_createNote"));
        QCOMPARE(NNote::callTypeName(2), QStringLiteral("call_updateNote"));
        QCOMPARE(NNote::callTypeName(3), QStringLiteral("call_shareNote"));
        QCOMPARE(NNote::callTypeName(-1), QStringLiteral("unknown call"));
        QCOMPARE(NNote::callTypeName(4), QStringLiteral("unknown call"));
    }

    void uploadFormat_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // True builds the document with doHeldPicture, false takes it from a DFileDocument.
        QTest::addColumn<bool>("capture");
        QTest::addColumn<bool>("png");
        // 1000 is still within the limit. One pixel more on either side turns the upload into a
        // JPEG, as the next two rows show for width and height.
        QTest::newRow("1000 x 1000") << 1000 << 1000 << false << true;
        QTest::newRow("1001 wide") << 1001 << 400 << false << false;
        QTest::newRow("1001 high") << 300 << 1001 << false << false;
        // A held picture stays PNG whatever its size; the last row has the same 1280 x 1024 and
        // becomes a JPEG.
        QTest::newRow("held picture, 1280 x 1024") << 1280 << 1024 << true << true;
        QTest::newRow("capture, 1280 x 1024") << 1280 << 1024 << false << false;
    }

    // What the document hands the note client: the PNG or JPEG rule, the
    // file bytes, their MD5 and the body that points at it.
    void uploadFormat()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, capture);
        QFETCH(bool, png);
        UploadHost host;
        DFileDocument file(picture(width, height));
        DBrovix *document = nullptr;
        QScopedPointer<DBrovix> held;
        if (capture) {
            const QPixmap p = picture(width, height);
            // Held outside the block so that the document outlives the branch; in the other branch
            // it comes from file and is not deleted here.
            held.reset(new DBrovix(nullptr, doHeldPicture, &p));
            document = held.data();
        } else {
            document = file.document();
        }
        document->createNote(picture(width, height), -1);
        QCOMPARE(host.asked, document);
        QCOMPARE(host.lastPng, png);
        // The first bytes of the data tell the real format, independent of the flag handed over
        // beside it.
        QVERIFY(host.lastData.startsWith(png ? QByteArray("\x89PNG") : QByteArray("\xff\xd8\xff")));
        if (!png)
            QVERIFY(host.lastData.endsWith("brovix"));
        // The hash covers the data as uploaded, including the word that ends a JPEG.
        QCOMPARE(host.lastHash, QCryptographicHash::hash(host.lastData, QCryptographicHash::Md5));
        QDomDocument body;
        QVERIFY(body.setContent(host.lastBody));
        const QDomElement media = body.documentElement().firstChildElement("jd-media");
        QCOMPARE(media.attribute("type"), png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"));
        // The body names the picture by the hash in hex, while the host gets the raw digest. If
        // the two differed, the body would point at a picture the note does not have.
        QCOMPARE(media.attribute("hash"), QString::fromLatin1(host.lastHash.toHex()));
    }

    void editsDuringUploadStayUnsaved_data()
    {
        QTest::addColumn<bool>("editDuring");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dirtyAfter");
        // The rows follow one rule: success clears the changes made before createNote() and
        // nothing later. An edit during the upload keeps the document dirty even after log_ok, and
        // a failure clears nothing.
        QTest::newRow("unchanged, success") << false << int(log_ok) << false;
        QTest::newRow("edited, success") << true << int(log_ok) << true;
        QTest::newRow("unchanged, failure") << false << int(log_unknown) << true;
    }

    void editsDuringUploadStayUnsaved()
    {
        QFETCH(bool, editDuring);
        QFETCH(int, status);
        QFETCH(bool, dirtyAfter);
        UploadHost host;
        const QPixmap p = picture(60, 40);
        DBrovix document(nullptr, doGivenPicture, &p);
        document.markDirty();
        document.createNote(p, -1);
        if (editDuring)
            document.markDirty();
        // Plays the service's answer, as UploadHost gives none.
        document.onNoteCreated(ELogin(status));
        QCOMPARE(document.dirty, dirtyAfter);
        // The next upload's success clears what it carried.
        if (dirtyAfter && status == log_ok) {
            // This upload carries the edit made during the first one, and nothing changes while it
            // runs, so its success may clear the flag.
            document.createNote(p, -1);
            document.onNoteUpdated(log_ok);
            QVERIFY(!document.dirty);
        }
    }

    void exportThroughTheHost_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("fileName");
        // With a height of 300 the width alone decides: 640 stays PNG, 1200 is above 1000 and
        // becomes JPEG.
        QTest::newRow("PNG") << 640 << "brovix.png";
        QTest::newRow("JPEG") << 1200 << "brovix.jpg";
    }

    void exportThroughTheHost()
    {
        QFETCH(int, width);
        QFETCH(QString, fileName);
        UploadHost host;
        DFileDocument file(picture(width, 300));
        DBrovix *document = file.document();
        // & and < would break the XML if written as they are. The title read back below must show
        // them unchanged, which proves the escaping.
        document->setTitle(QStringLiteral("Snap & <Co>"));
        const QString first = document->writeJdexExport(picture(width, 300));
        QCOMPARE(first, dataFolderPath() + QStringLiteral("export_1.jdex"));
        const QString second = document->writeJdexExport(picture(width, 300));
        // A second export gets the next number and does not overwrite the first.
        QCOMPARE(second, dataFolderPath() + QStringLiteral("export_2.jdex"));

        QFile exported(first);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QDomDocument xml;
        QVERIFY(xml.setContent(&exported));
        const QDomElement note = xml.documentElement().firstChildElement("note");
        // Only the beginning is compared, because the export adds more text after the title and a
        // blank.
        QVERIFY(note.firstChildElement("title").text().startsWith(QStringLiteral("Snap & <Co> ")));
        const QDomElement resource = note.firstChildElement("resource");
        const QByteArray data = QByteArray::fromBase64(resource.firstChildElement("data").text().toLatin1());
        QVERIFY(data.startsWith(width <= 1000 ? QByteArray("\x89PNG") : QByteArray("\xff\xd8\xff")));
        QCOMPARE(resource.firstChildElement("width").text(), QString::number(width));
        QCOMPARE(resource.firstChildElement("height").text(), QStringLiteral("300"));
        QCOMPARE(resource.firstChildElement("resource-attributes").firstChildElement("file-name").text(), fileName);
        // Both files are removed because each row expects its numbering to start at export_1.
        QFile::remove(first);
        QFile::remove(second);
    }

    void exportThatCannotBeWrittenLeavesNothing()
    {
        UploadHost host;
        // A data folder below a plain file cannot be made, whoever runs this.
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The variable belongs to the whole process, so its value is kept and put back before the
        // check below, which may leave the function.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));
        const QPixmap p = picture(50, 50);
        DBrovix document(nullptr, doGivenPicture, &p);
        // Has to come before the export. Qt Test also fails the test if the announced message
        // never appears, so this checks the warning as well.
        QTest::ignoreMessage(QtDebugMsg, "Unable to open jdex output file.");
        const QString path = document.writeJdexExport(p);
        qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY(path.isEmpty());
    }
};

// QPixmap needs a GUI application object, so the variant of this macro without a GUI would not do.
QTEST_MAIN(TestNotes)
#include "tst_service_session_notes.moc"
