/*
 * Checks how documents are written to and read from JPEG and PNG files, from single chunks up to
 * whole saves through DFileDocument. The tests build a document with newDoc and often
 * addEveryKind, encode or save it, then either take the bytes apart or open them again and
 * compare. Damaged, truncated and foreign files are fed in as well, and these must still open as
 * some document. A fresh folder, host and settings are set up around each test, so no test relies
 * on another having run.
 */
#include "docfixtures.h"

#include "app/appsettings.h"
#include "document/dfiledocument.h"
#include "document/pngchunkcontainer.h"
#include "document/pngwriter.h"
#include "document/variantjson.h"
#include "tests/support/privatemounts.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs the private slots in order and calls init and cleanup around each one, once per
// data row. A slot ending in _data fills the table for the slot of the same name without that
// ending.
class TestDocumentFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void crcAndRecordBytes();
    void formTests_data();
    void formTests();
    void extensions();
    void pngContainerCrcHandling();
    void pngContainerTruncated();
    void jpegLayout_data();
    void jpegLayout();
    void pngLayout_data();
    void pngLayout();
    void roundTrip_data();
    void roundTrip();
    void resourceKeepsPixels();
    void resourceEncodedOnce();
    void resourceFormat_data();
    void resourceFormat();
    void jpegCountTooLarge();
    void jpegWithoutJfifMarkKeepsMarks_data();
    void jpegWithoutJfifMarkKeepsMarks();
    void damagedFiles_data();
    void damagedFiles();
    void saveRefusesOtherExtensions();
    void saveFailureReported();
    void saveKeepsOldFileOnFailure();
    void fileDocumentKinds();
    void titles_data();
    void titles();
    void pngPathFor_data();
    void pngPathFor();
    void placeholderPixmap();
    void openImageFile();
    void seedCorpus();

private:
    QTemporaryDir* dir = nullptr;
    RecordingHost* host = nullptr;
};

namespace {

QByteArray bytesOf(const QString& hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

struct Walked
{
    QList<quint32> types;
    QList<QByteArray> data;
};

// Starts at byte 8, just past the PNG signature. A chunk whose CRC is wrong is kept, but its type
// is replaced by 0, so a test finds damage by looking for a 0 in the types.
Walked walkPng(const QByteArray& bytes)
{
    Walked w;
    int pos = 8;
    ChunkRecord c;
    while (pos < bytes.size() && readChunkRecord(bytes, pos, c)) {
        w.types << c.type;
        w.data << c.data;
        if (!c.crcOk())
            w.types.last() = 0;
    }
    return w;
}

// Finds the background layer in the tree and parses what follows the last slash of its first
// child's uri. A tree without such a layer gives a null QUuid, so callers that compare the result
// should also check that it is not null.
QUuid treeUuid(const QByteArray& json)
{
    const QVariantMap root = parseJson(QString::fromUtf8(json)).toMap();
    for (const QVariant& l : root.value("children").toList()) {
        const QVariantMap layer = l.toMap();
        if (layer.value("layerId") == "__background__") {
            const QString uri = layer.value("children").toList().first().toMap().value("uri").toString();
            return QUuid(uri.mid(uri.lastIndexOf('/') + 1));
        }
    }
    return QUuid();
}

// The caller gets a raw pointer. Without a picture the bounds are set by hand to 200 by 150, the
// default size of screenshotLike, so both variants cover the same area. The quotes in the title
// make the JSON writer escape it.
DBrovix* newDoc(bool withBackground)
{
    const QPixmap pic = screenshotLike();
    auto* doc = new DBrovix(nullptr, doGivenPicture, withBackground ? &pic : nullptr);
    if (!withBackground)
        doc->bounds = QRectF(0, 0, 200, 150);
    doc->setTitle("Shot \"one\"");
    return doc;
}

bool isPngcheckAvailable()
{
    return !QStandardPaths::findExecutable("pngcheck").isEmpty();
}

} // namespace

// The settings are shared by the process, so they are reset here; otherwise a path remembered by
// an earlier save could affect the lastDoc() checks.
void TestDocumentFile::init()
{
    dir = new QTemporaryDir;
    host = new RecordingHost;
    AppSettings::resetForTesting();
}

// Also runs after a failed check, which leaves the test function early, so the host is uninstalled
// and the folder removed in that case too.
void TestDocumentFile::cleanup()
{
    delete host;
    host = nullptr;
    delete dir;
    dir = nullptr;
}

void TestDocumentFile::crcAndRecordBytes()
{
    // An end chunk has no data, so its CRC covers just the four letters of the type and is the
    // same in each PNG file. The next check spells out the whole chunk: a zero length, the type,
    // then this CRC.
    QCOMPARE(chunkCrc(kChunkEnd, QByteArray()), 0xAE426082u);
    QCOMPARE(pngEndChunk(), bytesOf("0000000049454e44ae426082"));
    // The check value of CRC-32 over "123456789".
    QCOMPARE(chunkCrc(chunkType('1', '2', '3', '4'), "56789"), 0xCBF43926u);
    // The buffer starts with one byte to show that the chunk is appended, and that the returned
    // size leaves out what was there: 4 length + 4 type + 3 data + 4 CRC bytes = 15.
    QByteArray out("x");
    QCOMPARE(appendChunk(out, "abc", kChunkDom), 15);
    QCOMPARE(out.mid(1), bytesOf("00000003") + "bxMfabc" + bytesOf("127fa1e9"));
    // The trailer of the JPEG form: the chunk byte count, then the marker.
    QScopedPointer<DBrovix> doc(newDoc(false));
    const QByteArray tree = doc->domJson(QUuid());
    const QByteArray jpeg = doc->encodeJpeg(QPixmap());
    QByteArray expected;
    appendChunk(expected, tree, kChunkDom);
    const quint32 n = quint32(expected.size());
    // The count is written high byte first. Starting with a QByteArray makes each + append a byte;
    // adding the chars to each other would sum them as integers.
    expected += QByteArray(1, char(n >> 24)) + char(n >> 16) + char(n >> 8) + char(n) + "brovix";
    QCOMPARE(jpeg.size(), expected.size()); // no picture: only the chunks and the trailer
    // The last ten bytes are the four count bytes and the six letters of the marker. The count
    // includes the 12 bytes around the tree, so a tree of 300 bytes gives 312.
    QCOMPARE(jpeg.right(10), expected.right(10));
    // A chunk type is its four letters packed high byte first: 62 78 4d 66 is bxMf, and 52 in
    // third place makes it bxRf.
    QCOMPARE(kChunkDom, 0x62784d66u);
    QCOMPARE(kChunkResource, 0x62785266u);
}

void TestDocumentFile::formTests_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<bool>("brovixJpeg");
    QTest::addColumn<bool>("png");
    // A proper start is not enough: these ten bytes are refused, while longer data with the same
    // beginning passes in the next row.
    QTest::newRow("10 bytes") << bytesOf("ffd8ffe000104a464946") << false << false << false;
    QTest::newRow("jfif plain") << bytesOf("ffd8ffe000104a4649460001ffd9") << true << false << false;
    QTest::newRow("no app0 mark") << bytesOf("ffd8ffdb00430001020304050607") << true << false << false;
    // The mark here reads JFXX instead of JFIF. Both tests must still accept the data, since the
    // start marker and the ending decide, not the name in the first segment.
    QTest::newRow("other app0 mark brovix") << bytesOf("ffd8ffe000104a46585800") + "brovix" << true << true << false;
    QTest::newRow("no start marker") << bytesOf("ffd9ffe000104a46585800") << false << false << false;
    QTest::newRow("exif brovix") << bytesOf("ffd8ffe1001045786966000000") + "brovix" << true << true << false;
    QTest::newRow("png signature") << bytesOf("89504e470d0a1a0a") << false << false << true;
    // Seven of the eight signature bytes, so the test must not match a mere prefix.
    QTest::newRow("short png") << bytesOf("89504e470d0a1a") << false << false << false;
    QTest::newRow("empty") << QByteArray() << false << false << false;
}

void TestDocumentFile::formTests()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, jpeg);
    QFETCH(bool, brovixJpeg);
    QFETCH(bool, png);
    QCOMPARE(isJpegData(data), jpeg);
    QCOMPARE(isBrovixJpeg(data), brovixJpeg);
    QCOMPARE(hasPngSignature(data), png);
}

void TestDocumentFile::extensions()
{
    QVERIFY(hasJpegExtension("/a/b/SHOT.JPG"));
    QVERIFY(hasJpegExtension("x.jpeg"));
    // The last extension counts, and case is ignored, as the upper-case names show.
    QVERIFY(!hasJpegExtension("x.jpg.png"));
    QVERIFY(!hasJpegExtension("x.png"));
    QVERIFY(hasPngExtension("x.PNG"));
}

void TestDocumentFile::pngContainerCrcHandling()
{
    QScopedPointer<PngChunkContainer> c(PngChunkContainer::fromImage(screenshotLike().toImage()));
    c->addChunk("{}", kChunkDom);
    QByteArray bytes = c->toBytes();
    // Damage the CRC of the tree chunk: it is still taken.
    const int dom = bytes.indexOf("bxMf");
    QVERIFY(dom > 0);
    // dom is the offset of the type, so the sum skips 4 type bytes, the 2 data bytes "{}" and 3
    // CRC bytes, and lands on the last CRC byte. The data itself stays intact.
    bytes[dom + 4 + 2 + 3] = char(bytes[dom + 4 + 2 + 3] ^ 0x55);
    QScopedPointer<PngChunkContainer> read(PngChunkContainer::fromBytes(bytes));
    QVERIFY(read->hasDomChunk());
    QCOMPARE(read->data(read->indexOf(kChunkDom)), QByteArray("{}"));

    // Damage the first IDAT's CRC: only the chunks before it remain.
    QByteArray idatDamaged = c->toBytes();
    const int idat = idatDamaged.indexOf("IDAT");
    // The length sits in the four bytes before the type, high byte first. The quint8 casts keep
    // bytes above 0x7f from turning negative and spoiling the sum.
    const quint32 len = (quint8(idatDamaged[idat - 4]) << 24) | (quint8(idatDamaged[idat - 3]) << 16)
        | (quint8(idatDamaged[idat - 2]) << 8) | quint8(idatDamaged[idat - 1]);
    // Type and data take 4 + len bytes from idat, so this flips a bit in the first CRC byte.
    // Unlike the tree chunk, a damaged picture chunk ends the reading, which also loses the tree
    // stored after it.
    idatDamaged[idat + 4 + int(len)] = char(idatDamaged[idat + 4 + int(len)] ^ 1);
    read.reset(PngChunkContainer::fromBytes(idatDamaged));
    QVERIFY(read->count() >= 1);
    QCOMPARE(read->indexOf(chunkType('I', 'D', 'A', 'T')), -1);
    QVERIFY(!read->hasDomChunk());
    QCOMPARE(read->type(0), chunkType('I', 'H', 'D', 'R'));

    // Data without the signature gives an empty container, not a null pointer.
    read.reset(PngChunkContainer::fromBytes("not a png at all"));
    QCOMPARE(read->count(), 0);
}

void TestDocumentFile::pngContainerTruncated()
{
    // Declared length far beyond the data, and one with the top bit set.
    QByteArray bytes = pngSignature() + bytesOf("7fffffff") + "bxMf" + "abc";
    // The chunk claims 0x7fffffff bytes but three are there. The reader keeps the chunk with those
    // three.
    QScopedPointer<PngChunkContainer> c(PngChunkContainer::fromBytes(bytes));
    QCOMPARE(c->count(), 1);
    QCOMPARE(c->data(0), QByteArray("abc"));
    // With the top bit set the length is negative as a signed int. The chunk is still listed, but
    // its data is empty although four bytes follow the type.
    bytes = pngSignature() + bytesOf("80000005") + "bxMf" + bytesOf("00000000");
    c.reset(PngChunkContainer::fromBytes(bytes));
    QCOMPARE(c->count(), 1);
    QVERIFY(c->data(0).isEmpty());
}

void TestDocumentFile::jpegLayout_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("without background") << false;
    QTest::newRow("with background") << true;
}

void TestDocumentFile::jpegLayout()
{
    QFETCH(bool, background);
    QScopedPointer<DBrovix> doc(newDoc(background));
    const QPixmap rendered = screenshotLike();
    const QByteArray bytes = doc->encodeJpeg(rendered);
    // Encoding the same picture alone tells where the JPEG part of the document must end.
    const int jpegSize = encodeJpg(rendered.toImage()).size();
    QVERIFY(jpegSize > 0);
    QVERIFY(bytes.endsWith("brovix"));
    const int s = bytes.size();
    // The count occupies the four bytes before the six-letter marker, thus s - 10 to s - 7. With
    // 5000 bytes of JPEG and 700 of chunks the file has 5710 bytes, and 5710 - 10 - 700 gives 5000
    // again.
    const quint32 count = (quint8(bytes[s - 10]) << 24) | (quint8(bytes[s - 9]) << 16) | (quint8(bytes[s - 8]) << 8)
        | quint8(bytes[s - 7]);
    QCOMPARE(int(s - 10 - count), jpegSize);
    const QByteArray block = bytes.mid(jpegSize, int(count));
    int pos = 0;
    ChunkRecord dom, res;
    // Each read moves pos past one chunk, so the order of the reads checks the order in the file:
    // the tree first, then the background.
    QVERIFY(readChunkRecord(block, pos, dom));
    QCOMPARE(dom.type, kChunkDom);
    QVERIFY(dom.crcOk());
    if (background) {
        QVERIFY(readChunkRecord(block, pos, res));
        QCOMPARE(res.type, kChunkResource);
        QVERIFY(res.crcOk());
        // The resource begins with the 16 raw bytes of the uuid that the tree's uri names; this is
        // how the two are matched.
        QCOMPARE(QUuid::fromRfc4122(res.data.left(16)), treeUuid(dom.data));
        // Guards the comparison above: two null ids would be equal as well.
        QVERIFY(!treeUuid(dom.data).isNull());
    } else {
        // The extra 12 bytes are the tree chunk's length, type and CRC, which leaves no room for a
        // second chunk.
        QCOMPARE(int(count), dom.data.size() + 12);
        QVERIFY(!dom.data.contains("__background__"));
    }
    // No stray bytes may stand between the last chunk and the count.
    QCOMPARE(pos, block.size());
    // Any decoder sees an ordinary JPEG.
    QImage decoded;
    QVERIFY(decoded.loadFromData(bytes, "JPG"));
    QCOMPARE(decoded.size(), rendered.size());
    doc->clearElements();
}

void TestDocumentFile::pngLayout_data()
{
    jpegLayout_data();
}

void TestDocumentFile::pngLayout()
{
    QFETCH(bool, background);
    QScopedPointer<DBrovix> doc(newDoc(background));
    const QByteArray bytes = doc->encode(screenshotLike(), true);
    QVERIFY(hasPngSignature(bytes));
    const Walked w = walkPng(bytes);
    // walkPng turns the type of a chunk with a wrong CRC into 0, so this one line checks the CRCs
    // of all the chunks it reached.
    QVERIFY(!w.types.contains(0u));
    QCOMPARE(w.types.count(kChunkEnd), 1);
    QCOMPARE(w.types.last(), kChunkEnd);
    QCOMPARE(bytes.right(12), pngEndChunk());
    const int n = w.types.size();
    if (background) {
        // Counted from the end, the order is tree, background, end chunk. The document's chunks
        // stand after the picture data, directly before the end chunk.
        QCOMPARE(w.types.at(n - 3), kChunkDom);
        QCOMPARE(w.types.at(n - 2), kChunkResource);
        QCOMPARE(QUuid::fromRfc4122(w.data.at(n - 2).left(16)), treeUuid(w.data.at(n - 3)));
    } else {
        QCOMPARE(w.types.at(n - 2), kChunkDom);
        QVERIFY(!w.types.contains(kChunkResource));
    }
    QImage decoded;
    QVERIFY(decoded.loadFromData(bytes, "PNG"));
    QCOMPARE(decoded.size(), QSize(200, 150));

    const QString path = dir->filePath(background ? "bg.png" : "nobg.png");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out the buffer, so pngcheck, a separate process, sees the complete file.
    f.close();
    if (!isPngcheckAvailable()) {
        // QSKIP leaves the function at once, so the clean-up has to come first. The checks above
        // have run by then.
        doc->clearElements();
        QSKIP("pngcheck is not installed");
    }
    QProcess check;
    check.start("pngcheck", {path});
    QVERIFY(check.waitForFinished(10000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    doc->clearElements();
}

void TestDocumentFile::roundTrip_data()
{
    // The mixed case in the names also makes sure that the form is chosen without regard to case.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("background");
    QTest::newRow("jpeg with background") << "doc.jpg" << true;
    QTest::newRow("jpeg without background") << "doc.JPEG" << false;
    QTest::newRow("png with background") << "doc.png" << true;
    QTest::newRow("png without background") << "doc.PNG" << false;
}

void TestDocumentFile::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(bool, background);
    const QString path = dir->filePath(name);
    DBrovix* doc = newDoc(background);
    addEveryKind(*doc);
    doc->setScaleFactor(1.5);
    doc->setNoteGuid("1234-guid");
    doc->setShareKey("s3cr3tkey");
    doc->setFileDocumentPath(path);
    // The DFileDocument that now belongs to the document is what the test deletes at the end; doc
    // itself is not deleted separately.
    DFileDocument* owner = doc->fileDocument;
    owner->setPixmap(screenshotLike());
    QVERIFY(doc->save());
    QVERIFY(doc->saved);
    QCOMPARE(AppSettings::instance()->lastDoc(), path);
    // A null id is passed here and again after reading, so the two trees can be compared as text
    // without a fresh id making them differ.
    const QByteArray before = doc->domJson(QUuid());
    const QStringList elementsBefore = describeElements(*doc);

    QImage decoded(path);
    QVERIFY2(!decoded.isNull(), "standard decoder refused the file");
    if (hasPngExtension(path) && isPngcheckAvailable())
        QCOMPARE(QProcess::execute("pngcheck", {"-q", path}), 0);

    DFileDocument reopened(path);
    DBrovix* back = reopened.document();
    QVERIFY(back);
    QVERIFY(host->messages.isEmpty());
    QCOMPARE(back->origin, doFromFile);
    QCOMPARE(describeElements(*back), elementsBefore);
    QCOMPARE(back->bounds, doc->bounds);
    QCOMPARE(back->scaleFactor(), 1.5);
    QCOMPARE(back->title(), QString("Shot \"one\""));
    QCOMPARE(back->noteGuid, QString("1234-guid"));
    QCOMPARE(back->shareKey, QString("s3cr3tkey"));
    QCOMPARE(back->hasBackground(), background);
    // describeElements covers kinds and places alone; comparing the whole trees also covers the
    // rest that is written for each mark.
    QCOMPARE(back->domJson(QUuid()), before);
    // The tailed stamp is the eighth mark of addEveryKind, index 7. A background takes index 0 and
    // moves the marks up by one, to index 8.
    auto* stamp = qobject_cast<LStamp*>(back->elements.at(background ? 8 : 7));
    QVERIFY(stamp);
    QCOMPARE(stamp->labelSide, 1);
    QVERIFY(stamp->tailVisible);
    back->clearElements();
    doc->clearElements();
    delete owner;
}

void TestDocumentFile::resourceKeepsPixels()
{
    QScopedPointer<DBrovix> doc(newDoc(true));
    const QImage original = doc->background()->pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    // The visible picture is just 10 by 10, so a reader that took it for the background would fail
    // the pixel comparison below.
    QScopedPointer<PngChunkContainer> c(PngChunkContainer::fromBytes(doc->encode(QPixmap(10, 10), true)));
    DBrovix back(nullptr, *c);
    QVERIFY(back.hasBackground());
    QCOMPARE(back.elements.first(), static_cast<DElement*>(back.background()));
    // Both sides are converted to one format, since images with equal colours but different
    // formats need not compare as equal.
    QCOMPARE(back.background()->pixmap.toImage().convertToFormat(QImage::Format_RGB32), original);
    QVERIFY(!back.dirty);
    back.clearElements();
    doc->clearElements();
}

void TestDocumentFile::resourceEncodedOnce()
{
    QScopedPointer<DBrovix> doc(newDoc(true));
    // The first 16 bytes are the id passed in, which is new for each call, so they are cut off and
    // the encoded picture alone is compared.
    const QByteArray a = doc->backgroundResource(QUuid::createUuid()).mid(16);
    const QByteArray b = doc->backgroundResource(QUuid::createUuid()).mid(16);
    QCOMPARE(a.constData(), b.constData()); // the same shared bytes, not a new encoding
    doc->setBackgroundPixmap(screenshotLike(200, 150).transformed(QTransform().rotate(180)));
    const QByteArray c = doc->backgroundResource(QUuid()).mid(16);
    // A new background must replace the encoding held for the old one. Turning the picture by 180
    // degrees keeps its size but moves its pixels.
    QVERIFY(c != a);
    doc->clearElements();
}

namespace {

// A picture like a photograph: smooth shading with grain, which PNG
// compresses poorly.
QPixmap photoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same picture in each run, so the size comparisons in resourceFormat
    // are repeatable. The unsigned product wraps around on overflow, which is well defined.
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Gives -8 to 8. The first step from the seed leaves 54236 in the high half, and 54236
            // % 17 is 6, so the grain is -2.
            const int grain = int((seed >> 16) % 17) - 8;
            // Red rises from left to right and green from top to bottom. qBound is needed at the
            // edges: the top left pixel has red and green at -2, held at 0, and blue at 126.
            row[x] = qRgb(qBound(0, x * 255 / w + grain, 255), qBound(0, y * 255 / h + grain, 255),
                          qBound(0, 128 + grain, 255));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

void TestDocumentFile::resourceFormat_data()
{
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<bool>("expectJpeg");
    // JPEG is smaller than an uncompressed PNG here, but not than the PNG
    // at the default level: the screenshot keeps every pixel.
    QTest::newRow("screenshot") << screenshotLike(320, 240) << false;
    QTest::newRow("photo") << photoLike(320, 240) << true;
}

void TestDocumentFile::resourceFormat()
{
    QFETCH(QPixmap, picture);
    QFETCH(bool, expectJpeg);
    const QImage image = picture.toImage();
    const QByteArray jpg = encodeJpg(image);
    const QByteArray defaultPng = writePng(image, -1);
    QVERIFY(jpg.size() < encodePng(image).size());
    // Checks the test picture itself: if an encoder changed so that a picture fell on the other
    // side, this line would fail before the format choice is tested.
    QCOMPARE(jpg.size() < defaultPng.size(), expectJpeg);

    DBrovix doc(nullptr, doGivenPicture, &picture);
    const QUuid uuid = QUuid::createUuid();
    const QByteArray resource = doc.backgroundResource(uuid);
    QCOMPARE(resource.left(16), uuid.toRfc4122());
    const QByteArray payload = resource.mid(16);
    // The background is stored in whichever of the two encodings is smaller, byte for byte as the
    // encoder gives it.
    QCOMPARE(payload, expectJpeg ? jpg : defaultPng);
    QCOMPARE(hasPngSignature(payload), !expectJpeg);

    QScopedPointer<PngChunkContainer> c(PngChunkContainer::fromBytes(doc.encode(picture, true)));
    DBrovix back(nullptr, *c);
    QVERIFY(back.hasBackground());
    const QImage read = back.background()->pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(read.size(), image.size());
    // JPEG loses detail, so for the photograph just the size can be compared; the PNG must return
    // each pixel.
    if (!expectJpeg)
        QCOMPARE(read, image.convertToFormat(QImage::Format_RGB32));
    back.clearElements();
    doc.clearElements();
}

void TestDocumentFile::jpegCountTooLarge()
{
    QScopedPointer<DBrovix> doc(newDoc(false));
    QByteArray bytes = doc->encodeJpeg(screenshotLike());
    const int s = bytes.size();
    // With 00 7f as its upper bytes the count is at least 0x7f0000, or 8323072, far more than this
    // small file holds.
    bytes[s - 10] = 0x00;
    bytes[s - 9] = 0x7f;
    // The JPEG data is walked as chunks of other types; whatever it finds,
    // the file still opens.
    const QString path = dir->filePath("large.jpg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    DFileDocument file(path);
    QVERIFY(file.document());
    QVERIFY(file.document()->hasBackground() || file.document()->treeFound());
    file.document()->clearElements();
    bytes[s - 10] = char(0x80); // negative: no chunks at all
    // This time the bytes go straight to the DBrovix constructor, which must accept them and
    // report that it found no tree.
    DBrovix none(nullptr, bytes);
    QVERIFY(!none.treeFound());
}

void TestDocumentFile::damagedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    // Two file forms with four kinds of damage each give eight rows.
    for (const char* n : {"d.jpg", "d.png"}) {
        for (int mode = 0; mode < 4; ++mode)
            QTest::newRow(qPrintable(QString("%1 mode %2").arg(n).arg(mode))) << QString(n) << mode;
    }
}

void TestDocumentFile::jpegWithoutJfifMarkKeepsMarks_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("other mark in the first segment") << "mark";
    QTest::newRow("no first segment") << "drop";
}

// Another writer's JPEG may start without the usual marks; its marks are
// read all the same, so that a Save back keeps them.
void TestDocumentFile::jpegWithoutJfifMarkKeepsMarks()
{
    QFETCH(QString, change);
    QScopedPointer<DBrovix> doc(newDoc(true));
    addEveryKind(*doc);
    const QStringList marks = describeElements(*doc);
    QByteArray bytes = doc->encode(screenshotLike(), false);
    doc->clearElements();
    // Makes sure the writer still puts the mark at offset 6, after the start marker, segment
    // marker and length. The explicit 5 keeps the zero byte in the comparison.
    QCOMPARE(bytes.mid(6, 5), QByteArray("JFIF\0", 5));
    if (change == QLatin1String("mark")) {
        // The replacement is as long as the original, so the segment's length field stays right.
        bytes.replace(6, 5, QByteArray("JFXX\0", 5));
    } else {
        QCOMPARE(quint8(bytes.at(3)), quint8(0xE0));
        // The length counts its own two bytes but not the two of the marker, hence 2 + length. A
        // length of 16 removes 18 bytes from offset 2, leaving the start marker followed by the
        // next segment.
        const int length = (quint8(bytes.at(4)) << 8) | quint8(bytes.at(5));
        bytes.remove(2, 2 + length);
    }
    const QString path = dir->filePath("other.jpg");
    {
        // The inner block ends the life of f, which closes it and writes its buffer before the
        // file is opened again.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The change must leave a picture that still decodes; otherwise the test would be about damage
    // instead of an unusual start.
    QVERIFY(!QImage::fromData(bytes).isNull());
    DFileDocument file(path);
    DBrovix* opened = file.document();
    QCOMPARE(describeElements(*opened), marks);
    QVERIFY(file.mayWriteOverFile());
    // Written back as a document of its own, the marks are all there.
    opened->setFileDocumentPath(path);
    DFileDocument* owner = opened->fileDocument;
    QVERIFY2(owner->save(), qPrintable(owner->errorString()));
    DFileDocument again(path);
    QCOMPARE(describeElements(*again.document()), marks);
    opened->clearElements();
    again.document()->clearElements();
    // The owner may be file itself, which lives on the stack and must not be deleted.
    if (owner != &file)
        delete owner;
}

void TestDocumentFile::damagedFiles()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QScopedPointer<DBrovix> doc(newDoc(true));
    addEveryKind(*doc);
    const QByteArray good = doc->encode(screenshotLike(), hasPngExtension(name));
    doc->clearElements();
    const QString path = dir->filePath(name);
    QList<QByteArray> variants;
    if (mode == 0) {
        // Cuts the file at about 97 places, starting with an empty one. qMax keeps the step at 1
        // or more; for fewer than 97 bytes it would be 0 and the loop would never end.
        for (int cut = 0; cut < good.size(); cut += qMax(1, good.size() / 97))
            variants << good.left(cut);
    } else if (mode == 1) {
        for (int i = 0; i < 60; ++i) {
            QByteArray b = good;
            // Flips one bit per copy. Steps of 7919 bytes, wrapped at the size, spread the places
            // over the file, and i % 8 goes through the bits.
            b[(i * 7919) % b.size()] = char(b[(i * 7919) % b.size()] ^ (1 << (i % 8)));
            variants << b;
        }
    } else if (mode == 2) {
        // The tree chunk's text damaged in place, CRC fixed up.
        const int at = good.indexOf("bxMf");
        for (int i = 1; i < 40; ++i) {
            QByteArray b = good;
            // Puts one character that matters to JSON into the tree's text, one per copy. The
            // string has ten characters, matching i % 10: i = 1 writes } at offset 13 of the data,
            // and i = 39 writes 0 at offset 507.
            b[at + 4 + i * 13] = char("{}[],:\"\\x0"[i % 10]);
            variants << b;
        }
    } else {
        const int at = good.indexOf("bxRf");
        for (int i = 0; i < 30; ++i) {
            QByteArray b = good;
            // Skips the type and the 16 id bytes, so the damage falls on the first bytes of the
            // stored background picture, at offsets 0, 3, 6 and so on up to 87.
            b[at + 4 + 16 + i * 3] = char(i);
            variants << b;
        }
    }
    for (const QByteArray& v : qAsConst(variants)) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(v);
        f.close();
        DFileDocument file(path);
        DBrovix* d = file.document();
        // What is recovered may differ for each variant; what is required is that opening survives
        // and gives a document.
        QVERIFY(d);
        d->clearElements();
    }
}

void TestDocumentFile::saveRefusesOtherExtensions()
{
    const QString path = dir->filePath("out.bmp");
    DBrovix* doc = newDoc(true);
    doc->setFileDocumentPath(path);
    DFileDocument* owner = doc->fileDocument;
    QVERIFY(!doc->save());
    QVERIFY(!doc->saved);
    QVERIFY(!QFile::exists(path));
    QVERIFY(!owner->errorString().isEmpty());
    // A refused save must not be remembered as the last document.
    QVERIFY(AppSettings::instance()->lastDoc() != path);
    doc->clearElements();
    delete owner;
}

void TestDocumentFile::saveFailureReported()
{
    // An ordinary file stands where the path needs a folder, so the save fails for root too,
    // without relying on permissions.
    QFile blocker(dir->filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir->filePath("file/sub/out.jpg"); // a folder that cannot exist
    DBrovix* doc = newDoc(false);
    doc->setFileDocumentPath(path);
    DFileDocument* owner = doc->fileDocument;
    QVERIFY(!owner->save());
    QVERIFY(!owner->isSaved());
    QVERIFY(AppSettings::instance()->lastDoc() != path);
    delete owner;
}

void TestDocumentFile::saveKeepsOldFileOnFailure()
{
    const QString path = dir->filePath("keep.jpg");
    DBrovix* doc = newDoc(true);
    doc->setFileDocumentPath(path);
    DFileDocument* owner = doc->fileDocument;
    QVERIFY(owner->save());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    // Confirms that the first save wrote a full document, so the comparison at the end has
    // something worth keeping.
    QVERIFY(isBrovixJpeg(first));
    if (!PrivateMount::available()) {
        // QFAIL returns from the function, so the clean-up comes before it.
        doc->clearElements();
        delete owner;
        QFAIL(PrivateMount::unavailableReason());
    }
    // A read-only folder, for root as well: the new file cannot be created
    // beside the old one.
    bool ok = true;
    QString why;
    {
        const QScopedPointer<PrivateMount> readOnly(PrivateMount::readOnly(dir->path()));
        QVERIFY(readOnly);
        // The outcome is stored and checked after the block, once the scoped pointer has deleted
        // the mount object.
        ok = owner->save();
        why = owner->errorString();
    }
    QVERIFY(!ok);
    // Shows that the save failed because of the mount and not for some other reason, which would
    // make the test pass without testing anything.
    QVERIFY2(why.contains(QStringLiteral("Read-only file system")), qPrintable(why));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), first);
    doc->clearElements();
    delete owner;
}

void TestDocumentFile::fileDocumentKinds()
{
    {
        DFileDocument blank;
        QVERIFY(blank.isNew());
        DBrovix* d = blank.document();
        QCOMPARE(d->origin, doBlank);
        QCOMPARE(d->title(), QString("New Brovix"));
        QCOMPARE(d->bounds, QRectF(0, 0, 1024, 1024));
    }
    {
        DFileDocument pic(screenshotLike(640, 480));
        DBrovix* d = pic.document();
        QCOMPARE(d->origin, doGivenPicture);
        QCOMPARE(d->title(), QString("Untitled Image"));
        QCOMPARE(d->bounds, QRectF(0, 0, 640, 480));
        d->clearElements();
    }
    {
        const QString plain = dir->filePath("pictures/shot.final.png");
        // The subfolder has to exist before QPixmap::save, which does not create folders.
        QDir().mkpath(dir->filePath("pictures"));
        QVERIFY(screenshotLike(64, 32).save(plain, "PNG"));
        DFileDocument file(plain);
        DBrovix* d = file.document();
        QCOMPARE(d->origin, doGivenPicture);
        // Just the last extension is cut from the name, so the inner dot stays.
        QCOMPARE(d->title(), QString("shot.final"));
        QVERIFY(d->hasBackground());
        QCOMPARE(d->bounds, QRectF(0, 0, 64, 32));
        d->clearElements();
    }
    {
        const QString text = dir->filePath("notes.txt");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello");
        f.close();
        DFileDocument file(text);
        // The title is asked for before document(), so a file that is no picture must already be
        // titled like a blank document.
        QCOMPARE(file.title(), QString("New Brovix"));
        DBrovix* d = file.document();
        QVERIFY(d);
        QCOMPARE(d->origin, doBlank);
    }
    {
        // A JPEG that merely ends in the marker opens as a plain picture.
        const QString path = dir->filePath("fake.jpg");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The four zero bytes are a chunk count of zero: the marker is present, but there is no
        // chunk to read a tree from. Opening must fall back to the picture without showing a
        // message.
        f.write(encodeJpg(screenshotLike(40, 30).toImage()) + QByteArray(4, '\0') + "brovix");
        f.close();
        DFileDocument file(path);
        DBrovix* d = file.document();
        QCOMPARE(d->origin, doGivenPicture);
        QVERIFY(d->hasBackground());
        QVERIFY(host->messages.isEmpty());
        d->clearElements();
    }
}

void TestDocumentFile::titles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("slashes") << "/home/u/pictures/shot.final.png" << "shot.final";
    QTest::newRow("backslashes") << "C:\\pictures\\shot.final.png" << "shot.final";
    QTest::newRow("bare name") << "shot.png" << "Untitled File";
    // Cutting at the dot would leave an empty title, so the name is kept whole.
    QTest::newRow("leading dot") << "/x/.png" << ".png";
    // A separator at the very start counts like none at all, so the result is the same as for a
    // bare name.
    QTest::newRow("only first separator") << "/shot.png" << "Untitled File";
}

void TestDocumentFile::titles()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(DFileDocument::titleFromPath(path), title);
}

void TestDocumentFile::pngPathFor_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The text after the last dot is replaced, not all that follows the first one.
    QTest::newRow("two dots") << "a.b.jpg" << "a.b.png";
    QTest::newRow("no dot") << "name" << "name.png";
}

void TestDocumentFile::pngPathFor()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(DFileDocument::pngPathFor(path), expected);
}

void TestDocumentFile::placeholderPixmap()
{
    DFileDocument blank;
    QPixmap* p = blank.pixmap();
    QCOMPARE(p->size(), QSize(100, 100));
    const QImage img = p->toImage();
    // Compares two opposite corners and then the middle, as a sample that the placeholder has one
    // colour throughout.
    QCOMPARE(img.pixel(0, 0), img.pixel(99, 99));
    QCOMPARE(img.pixel(50, 50), img.pixel(0, 0));
    // Handing back the held picture keeps it whole.
    blank.setPixmap(*blank.pixmap());
    QCOMPARE(blank.pixmap()->toImage(), img);
    // The first two numbers and the hour may have one digit, while the year and the minutes need
    // two.
    QVERIFY(DFileDocument::dateTitle().contains(QRegularExpression("^\\d{1,2}/\\d{1,2}/\\d\\d \\d{1,2}:\\d\\d [AP]M$")));
}

void TestDocumentFile::openImageFile()
{
    const QString path = dir->filePath("pic.jpeg");
    QVERIFY(screenshotLike(64, 48).save(path, "PNG")); // content decides, not the name
    QCOMPARE(DFileDocument::openImageFile(path).size(), QSize(64, 48));
    // A file that does not exist gives a null pixmap, which the caller can test for.
    QVERIFY(DFileDocument::openImageFile(dir->filePath("missing.png")).isNull());
}

// Small real documents; BROVIX_WRITE_CORPUS=<dir> writes them there to
// refresh the fuzzer's seed corpus.
void TestDocumentFile::seedCorpus()
{
    // Without the variable the seeds go to the test's own folder and vanish with it, but they are
    // still written and read back as a check.
    const QString target = qEnvironmentVariable("BROVIX_WRITE_CORPUS", dir->path());
    const QPixmap small = screenshotLike(24, 16);
    struct Seed
    {
        const char* name;
        bool background;
        bool png;
        bool elements;
    } seeds[] = {{"doc_bg_elements.png", true, true, true},
                 {"doc_bg_elements.jpg", true, false, true},
                 {"doc_elements.png", false, true, true},
                 {"doc_bg.jpg", true, false, false}};
    for (const Seed& seed : seeds) {
        auto* doc = new DBrovix(nullptr, doGivenPicture, seed.background ? &small : nullptr);
        // Needed for the seed without a picture, which would otherwise have no bounds set here;
        // for the others it matches the picture's size.
        doc->bounds = QRectF(0, 0, 24, 16);
        doc->setTitle("seed");
        if (seed.elements) {
            addEveryKind(*doc);
            // Keep the seeds small: shrink every element onto the picture.
            for (DElement* e : doc->elements)
                if (e != doc->background())
                    e->fitToDocument(QRectF(0, 0, 200, 150), QRectF(0, 0, 24, 16));
        }
        const QByteArray bytes = doc->encode(small, seed.png);
        doc->clearElements();
        delete doc;
        QFile f(target + "/" + seed.name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        DFileDocument back(f.fileName());
        QVERIFY(back.document());
        // doFromFile tells that the tree was read. A file opened merely as a picture would have
        // doGivenPicture, as fileDocumentKinds shows.
        QCOMPARE(back.document()->origin, doFromFile);
        back.document()->clearElements();
    }
    // Bare JSON without a picture or chunks. The fuzzer wraps input that is neither a PNG nor ends
    // in the marker in a tree chunk, so this seed leads it there.
    QFile tree(target + "/tree.json");
    QVERIFY(tree.open(QIODevice::WriteOnly));
    QScopedPointer<DBrovix> doc(newDoc(false));
    addEveryKind(*doc);
    tree.write(doc->domJson(QUuid::createUuid()));
    doc->clearElements();
    QVERIFY(host->messages.isEmpty());
}

// The generated main creates the application object before any test runs; QPixmap cannot be used
// without one.
QTEST_MAIN(TestDocumentFile)
#include "tst_document_file.moc"
