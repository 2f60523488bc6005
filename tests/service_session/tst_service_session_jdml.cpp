/*
 * Checks the XML written for a note export by producing it in memory or into a file and reading it
 * back with QDomDocument, so the assertions work on parsed structure more than on raw text. Most
 * export tests start from sampleNote, change the field under test, write through exportBytes and
 * look at the tree returned by parse. The note body is a second document nested in the first and
 * is parsed separately. Further tests cover titles with characters XML forbids, the text encoding,
 * failing output devices and the date format.
 */
#include <QBuffer>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "service/session/jdml.h"

namespace {

// Common prefix of the system identifiers; the tests append the DTD file name to it.
const QString kSchema = QStringLiteral("http://xml.jandrove.com/pub/");

// Collects direct child elements in document order and skips text and CDATA nodes. Comparing the
// result with a full list therefore catches a missing, extra, repeated or misplaced element at
// once.
QStringList childNames(const QDomElement &parent)
{
    QStringList names;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// A missing child gives a null element whose text is empty, so absent and empty look the same
// here. Tests that care compare childNames first.
QString childText(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name).text();
}

// A parse error is printed but does not stop the test; the caller's comparisons on the returned
// document have to reveal it. Taking bytes, not a QString, leaves the decoding to the XML parser.
QDomDocument parse(const QByteArray &bytes)
{
    QDomDocument document;
    QString error;
    int line = 0;
    if (!document.setContent(bytes, &error, &line))
        qWarning() << "parse failed:" << error << "at line" << line;
    return document;
}

// The byte array, buffer and stream are declared in this order because each one uses the one
// before it and must be destroyed first. Pass ok to learn whether the writer reported success.
QByteArray exportBytes(const JdexNoteData &note, const QString &fileName, bool *ok = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    const bool written = writeJdexExport(note, out, fileName);
    if (ok)
        *ok = written;
    return bytes;
}

// The two times differ, so a swap of created and updated would show. The update time has a
// one-digit minute and second, which must come out padded: 23:05:09 becomes 230509.
JdexNoteData sampleNote(const QByteArray &data)
{
    JdexNoteData note;
    note.title = QStringLiteral("Brovix 2026-12-25");
    note.data = data;
    note.created = QDateTime(QDate(2026, 12, 25), QTime(11, 30, 0), Qt::UTC);
    note.updated = QDateTime(QDate(2026, 12, 25), QTime(23, 5, 9), Qt::UTC);
    note.width = 1280;
    note.height = 720;
    return note;
}

} // namespace

// QtTest runs the private slots as tests and feeds a slot from the function of the same name
// ending in _data, once per row.
class TestJdml : public QObject
{
    Q_OBJECT
private slots:
    void noteBody_data()
    {
        QTest::addColumn<bool>("png");
        QTest::addColumn<QString>("type");
        QTest::newRow("png") << true << "image/png";
        QTest::newRow("jpeg") << false << "image/jpeg";
    }

    // Parses the generated body and checks its document type, its single media element and that
    // element's attributes.
    void noteBody()
    {
        QFETCH(bool, png);
        QFETCH(QString, type);
        const QString hash = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QByteArray body = buildNoteContent(png, hash);
        // The declaration runs straight into the document type line.
        QVERIFY(body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE jd-note "));
        const QDomDocument document = parse(body);
        QCOMPARE(document.doctype().name(), QStringLiteral("jd-note"));
        QCOMPARE(document.doctype().systemId(), kSchema + QStringLiteral("jdml2.dtd"));
        QVERIFY(document.doctype().publicId().isEmpty());
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("jd-note"));
        QCOMPARE(childNames(root), QStringList{QStringLiteral("jd-media")});
        const QDomElement media = root.firstChildElement();
        // With the count fixed at two, the two comparisons below cover the whole attribute set.
        QCOMPARE(media.attributes().count(), 2);
        QCOMPARE(media.attribute(QStringLiteral("type")), type);
        QCOMPARE(media.attribute(QStringLiteral("hash")), hash);
        QVERIFY(!media.hasChildNodes());
    }

    // Base64 turns every started group of 3 bytes into 4 characters, folded at 80 per line. So 60
    // bytes give 80 characters, 61 bytes give 21 groups or 84 characters, split 80 and 4, and 180
    // bytes give 240, three full lines.
    void exportLayout_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("widthText");
        QTest::addColumn<QString>("heightText");
        QTest::addColumn<QList<int>>("lineLengths");
        QTest::newRow("60 bytes: one line of 80") << QByteArray(60, '\x7f') << 1280.0f << 720.0f
                                                  << "brovix.png" << "1280" << "720" << QList<int>{80};
        QTest::newRow("61 bytes: 80 and 4") << QByteArray(61, 'a') << 1280.5f << 0.25f << "brovix.jpg"
                                            << "1280.5" << "0.25" << QList<int>{80, 4};
        // Sizes are written with six significant digits, so 1234567 turns into exponent form,
        // while 1280.5 and 0.25 in the row above keep their fractions.
        QTest::newRow("180 bytes: 80, 80, 80") << QByteArray(180, 'z') << 1234567.0f << 3.0f << "brovix.png"
                                               << "1.23457e+06" << "3" << QList<int>{80, 80, 80};
        QTest::newRow("empty") << QByteArray() << 0.0f << 0.0f << "brovix.png" << "0" << "0" << QList<int>{};
    }

    // Walks the whole export from the root down, comparing child lists before reading texts, so a
    // wrong layout fails before a wrong value does.
    void exportLayout()
    {
        QFETCH(QByteArray, data);
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(QString, fileName);
        QFETCH(QString, widthText);
        QFETCH(QString, heightText);
        QFETCH(QList<int>, lineLengths);

        JdexNoteData note = sampleNote(data);
        note.width = width;
        note.height = height;
        // The export date has whole seconds only. An export at 10:00:00.900 is stamped 10:00:00,
        // earlier than a clock reading taken just before it, so the window is widened by a second
        // on both sides.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        bool ok = false;
        const QByteArray bytes = exportBytes(note, fileName, &ok);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        QVERIFY(ok);
        QVERIFY(!bytes.startsWith("<?xml"));

        const QDomDocument document = parse(bytes);
        QCOMPARE(document.doctype().name(), QStringLiteral("jd-export"));
        QCOMPARE(document.doctype().systemId(), kSchema + QStringLiteral("jandrove-export2.dtd"));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("jd-export"));
        QCOMPARE(root.attributes().count(), 3);
        QCOMPARE(root.attribute(QStringLiteral("application")), QStringLiteral("Brovix"));
        QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("Brovix Win32 1.0"));
        const QString exportDate = root.attribute(QStringLiteral("export-date"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}T\\d{6}Z$")).match(exportDate).hasMatch(),
                 qPrintable(exportDate));
        // The quoted Z is matched as a plain letter, so the parsed value counts as local time.
        // Setting the time spec relabels the same digits as UTC; without it the comparison would
        // be off by the zone offset.
        QDateTime exported = QDateTime::fromString(exportDate, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        exported.setTimeSpec(Qt::UTC);
        QVERIFY(exported >= before && exported <= after);

        QCOMPARE(childNames(root), QStringList{QStringLiteral("note")});
        const QDomElement noteElement = root.firstChildElement();
        QCOMPARE(childNames(noteElement), (QStringList{"title", "content", "created", "updated",
                                                       "note-attributes", "resource"}));
        QCOMPARE(childText(noteElement, "title"), note.title);
        QCOMPARE(childText(noteElement, "created"), QStringLiteral("20261225T113000Z"));
        QCOMPARE(childText(noteElement, "updated"), QStringLiteral("20261225T230509Z"));

        // The body is a CDATA section holding a JDML document of its own,
        // always typed PNG, pointing at the MD5 of the data.
        const QDomNode cdata = noteElement.firstChildElement("content").firstChild();
        QVERIFY(cdata.isCDATASection());
        // This is the raw text of the section, in which markup is not interpreted, so it needs a
        // parse of its own.
        const QString inner = cdata.toCDATASection().data();
        QVERIFY(!inner.startsWith(QLatin1String("<?xml")));
        const QDomDocument body = parse(inner.toUtf8());
        QCOMPARE(body.doctype().name(), QStringLiteral("jd-note"));
        QCOMPARE(body.doctype().systemId(), kSchema + QStringLiteral("jdml2.dtd"));
        const QDomElement media = body.documentElement().firstChildElement("jd-media");
        QCOMPARE(media.attribute("type"), QStringLiteral("image/png"));
        // The hash is taken over the raw data, not over its base64 text.
        QCOMPARE(media.attribute("hash"),
                 QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
        if (data.isEmpty())
            QCOMPARE(media.attribute("hash"), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

        const QDomElement attributes = noteElement.firstChildElement("note-attributes");
        QCOMPARE(childNames(attributes), (QStringList{"source", "source-application", "content-class"}));
        QCOMPARE(childText(attributes, "source"), QStringLiteral("desktop.win32"));
        QCOMPARE(childText(attributes, "source-application"), QStringLiteral("brovix.win32"));
        QCOMPARE(childText(attributes, "content-class"), QStringLiteral("jandrove.brovix"));

        const QDomElement resource = noteElement.firstChildElement("resource");
        QCOMPARE(childNames(resource),
                 (QStringList{"data", "mime", "duration", "width", "height", "resource-attributes"}));
        const QDomElement dataElement = resource.firstChildElement("data");
        QCOMPARE(dataElement.attribute("encoding"), QStringLiteral("base64"));
        const QString base64 = dataElement.text();
        QList<int> lengths;
        // Empty parts are skipped so that empty data gives an empty list. That also hides a
        // trailing line break, which is why the check after the lengths looks for one.
        for (const QString &line : base64.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lengths << line.size();
        QCOMPARE(lengths, lineLengths);
        QVERIFY(!base64.endsWith(QLatin1Char('\n')));
        // QByteArray::fromBase64 ignores characters outside the alphabet by default, so the line
        // breaks need not be removed first.
        QCOMPARE(QByteArray::fromBase64(base64.toLatin1()), data);
        // The type stays PNG in the brovix.jpg row too; the file name does not choose it.
        QCOMPARE(childText(resource, "mime"), QStringLiteral("image/png"));
        QCOMPARE(childText(resource, "duration"), QStringLiteral("0"));
        QCOMPARE(childText(resource, "width"), widthText);
        QCOMPARE(childText(resource, "height"), heightText);
        const QDomElement resourceAttributes = resource.firstChildElement("resource-attributes");
        QCOMPARE(childNames(resourceAttributes), (QStringList{"timestamp", "file-name"}));
        // The resource carries the note's update time, not its creation time.
        QCOMPARE(childText(resourceAttributes, "timestamp"), QStringLiteral("20261225T230509Z"));
        QCOMPARE(childText(resourceAttributes, "file-name"), fileName);
    }

    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("readBack");
        // The sequence ]]> may not stand unescaped in XML text, so this row also proves that the
        // title is escaped and comes back whole.
        QTest::newRow("markup characters") << "a & b < c > d \"e\" 'f' ]]>" << "a & b < c > d \"e\" 'f' ]]>";
        // XML 1.0 forbids these two control characters even when escaped, but allows the tab,
        // which must survive.
        QTest::newRow("control characters go") << QStringLiteral("x\x01y\x1fz\tq") << "xyz\tq";
        QTest::newRow("lone surrogate and non-characters go")
            << QString(QChar(0xD800)) + QStringLiteral("ok") + QChar(0xFFFE) + QChar(0xFFFF) << "ok";
        // QString holds this character as a surrogate pair. Together with the row above it shows
        // that a surrogate is dropped when alone and kept when paired.
        QTest::newRow("beyond the basic plane stays")
            << QStringLiteral("caf\u00e9 \u4e2d ") + QString::fromUcs4(U"\U0001F600")
            << QStringLiteral("caf\u00e9 \u4e2d ") + QString::fromUcs4(U"\U0001F600");
    }

    // Dropping forbidden characters is not a failure: the writer must still return true and the
    // result must parse.
    void titles()
    {
        QFETCH(QString, title);
        QFETCH(QString, readBack);
        JdexNoteData note = sampleNote("png");
        note.title = title;
        bool ok = false;
        const QByteArray bytes = exportBytes(note, QStringLiteral("brovix.png"), &ok);
        QVERIFY(ok);
        const QDomDocument document = parse(bytes);
        QVERIFY(!document.isNull());
        QCOMPARE(document.documentElement().firstChildElement("note").firstChildElement("title").text(), readBack);
    }

    void writtenAsUtf8Whatever_theLocale()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("export_1.jdex"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        // Latin-1 cannot hold the Chinese title set below, so its UTF-8 bytes can reach the file
        // only if the writer overrides the stream's codec.
        out.setCodec("ISO-8859-1");
        JdexNoteData note = sampleNote("x");
        note.title = QStringLiteral("\u4e2d\u6587");
        QVERIFY(writeJdexExport(note, out, QStringLiteral("brovix.png")));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains(QStringLiteral("\u4e2d\u6587").toUtf8()));
    }

    void unwritableDeviceFails_data()
    {
        QTest::addColumn<QString>("path");
        // On Linux this device opens normally and fails on writing with a no-space error, so the
        // failure has to be noticed during or after the write.
        QTest::newRow("full disk") << "/dev/full";
        QTest::newRow("not opened") << QString();
    }

    void unwritableDeviceFails()
    {
        QFETCH(QString, path);
        QFile file(path);
        if (!path.isEmpty())
            QVERIFY(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        // Big enough to pass any buffering on the way.
        JdexNoteData note = sampleNote(QByteArray(256 * 1024, 'p'));
        // The 262144 data bytes become 349528 base64 characters, and the writer must report the
        // failure through its return value.
        QVERIFY(!writeJdexExport(note, out, QStringLiteral("brovix.png")));
    }

    // All fields are zero-padded to a fixed width, the year to four digits: year 999 gives 0999,
    // and midnight gives 000000.
    void dateText()
    {
        QCOMPARE(jdexDateText(QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0), Qt::UTC)), QStringLiteral("20260102T000000Z"));
        QCOMPARE(jdexDateText(QDateTime(QDate(999, 12, 31), QTime(13, 59, 7), Qt::UTC)),
                 QStringLiteral("09991231T135907Z"));
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestJdml)
#include "tst_service_session_jdml.moc"
