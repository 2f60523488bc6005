// Hostile and damaged document files: what reaches a picture decoder, the
// bounds of what a tree may hold, and what a damaged file opens as.
#include "docfixtures.h"

#include "app/utils.h"
#include "document/dfiledocument.h"
#include "document/doclimits.h"
#include "document/imagedecode.h"
#include "document/pngchunkcontainer.h"
#include "document/variantjson.h"
#include "tests/support/peakmemory.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <zlib.h>

namespace {

// Builds one PNG chunk: length, type, data, check value. `declared` puts a length in the file that
// the data does not have; its default of 0xFFFFFFFF stands for the real size, so that one number
// cannot be declared. The check value is made over the real type and data even when the length
// lies, so a test fails on the length alone.
QByteArray chunk(const char* type, const QByteArray& data, quint32 declared = 0xFFFFFFFFu)
{
    QByteArray out;
    appendBigEndian(out, declared == 0xFFFFFFFFu ? quint32(data.size()) : declared);
    const quint32 t = chunkType(type[0], type[1], type[2], type[3]);
    appendBigEndian(out, t);
    out.append(data);
    appendBigEndian(out, chunkCrc(t, data));
    return out;
}

// The chunks of a PNG, each with its offset.
QList<QPair<int, QByteArray>> chunksOf(const QByteArray& png)
{
    QList<QPair<int, QByteArray>> out;
    int pos = 8;
    // A chunk takes twelve bytes besides its data: four of length, four of type, four of check
    // value. Fewer bytes than that at the end are no chunk and stop the walk.
    while (pos + 12 <= png.size()) {
        const int length = int(bigEndianAt(png, pos));
        out << qMakePair(pos, png.mid(pos + 4, 4));
        pos += length + 12;
    }
    return out;
}

// Gives the position of the chunk's length field, not of its type or data; the data begins eight
// bytes further on. The callers count from the result without looking for -1, so the picture must
// hold such a chunk.
int offsetOf(const QByteArray& png, const char* type)
{
    for (const auto& c : chunksOf(png))
        if (c.second == type)
            return c.first;
    return -1;
}

// Flips a bit of the check value of the first chunk of that type.
QByteArray wrongCheckValue(QByteArray png, const char* type)
{
    const int at = offsetOf(png, type);
    // Skips length and type (8 bytes) and the data. For a header chunk at 8 with 13 bytes of data
    // that is 8 + 8 + 13 = 29, the first byte of the check value. Data and length stay as they
    // were, so the chunk can still be walked over.
    const int crc = at + 8 + int(bigEndianAt(png, at));
    png[crc] = char(png[crc] ^ 0x10);
    return png;
}

// The tree chunk's data replaced (check value made right).
QByteArray withTree(const QByteArray& png, const QByteArray& tree)
{
    const int at = offsetOf(png, "bxMf");
    // The first byte behind the old chunk, taken from its old length; the new tree may be longer
    // or shorter, and what follows is just moved.
    const int end = at + 12 + int(bigEndianAt(png, at));
    return png.left(at) + chunk("bxMf", tree) + png.mid(end);
}

QByteArray json(const QString& text)
{
    return text.toUtf8();
}

// A number as the file holds it: with a point, or the reader takes it whole.
QString num(double v)
{
    // Seventeen significant digits bring a double back unchanged when it is read again.
    QString t = QString::number(v, 'g', 17);
    if (!t.contains(QLatin1Char('.'))) {
        // The point has to go before an exponent, not behind it: 10 becomes "10.0", but "1e+20"
        // becomes "1.0e+20".
        const int e = t.indexOf(QLatin1Char('e'));
        t.insert(e < 0 ? t.size() : e, QStringLiteral(".0"));
    }
    return t;
}

QString lineNode(double x0, double y0, double x1, double y1)
{
    return QStringLiteral(R"({"type":"Vector","path":"","lineWidth":4,"extension":{"type":"Line",)"
                          R"("startPoint":{"x":%1,"y":%2},"endPoint":{"x":%3,"y":%4}}})")
        .arg(num(x0), num(y0), num(x1), num(y1));
}

QString arrowNode(double x0, double y0, double x1, double y1, double size)
{
    // The size is the last argument though its place marker %5 comes first in the text; arg() goes
    // by the number of the marker, not by where it stands.
    return QStringLiteral(R"({"type":"Vector","path":"","extension":{"type":"Arrow","toolArrowSize":%5,)"
                          R"("startPoint":{"x":%1,"y":%2},"endPoint":{"x":%3,"y":%4}}})")
        .arg(num(x0), num(y0), num(x1), num(y1), num(size));
}

QString textNode(const QString& text, double x, double y, int size = 24)
{
    // The text goes into the JSON unescaped, so it must hold no quotes, backslashes or percent
    // markers; the rows here use plain letters.
    return QStringLiteral(R"({"type":"Text","text":"%1","origin":{"x":%2,"y":%3},"font":{"size":%4}})")
        .arg(text, num(x), num(y)).arg(size);
}

// Makes a stroke of exactly `points` points: one M and points - 1 L commands. x wraps round after
// 300 steps and stays from 10 to 309, so a stroke of any length fits the 400 wide frame and stays
// flat at y = `at`. An `at` far outside moves the start in both directions and the rest in y.
QString penNode(int points, double at = 10)
{
    QString path = QStringLiteral("M%1,%1").arg(num(at));
    for (int i = 1; i < points; ++i)
        path += QStringLiteral("L%1,%2").arg(10 + i % 300).arg(num(at));
    return QStringLiteral(R"({"type":"Vector","path":"%1","lineWidth":4})").arg(path);
}

// An empty `frame` leaves the key out altogether, which is not the same as a frame of size zero;
// empty node lists leave out their layer. Annotations and texts go to separate layers, so a row
// can spread its marks over both.
QByteArray tree(const QString& frame, const QString& annotations, const QString& texts = QString())
{
    QString layers;
    if (!annotations.isEmpty())
        layers += QStringLiteral(R"({"type":"Layer","layerId":"__annotation__","children":[%1]})").arg(annotations);
    if (!texts.isEmpty()) {
        if (!layers.isEmpty())
            layers += QLatin1Char(',');
        layers += QStringLiteral(R"({"type":"Layer","layerId":"__text__","children":[%1]})").arg(texts);
    }
    const QString framePart = frame.isEmpty() ? QString() : QStringLiteral(R"("frame":%1,)").arg(frame);
    return json(QStringLiteral(R"({"type":"Document",%1"children":[%2]})").arg(framePart, layers));
}

// Joins n copies with commas, ready to stand inside a children array; it adds no brackets, so
// callers can append further nodes behind another comma.
QString repeated(const QString& node, int n)
{
    QStringList nodes;
    for (int i = 0; i < n; ++i)
        nodes << node;
    return nodes.join(QLatin1Char(','));
}

QString rect(double x, double y, double w, double h)
{
    return QStringLiteral(R"({"x":%1,"y":%2,"width":%3,"height":%4})")
        .arg(num(x), num(y), num(w), num(h));
}

const QString kFrame = rect(0, 0, 400, 300);

// A failed check in here returns from this helper only: QtTest marks the test as failed, but the
// calling function goes on. The file is closed when `f` goes out of scope, so the bytes are on
// disk before a document opens the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A log that cannot be opened reads as empty, so a test can compare before and after even when
// nothing has been logged yet.
QByteArray logText()
{
    QFile f(logFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A black RGBA picture of 16 bits a channel, Adam7-interlaced, whose pixel
// data is made and compressed a row at a time: a megabyte that asks a
// decoder for gigabytes.
QByteArray deepInterlacedPng(quint32 width, quint32 height)
{
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += QByteArray::fromHex("1006000001"); // 16 bits, RGBA, deflate, filter 0, Adam7
    QByteArray out = pngSignature();
    appendChunk(out, header, 0x49484452u);

    z_stream z = {};
    deflateInit(&z, 9);
    QByteArray packed;
    QByteArray row;
    char buffer[1 << 16];
    // Feeds one piece to the compressor. A call that fills the buffer to the end may have more to
    // give, so deflate() is called again until it leaves room; stopping earlier would lose output
    // or leave input untaken. The cast is there because zlib's next_in does not take a const
    // pointer.
    const auto pack = [&](const QByteArray& bytes, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        z.avail_in = uInt(bytes.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            packed.append(buffer, int(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    };
    // The seven Adam7 passes, each as first column, first row, column step, row step.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& pass : passes) {
        // Rounds up, as a started step still holds a pixel. At a width of 10 the second pass
        // (start 4, step 8) has (10 - 4 + 7) / 8 = 1 column; at a width of 4 it has (4 - 4 + 7) /
        // 8 = 0.
        const qint64 columns = (qint64(width) - pass[0] + pass[2] - 1) / pass[2];
        const qint64 rows = (qint64(height) - pass[1] + pass[3] - 1) / pass[3];
        // A pass without pixels has no rows in the stream, not even their filter bytes.
        if (columns <= 0 || rows <= 0)
            continue;
        // One filter byte, then eight bytes a pixel (four channels of two bytes). The last pass of
        // a picture 11000 wide has rows of 1 + 88000 bytes; one such row at a time is all that is
        // held uncompressed.
        row.fill('\0', int(1 + columns * 8));
        for (qint64 r = 0; r < rows; ++r)
            pack(row, Z_NO_FLUSH);
    }
    // No input is left; this makes the compressor write out what it still holds and close the
    // stream. It has to come before deflateEnd(), which drops anything pending.
    pack(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    appendChunk(out, packed, 0x49444154u);
    out.append(pngEndChunk());
    return out;
}

} // namespace

// Feeds damaged or oversized documents to the reader and checks what comes out. QtTest calls each
// private slot as a test, after the slot of the same name ending in _data has filled its table.
// The encoded documents are made once in initTestCase() and serve as the undamaged originals:
// tests work on copies. init() and cleanup() run around every row, so no files or messages pass
// from one row to the next.
class TestDocumentHostile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void decodersSeeWholeChunks_data();
    void decodersSeeWholeChunks();
    void treeBounds_data();
    void treeBounds();
    void openingDamagedFiles_data();
    void openingDamagedFiles();
    void emptyLayersAreNotWritten();
    void deepPictureRefusedByBytes();
    void backgroundPastThePixelLimit_data();
    void backgroundPastThePixelLimit();
    void laterResourceReplacesTheFirst();
    void renderSizes_data();
    void renderSizes();

private:
    QTemporaryDir* dir = nullptr;
    // Collects the messages the documents give, though no document is handed a pointer to it. It
    // exists only between init() and cleanup(), so data functions find it null.
    RecordingHost* host = nullptr;
    QByteArray goodPng;
    QByteArray goodJpeg;
    // Elements of the good document with its background counted among them; a document read back
    // from its tree has to come to the same number.
    int goodMarks = 0;
};

// Encodes one document, a 160 by 120 background under a mark of every kind, in both file formats.
// The element count is taken before clearElements() empties the list.
void TestDocumentHostile::initTestCase()
{
    QVERIFY(ensureDataFolder());
    RecordingHost quiet;
    const QPixmap picture = screenshotLike(160, 120);
    DBrovix doc(nullptr, doGivenPicture, &picture);
    addEveryKind(doc);
    goodMarks = doc.elements.size();
    goodPng = doc.encode(picture, true);
    goodJpeg = doc.encode(picture, false);
    doc.clearElements();
}

// A new host for each row is what lets the tests demand exactly one message: counts begin at zero.
void TestDocumentHostile::init()
{
    dir = new QTemporaryDir;
    host = new RecordingHost;
}

void TestDocumentHostile::cleanup()
{
    delete host;
    host = nullptr;
    delete dir;
    dir = nullptr;
}

void TestDocumentHostile::decodersSeeWholeChunks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");   // of the picture decoded; empty: none

    const QByteArray picture = encodePng(screenshotLike(40, 30).toImage());
    // The signature has 8 bytes; the header chunk 12 bytes of framing and 13 of data, so 25. No
    // picture data follows in the rows built on this, so they expect no picture.
    const QByteArray head = picture.left(8 + 25);   // signature and header chunk
    // 141 bytes whose text chunk claims 2 GiB.
    QByteArray claim = head + chunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(80, 'x'), 0x7FFFFFFFu);
    QTest::newRow("text chunk claims 2 GiB") << claim << QSize();
    // Read as a signed 32-bit number this length is negative, so a reader that only asks whether
    // it is too large could let it pass. Three bytes of data follow.
    QTest::newRow("chunk length with its top bit set")
        << head + chunk("tEXt", QByteArray("a\0b", 3), 0x80000010u) << QSize();
    const QByteArray body = picture.left(picture.size() - 12);   // without the end chunk
    // left() applies to the chunk alone: of its 5012 bytes 3000 remain, while its length still
    // says 5000. The picture in front of it is whole and has to be decoded.
    QTest::newRow("drawing chunk cut short behind the picture")
        << body + chunk("bxMf", QByteArray(5000, '{')).left(3000) << QSize(40, 30);
    QTest::newRow("text chunk claiming more than is left behind the picture")
        << body + chunk("tEXt", QByteArray(100, 'x'), 1u << 30) << QSize(40, 30);
    QTest::newRow("no end chunk") << body << QSize(40, 30);
    QTest::newRow("bytes behind the end chunk") << picture + QByteArray(64, '\xff') << QSize(40, 30);
    QTest::newRow("a whole document") << goodPng << QSize(160, 120);
}

void TestDocumentHostile::decodersSeeWholeChunks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    // VmPeak is the most address space the process ever had, so memory that was reserved but not
    // touched counts too. The resident figure would miss a large buffer that stays unused.
    const qint64 peakBefore = statusKiB("VmPeak:");
    const QImage image = decodeImageLimited(bytes, "PNG");
    const qint64 peakAfter = statusKiB("VmPeak:");
    // A null image is demanded where no size is given, and refused where one is.
    QCOMPARE(image.isNull(), size.isEmpty());
    if (!size.isEmpty())
        QCOMPARE(image.size(), size);
    // Nothing near the claimed lengths was ever reserved.
    QVERIFY2(peakAfter - peakBefore < 256 * 1024, qPrintable(QString::number(peakAfter - peakBefore)));

    // What a decoder sees: whole chunks only, and an end chunk last.
    const QByteArray seen = wholePngChunks(bytes);
    // Holds also for input that has no end chunk of its own, as in the row that leaves it off: one
    // is supplied.
    QVERIFY(seen.endsWith(pngEndChunk()));
    int pos = 8;
    ChunkRecord c;
    while (pos < seen.size() && readChunkRecord(seen, pos, c)) {
        // Picture data may pass with a wrong check value, other chunks may not. The document's own
        // chunks are kept from the decoder even when they are whole.
        QVERIFY(c.crcOk() || c.type == chunkType('I', 'D', 'A', 'T'));
        QVERIFY(c.type != kChunkDom && c.type != kChunkResource);
    }
    // The loop also ends at a record that cannot be read; only reaching the exact end shows that
    // the records covered all the bytes.
    QCOMPARE(pos, seen.size());
}

void TestDocumentHostile::treeBounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("complaint");   // empty: read

    const int most = DocumentLimits::maxElements;
    const QString line = lineNode(10, 10, 90, 40);
    QTest::newRow("as many marks as a document may have") << tree(kFrame, repeated(line, most)) << "";
    // The extra mark is a text in the other layer, so the limit has to count over the whole
    // document and not layer by layer.
    QTest::newRow("one mark more")
        << tree(kFrame, repeated(line, most), textNode(QStringLiteral("one too many"), 5, 5))
        << "document holds more marks than a document may have";
    // Each node is 35 bytes and a comma, some 36 MB in all. The size of the tree is what gets
    // refused, ahead of the number of marks.
    QTest::newRow("a million strokes") << tree(kFrame, repeated(QStringLiteral(R"({"type":"Vector","path":"M1,1L2,2"})"), 1000000))
                                       << "document tree is larger than a document may be";
    QTest::newRow("stroke at its most points") << tree(kFrame, penNode(DocumentLimits::maxStrokePoints)) << "";
    QTest::newRow("stroke of one point more") << tree(kFrame, penNode(DocumentLimits::maxStrokePoints + 1))
                                              << "pen stroke holds more points than a stroke may have";
    const QString fullStroke = penNode(DocumentLimits::maxStrokePoints);
    // The next two rows need this division to come out even: then the full strokes land exactly on
    // the document's limit and two points more go past it.
    const int strokesAtMost = DocumentLimits::maxDocumentStrokePoints / DocumentLimits::maxStrokePoints;
    QTest::newRow("strokes at the document's most points") << tree(kFrame, repeated(fullStroke, strokesAtMost)) << "";
    QTest::newRow("strokes past the document's most points")
        << tree(kFrame, repeated(fullStroke, strokesAtMost) + QLatin1Char(',') + penNode(2))
        << "the strokes together hold more points than a document may have";
    // 700000 points in strokes that are each small: the sum is refused though no single stroke is.
    QTest::newRow("10000 strokes of 70 points") << tree(kFrame, repeated(penNode(70), 10000))
                                                << "the strokes together hold more points than a document may have";
    QString across = QStringLiteral("M0,10");
    for (int i = 0; i < 2000; ++i)
        across += i % 2 ? QStringLiteral("L0,10") : QStringLiteral("L4000,10");
    const QString scribble = QStringLiteral(R"({"type":"Vector","path":"%1","lineWidth":8})").arg(across);
    QTest::newRow("a stroke crossing the frame a thousand times") << tree(kFrame, scribble)
                                                                  << "the strokes together are larger than a document may draw";
    QTest::newRow("stroke beyond any picture") << tree(kFrame, penNode(3, -2.0e6))
                                               << "pen stroke has a point beyond any picture";
    const QString longest(DocumentLimits::maxTextLength, QLatin1Char('w'));
    QTest::newRow("text as long as the editor keeps") << tree(kFrame, QString(), textNode(longest, 5, 5)) << "";
    QTest::newRow("text one character longer")
        << tree(kFrame, QString(), textNode(longest + QLatin1Char('w'), 5, 5))
        << "text element holds more characters than a text may have";
    QTest::newRow("a million characters")
        << tree(kFrame, QString(), textNode(QString(1000000, QLatin1Char('w')), 5, 5))
        << "text element holds more characters than a text may have";
    QTest::newRow("text of 30000 points") << tree(kFrame, QString(), textNode(QStringLiteral("Hello"), 5, 5, 30000))
                                          << "a mark is larger than any picture may be";
    // Each arrow covers a box of 9000 by 9000, 81 million units; the ten together come to 810
    // million. The complaint is about the sum, so one of them alone has to be acceptable.
    QTest::newRow("arrows whose shadows cost gigabytes")
        << tree(kFrame, repeated(arrowNode(0, 0, 9000, 9000, 32), 10))
        << "the marks together are larger than a document may draw";
    QTest::newRow("line from far away") << tree(kFrame, lineNode(-1.0e7, 0, 10, 10)) << "invalid line vector element";
    QTest::newRow("arrow of enormous size") << tree(kFrame, arrowNode(0, 0, 10, 10, 1.0e300))
                                            << "arror has invalid or missing size";
    QTest::newRow("text far away") << tree(kFrame, QString(), textNode(QStringLiteral("x"), 1.0e308, 0))
                                   << "text element has a malformed 'origin' dictionary";
    QTest::newRow("stamp of enormous frame")
        << tree(kFrame, QString(),
                QStringLiteral(R"({"type":"Stamp","stampName":"perfect","frame":%1})").arg(rect(0, 0, 1.0e10, 100)))
        << "stamp elements contains invalid frame";
    // The padding alone has the full permitted size, so the 42 bytes of JSON around it are what
    // goes over. Apart from its size the tree is well formed.
    QTest::newRow("tree of 16 MiB and more")
        << json(QStringLiteral(R"({"type":"Document","pad":"%1","children":[]})")
                    .arg(QString(DocumentLimits::maxTreeBytes, QLatin1Char('p'))))
        << "document tree is larger than a document may be";
    const char* frameComplaint = "document frame cannot be drawn";
    QTest::newRow("frame 1e10 wide") << tree(rect(0, 0, 1.0e10, 100), line) << frameComplaint;
    QTest::newRow("frame 1e308 high") << tree(rect(0, 0, 100, 1.0e308), line) << frameComplaint;
    // Neither side is extreme here; the product, 900 million pixels, is.
    QTest::newRow("frame 30000 squared") << tree(rect(0, 0, 30000, 30000), line) << frameComplaint;
    QTest::newRow("frame at -1e308") << tree(rect(-1.0e308, 0, 100, 100), line) << frameComplaint;
    QTest::newRow("frame at 1e308") << tree(rect(0, 1.0e308, 100, 100), line) << frameComplaint;
    QTest::newRow("frame of negative width") << tree(rect(0, 0, -400, 300), line) << frameComplaint;
    // With neither a size nor a mark there is nothing that could give the document an extent.
    QTest::newRow("empty frame and no marks") << tree(rect(0, 0, 0, 0), QString()) << frameComplaint;
    // The marks themselves are accepted, each being 10000 units across. Together they span 1.8
    // million units each way, and that is more than can be drawn.
    QTest::newRow("empty frame around marks far apart")
        << tree(rect(0, 0, 0, 0), lineNode(-9.0e5, -9.0e5, -8.9e5, -8.9e5) + QLatin1Char(',') + lineNode(9.0e5, 9.0e5, 8.9e5, 8.9e5))
        << frameComplaint;
    // Integer division keeps the area at the pixel limit or less than 8192 pixels below it. The
    // limit is read when the table is built, so a test that changes it has to put it back.
    QTest::newRow("largest frame that draws")
        << tree(rect(0, 0, double(maxDecodedPixels() / 8192), 8192), line) << "";
    // Written out by hand, as tree() makes no background layer. The document has no frame of its
    // own; the one refused is the bitmap's.
    QTest::newRow("bitmap frame beyond any picture")
        << json(QStringLiteral(R"({"type":"Document","children":[{"type":"Layer","layerId":"__background__",)"
                               R"("children":[{"type":"Bitmap","uri":"brovix+uuid:///6f1c1a1e-7d2a-4b55-9d7e-1b2c3d4e5f60","frame":%1}]}]})")
                    .arg(rect(0, 0, 1.0e308, 10)))
        << "bitmap frame cannot be drawn";
}

void TestDocumentHostile::treeBounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, complaint);
    PngChunkContainer container;
    // The tree goes straight into a container, with no picture file around it, so the bounds are
    // tested apart from the reading of files.
    container.addChunk(bytes, kChunkDom);
    DBrovix doc(nullptr, container);
    if (complaint.isEmpty()) {
        // value(0) gives an empty string when there is no message, where first() would need one.
        QVERIFY2(!doc.readFailed(), qPrintable(host->messages.value(0)));
        QVERIFY(!doc.elements.isEmpty());
        QVERIFY(!renderSizeFor(doc.bounds).isEmpty());
    } else {
        QVERIFY(doc.readFailed());
        QCOMPARE(host->messages.size(), 1);
        // Only the end is compared: the complaint may have other words in front of it.
        QVERIFY2(host->messages.first().endsWith(complaint), qPrintable(host->messages.first()));
        // Whatever stays can be drawn at the document's size.
        for (const DElement* e : qAsConst(doc.elements)) {
            const QRectF r = e->boundingRect();
            QVERIFY(r.width() * r.height() <= double(maxDecodedPixels()));
        }
    }
    doc.clearElements();
}

void TestDocumentHostile::openingDamagedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("state");
    // What is shown: "document" (read from the tree), "picture" (the file's
    // own picture), "no marks" (a tree without any) or "blank".
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("told");   // part of the message; empty: none

    const QByteArray png = goodPng;
    // Both are positions of a chunk's length field; the rows below cut or change the file relative
    // to them.
    const int treeAt = offsetOf(png, "bxMf");
    const int resource = offsetOf(png, "bxRf");
    const QString shownInstead = QStringLiteral("shown instead");
    const QString leftAsItIs = QStringLiteral("Saving back will leave the file as it is.");
    const QString damagedPicture = QStringLiteral("picture saved with this Brovix document is damaged");

    QTest::newRow("whole png") << "whole.png" << png << int(DFileDocument::ReadWhole) << "document" << "";
    QTest::newRow("whole jpeg") << "whole.jpg" << goodJpeg << int(DFileDocument::ReadWhole) << "document" << "";
    QTest::newRow("plain picture") << "plain.png" << encodePng(screenshotLike(50, 40).toImage())
                                   << int(DFileDocument::ReadWhole) << "picture" << "";
    // Leaves the chunk's length and type and 32 bytes of tree. The picture data comes earlier in
    // the file and is whole, so the picture can still be shown.
    QTest::newRow("cut short inside the tree") << "cut.png" << png.left(treeAt + 40)
                                               << int(DFileDocument::ReadPartly) << "picture" << shownInstead;
    QTest::newRow("cut short inside the background") << "cutbg.png" << png.left(resource + 300)
                                                     << int(DFileDocument::ReadPartly) << "picture" << leftAsItIs;
    // The tree and background are untouched, so the document is read in full from them and may be
    // written back; only the picture saved beside them is lost.
    QTest::newRow("picture data check value wrong") << "idat.png" << wrongCheckValue(png, "IDAT")
                                                    << int(DFileDocument::ReadRecovered) << "document" << damagedPicture;
    QTest::newRow("picture header check value wrong") << "ihdr.png" << wrongCheckValue(png, "IHDR")
                                                      << int(DFileDocument::ReadRecovered) << "document"
                                                      << damagedPicture;
    QTest::newRow("picture and tree damaged") << "both.png" << wrongCheckValue(wrongCheckValue(png, "IDAT"), "bxMf")
                                              << int(DFileDocument::ReadNothing) << "blank" << leftAsItIs;
    // withTree() makes the check value right again, so this tree is refused for what it says and
    // not as damaged bytes.
    QTest::newRow("tree not a document") << "bad.png" << withTree(png, "{\"type\":\"Sheet\"}")
                                         << int(DFileDocument::ReadPartly) << "picture"
                                         << "root dictionary is not of type Document";
    QTest::newRow("tree past the bounds")
        << "bounds.png" << withTree(png, tree(rect(0, 0, 30000, 30000), lineNode(1, 1, 9, 9)))
        << int(DFileDocument::ReadPartly) << "picture" << "document frame cannot be drawn";
    QByteArray background = png;
    // Past length and type (8) and the uuid (16), then 20 bytes into the embedded picture. The
    // check value is not made anew, so it no longer fits the data either.
    background[resource + 8 + 16 + 20] = char(background[resource + 8 + 16 + 20] ^ 0xFF);
    QTest::newRow("background picture damaged") << "bg.png" << background << int(DFileDocument::ReadPartly)
                                                << "picture" << "background picture";
    QByteArray jpegTree = goodJpeg;
    const int jt = jpegTree.indexOf("bxMf");
    jpegTree[jt + 10] = '#';
    QTest::newRow("jpeg tree damaged") << "tree.jpg" << jpegTree << int(DFileDocument::ReadPartly) << "picture"
                                       << shownInstead;
    QTest::newRow("jpeg end mark damaged") << "mark.jpg" << goodJpeg.left(goodJpeg.size() - 2)
                                           << int(DFileDocument::ReadPartly) << "picture" << leftAsItIs;
    // The signature is right, so the name and the first bytes both promise a PNG; what follows is
    // no chunk.
    QTest::newRow("not a picture at all") << "noise.png" << QByteArray("\x89PNG\r\n\x1a\n just noise", 20)
                                          << int(DFileDocument::ReadNothing) << "blank" << leftAsItIs;
    QTest::newRow("empty file") << "empty.jpg" << QByteArray() << int(DFileDocument::ReadNothing) << "blank"
                                << leftAsItIs;
    // A blank document saved without a mark is whole, not damage.
    RecordingHost quiet;
    // Data functions run before init(), so the member host is still null here; the local one above
    // serves this document.
    DBrovix blank(nullptr, doBlank, nullptr);
    QPixmap white(200, 150);
    white.fill(Qt::white);
    QTest::newRow("document without marks") << "blank.png" << blank.encode(white, true)
                                            << int(DFileDocument::ReadWhole) << "no marks" << "";
    QTest::newRow("jpeg document without marks") << "blank.jpg" << blank.encode(white, false)
                                                 << int(DFileDocument::ReadWhole) << "no marks" << "";
}

void TestDocumentHostile::openingDamagedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, state);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    const QString path = dir->filePath(name);
    writeFile(path, bytes);
    // Taken right before the file is opened, so that what is added afterwards comes from this
    // opening.
    const QByteArray logBefore = logText();

    DFileDocument file(path);
    DBrovix* d = file.document();
    QVERIFY(d);
    QCOMPARE(int(file.readState()), state);
    // Writing back is allowed where the whole document was read, even if its saved picture was
    // damaged. After a partial reading it would replace what is still in the file with less.
    QCOMPARE(file.mayWriteOverFile(), state == DFileDocument::ReadWhole || state == DFileDocument::ReadRecovered);
    if (shown == QLatin1String("document")) {
        QCOMPARE(d->origin, doFromFile);
        QCOMPARE(d->elements.size(), goodMarks);
        QVERIFY(d->hasBackground());
        QCOMPARE(d->bounds.size().toSize(), QSize(160, 120));
    } else if (shown == QLatin1String("picture")) {
        QCOMPARE(d->origin, doGivenPicture);
        // The single element is the background made from the file's picture; no marks came from
        // the tree.
        QCOMPARE(d->elements.size(), 1);
        QVERIFY(d->hasBackground());
        // The expected size comes from decoding the same bytes directly, so one check serves
        // pictures of different sizes.
        QCOMPARE(d->bounds.size().toSize(), decodeImageLimited(bytes).size());
    } else if (shown == QLatin1String("no marks")) {
        QCOMPARE(d->origin, doFromFile);
        QVERIFY(d->elements.isEmpty());
    } else {
        QVERIFY(!d->hasBackground());
    }
    if (told.isEmpty()) {
        QVERIFY2(host->messages.isEmpty(), qPrintable(host->messages.join('\n')));
        // Opening a whole file must leave no trace in the log either.
        QCOMPARE(logText(), logBefore);
    } else {
        QCOMPARE(host->messages.size(), 1);
        QVERIFY2(host->messages.first().contains(told), qPrintable(host->messages.first()));
        // The activity log keeps what the user was told.
        QVERIFY(logText().mid(logBefore.size()).contains(host->messages.first().section('\n', 0, 0).toUtf8()));
    }
    d->clearElements();
}

void TestDocumentHostile::emptyLayersAreNotWritten()
{
    // Marks that cannot be written (non-finite) leave no layer behind.
    DBrovix doc(nullptr, doBlank, nullptr);
    auto* lost = new LText(QStringLiteral("lost"), Qt::red, 24, QPointF(10, 10));
    // Set after construction, so the text itself is built from ordinary numbers and only its
    // stored position is not one.
    lost->origin = QPointF(std::nan(""), 10);
    doc.elements << lost;
    doc.elements << new LArrow(QPointF(1, 1), QPointF(INFINITY, 5), 16, Qt::red);
    const QVariantMap root = parseJson(QString::fromUtf8(doc.domJson(QUuid()))).toMap();
    QVERIFY(root.contains(QStringLiteral("children")));
    // The key stays with an empty list; a layer without children would count as one here.
    QCOMPARE(root.value(QStringLiteral("children")).toList().size(), 0);

    // With one that can, its layer holds just that one.
    doc.elements << new LText(QStringLiteral("kept"), Qt::red, 24, QPointF(10, 10));
    // The two marks that cannot be written are still in the document. One layer in the result
    // shows that the arrow's is left out, and one child in it that the lost text is.
    const QVariantList layers =
        parseJson(QString::fromUtf8(doc.domJson(QUuid()))).toMap().value(QStringLiteral("children")).toList();
    QCOMPARE(layers.size(), 1);
    const QVariantMap layer = layers.first().toMap();
    QCOMPARE(layer.value(QStringLiteral("layerId")).toString(), QStringLiteral("__text__"));
    QCOMPARE(layer.value(QStringLiteral("children")).toList().size(), 1);
    doc.clearElements();
}

// Under the pixel limit, 16 bits a channel: what counts is the memory the
// decoder would take, told by the header before anything is decoded.
void TestDocumentHostile::deepPictureRefusedByBytes()
{
    // 132 million pixels. At eight bytes each they need 1,056,000,000 bytes, at four bytes
    // 528,000,000: the same size lies on either side of the byte limit depending on the depth.
    const QSize size(11000, 12000);
    QVERIFY(qint64(size.width()) * size.height() < maxDecodedPixels());
    const QByteArray bytes = deepInterlacedPng(quint32(size.width()), quint32(size.height()));
    // The file has to be small itself, so that its length gives no hint of what decoding it would
    // take.
    QVERIFY2(bytes.size() < 4 * 1024 * 1024, qPrintable(QString::number(bytes.size())));
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        // Size and format are known from the header here, before any pixel is decoded; the refusal
        // rests on these two.
        QCOMPARE(reader.size(), size);
        QVERIFY(decodedBytesFor(size, reader.imageFormat()) > maxDecodedBytes());
    }
    const QString path = dir->filePath(QStringLiteral("deep.png"));
    writeFile(path, bytes);

    // The peak has to be reset before it is read, or memory used by earlier tests would hide the
    // growth measured here.
    resetPeak();
    const qint64 resident = statusKiB("VmHWM:");
    QElapsedTimer clock;
    clock.start();
    // Tries both with the format left open and with it named. If the first succeeds the second is
    // skipped, but then the check below fails anyway.
    const bool decoded = !decodeImageLimited(bytes).isNull() || !decodeImageLimited(bytes, "PNG").isNull();
    DFileDocument file(path);
    DBrovix* doc = file.document();
    const qint64 grew = statusKiB("VmHWM:") - resident;
    qInfo("decoded: %d, in %lld ms, peak resident memory %lld KiB above the start", int(decoded), clock.elapsed(),
          grew);
    QVERIFY(!decoded);
    QVERIFY(!doc->hasBackground());
    // 64 MiB, a small part of the gigabyte the pixels would fill: a decoder that began on them
    // would show.
    QVERIFY2(grew < 64 * 1024, qPrintable(QString::number(grew)));
    QVERIFY(!file.mayWriteOverFile());
    doc->clearElements();

    // The same pixels at 8 bits a channel are within both limits.
    QVERIFY(decodedBytesFor(size, QImage::Format_ARGB32) <= maxDecodedBytes());
}

void TestDocumentHostile::backgroundPastThePixelLimit_data()
{
    QTest::addColumn<bool>("png");
    QTest::newRow("png") << true;
    QTest::newRow("jpeg") << false;
}

// A background picture the pixel limit refuses, in a frame and beside a
// saved picture within it:
// the picture is shown and the user is told the background is lost, also
// while the background is decoded beside the reading of the tree.
void TestDocumentHostile::backgroundPastThePixelLimit()
{
    QFETCH(bool, png);
    const QPixmap background = screenshotLike(160, 120);
    const QPixmap saved = screenshotLike(80, 60);
    DBrovix source(nullptr, doGivenPicture, &background);
    source.elements << new LArrow(QPointF(5, 5), QPointF(40, 30), 8, Qt::red);
    // Shown in a frame the limit allows, the picture itself past it.
    source.background()->frame = QRectF(0, 0, 80, 60);
    source.bounds = QRectF(0, 0, 80, 60);
    const QString path = dir->filePath(png ? QStringLiteral("limit.png") : QStringLiteral("limit.jpg"));
    writeFile(path, source.encode(saved, png));
    source.clearElements();

    const qint64 limit = maxDecodedPixels();
    // 9600 pixels: the saved picture with 4800 fits, the background with 19200 does not. Lowered
    // only after encoding, and in force until document() has returned.
    setMaxDecodedPixels(80 * 60 * 2);
    DFileDocument file(path);
    DBrovix* d = file.document();
    // Put back before the first check, as a failing one returns at once and would leave the low
    // limit to the tests that follow.
    setMaxDecodedPixels(limit);
    QCOMPARE(int(file.readState()), int(DFileDocument::ReadPartly));
    QCOMPARE(d->origin, doGivenPicture);
    QCOMPARE(d->bounds.size().toSize(), QSize(80, 60));
    QCOMPARE(host->messages.size(), 1);
    QVERIFY2(host->messages.first().startsWith(
                 QStringLiteral("The background picture of this Brovix document could not be read.\n"
                                "The picture saved with it is shown instead")),
             qPrintable(host->messages.first()));
    d->clearElements();
}

// Two resources for the same background: the second one read is the one
// shown, whichever of them was decoded first.
void TestDocumentHostile::laterResourceReplacesTheFirst()
{
    const int at = offsetOf(goodPng, "bxRf");
    const int end = at + 12 + int(bigEndianAt(goodPng, at));
    // The resource's data begins with the 16 bytes of its uuid, behind length and type. Using the
    // same ones makes the second resource belong to the same background.
    const QByteArray uuid = goodPng.mid(at + 8, 16);
    QImage red(160, 120, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray second = chunk("bxRf", uuid + encodePng(red));
    const QString path = dir->filePath(QStringLiteral("twice.png"));
    // The second resource goes directly behind the first, with the rest of the file unchanged.
    writeFile(path, goodPng.left(end) + second + goodPng.mid(end));

    DFileDocument file(path);
    DBrovix* d = file.document();
    QVERIFY(d->hasBackground());
    QCOMPARE(d->background()->pixmap.toImage().pixelColor(80, 60), QColor(Qt::red));
    // The number of elements is unchanged and the background is still the first: the later
    // resource takes the place of the earlier one instead of adding an element.
    QCOMPARE(d->elements.size(), goodMarks);
    QCOMPARE(d->elements.first(), d->background());
    d->clearElements();
}

void TestDocumentHostile::renderSizes_data()
{
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QSize>("size");
    // Fractions are cut off, not rounded: 800.9 gives 800.
    QTest::newRow("ordinary") << QRectF(0, 0, 800.9, 600.2) << QSize(800, 600);
    QTest::newRow("offset") << QRectF(-50, 20, 10, 10) << QSize(10, 10);
    // Half a pixel is cut to a width of zero, and nothing can be drawn. QSize() is -1 by -1, so
    // the result has to be that invalid size and not 0 by 100.
    QTest::newRow("below a pixel") << QRectF(0, 0, 0.5, 100) << QSize();
    QTest::newRow("negative") << QRectF(0, 0, -10, 10) << QSize();
    QTest::newRow("1e10 wide") << QRectF(0, 0, 1.0e10, 10) << QSize();
    QTest::newRow("infinite") << QRectF(0, 0, INFINITY, 10) << QSize();
    QTest::newRow("not a number") << QRectF(0, 0, 10, std::nan("")) << QSize();
    // The size is ordinary; the position alone makes it unusable.
    QTest::newRow("far away") << QRectF(-1.0e308, 0, 10, 10) << QSize();
    QTest::newRow("30000 squared") << QRectF(0, 0, 30000, 30000) << QSize();
    // 100 million pixels and allowed: a long side is no reason to refuse, while the 900 million of
    // the row before are.
    QTest::newRow("long and thin") << QRectF(0, 0, 1000, 100000) << QSize(1000, 100000);
}

void TestDocumentHostile::renderSizes()
{
    QFETCH(QRectF, bounds);
    QFETCH(QSize, size);
    QCOMPARE(renderSizeFor(bounds), size);
}

// Supplies main(). As the class is declared in a .cpp file, its moc output has to be included
// below, or the code that Q_OBJECT declares would be missing at link time.
QTEST_MAIN(TestDocumentHostile)
#include "tst_document_hostile.moc"
