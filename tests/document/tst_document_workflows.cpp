/*
 * Plays whole editing sessions against real files: a document is built, changed through its canvas
 * page, saved, reopened and compared. fileForm() gives the text form of a document and
 * backgroundImage() its pixels, and together they decide what counts as unchanged. Page makes
 * changes the way the tools do, each with its undo step, while saveAs() writes to a chosen path
 * without a page. The autosave tests expect exactly one file in the data folder, so init() must
 * empty it before each run. A message handler gathers suspicious warnings all the while, and
 * cleanup() fails the test if there are any.
 */
#include "docfixtures.h"

#include "app/utils.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/actcreate.h"
#include "document/actcrop.h"
#include "document/actedit.h"
#include "document/actremove.h"
#include "document/actresize.h"
#include "document/aundostack.h"
#include "document/dclipboard.h"
#include "document/dfiledocument.h"
#include "document/imagedecode.h"
#include "document/pngchunkcontainer.h"
#include "document/variantjson.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Warnings that mean a scene or list was used wrongly somewhere.
QStringList g_badWarnings;
// Set once in initTestCase() and null until then, hence the check before it is called.
QtMessageHandler g_previousHandler = nullptr;

// Looks for the signs anywhere in the text and without regard to case, so even a file name with
// "null" in it makes a warning count. Debug and info messages are not searched. A text with two
// signs is listed twice.
void watchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        static const char* const signs[] = {"null", "out of range", "index out", "QGraphicsScene::", "ASSERT",
                                            "QPainter::", "QPixmap::"};
        for (const char* s : signs)
            if (text.contains(QLatin1String(s), Qt::CaseInsensitive))
                g_badWarnings << text;
    }
    // Debug output ends here; everything else goes on to the earlier handler, so the test log
    // still shows it.
    if (type != QtDebugMsg && g_previousHandler)
        g_previousHandler(type, context, text);
}

// The document as its file keeps it: frame, every element node in file
// order, and the background's frame. Identifiers made at each save are left
// out.
QByteArray fileForm(DBrovix* doc)
{
    // The background layer is skipped and replaced by the frame and pixel size added further down,
    // which do not depend on how its picture was stored.
    QVariantList layers;
    for (const QVariant& layer : doc->domTree(QUuid()).value("children").toList())
        if (layer.toMap().value("layerId") != QLatin1String("__background__"))
            layers << layer;
    // A QVariantMap keeps its keys sorted, so the order of the inserts has no influence on the
    // text.
    QVariantMap root;
    root.insert("children", layers);
    root.insert("bounds", QStringList{QString::number(doc->bounds.x(), 'f', 3), QString::number(doc->bounds.y(), 'f', 3),
                                      QString::number(doc->bounds.width(), 'f', 3),
                                      QString::number(doc->bounds.height(), 'f', 3)});
    // Without a background the key is missing altogether, so a document that lost its picture
    // differs from one that kept it.
    if (LImage* bg = doc->background()) {
        const QRectF f = bg->boundingRect();
        root.insert("background", QStringList{QString::number(f.x(), 'f', 3), QString::number(f.y(), 'f', 3),
                                              QString::number(f.width(), 'f', 3), QString::number(f.height(), 'f', 3),
                                              QString::number(bg->pixmap.width()),
                                              QString::number(bg->pixmap.height())});
    }
    root.insert("title", doc->title());
    // Geometry recomputed from its points may differ in the last bits.
    const QString text = QString::fromUtf8(serializeJsonMap(root));
    // Matches every number with a decimal point, also inside titles and texts, which does no harm
    // as both sides of a comparison go through the same rounding. 12.34567 becomes 12.346; whole
    // numbers are not touched.
    static const QRegularExpression number(QStringLiteral("-?\\d+\\.\\d+"));
    QString out;
    // End of the previous match. The text between two matches is copied as it is, and what follows
    // the last match is added after the loop.
    int last = 0;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(last, m.capturedStart() - last);
        out += QString::number(m.captured().toDouble(), 'f', 3);
        last = m.capturedEnd();
    }
    out += text.midRef(last);
    return out.toUtf8();
}

// The fixed format gives all pictures the same 32 bit layout, which pixelDistance() needs. Without
// a background the result is a null image, and two null images count as equal.
QImage backgroundImage(DBrovix* doc)
{
    LImage* bg = doc->background();
    return bg ? bg->pixmap.toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// Mean difference of the channels over all pixels; -1 when the sizes differ.
double meanDistance(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            sum += qAbs(qRed(pa) - qRed(pb)) + qAbs(qGreen(pa) - qGreen(pb)) + qAbs(qBlue(pa) - qBlue(pb));
        }
    // Three channels per pixel, so a single pixel that differs by 30 in red alone gives 10. The
    // lower limit of 1 avoids a division by zero for empty images.
    return sum / (3.0 * qMax(1, a.width() * a.height()));
}

// Largest difference of any channel of any pixel; -1 when the sizes differ.
int pixelDistance(const QImage& a, const QImage& b)
{
    // A caller that asks for a distance of 0 thereby also asks for equal sizes, as -1 fails the
    // comparison.
    if (a.size() != b.size())
        return -1;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reading a line as QRgb works for 32 bit formats only, so both images have to come from
        // backgroundImage() or be converted in the same way.
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = qMax(worst, qAbs(qRed(pa[x]) - qRed(pb[x])));
            worst = qMax(worst, qAbs(qGreen(pa[x]) - qGreen(pb[x])));
            worst = qMax(worst, qAbs(qBlue(pa[x]) - qBlue(pb[x])));
        }
    }
    return worst;
}

// A picture with noise, so that its background resource is kept as JPEG.
QPixmap photoLike(int w, int h, quint32 seed)
{
    // A fixed seed gives the same picture in every run. The noise adds 0 to 23 to a gradient, and
    // the mask keeps each channel in one byte: x = 90 gives 270, which wraps to 14 before the
    // noise is added.
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 3 + int(rng.bounded(24))) & 0xFF, (y * 5 + int(rng.bounded(24))) & 0xFF,
                                      (x + y + int(rng.bounded(24))) & 0xFF));
    return QPixmap::fromImage(image);
}

// Hidden files are listed as well, so anything a save leaves behind shows in the count. Sorting by
// name makes two lists comparable.
QStringList dataFiles()
{
    return QDir(dataFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Texts that are hard on a writer: characters of several bytes, a newline and a tab, emoji outside
// the basic plane, quotes, backslashes and braces as they occur in JSON, and scripts written from
// right to left. One colour is translucent. The document takes over the elements.
void addUnicodeTexts(DBrovix& doc)
{
    doc.elements << new LText(QString::fromUtf8("Grüße, Ünïcödé — naïve café"), QColor(10, 20, 30), 18, QPointF(5, 5));
    doc.elements << new LText(QString::fromUtf8("日本語のテキスト\n第二行\t타브"), QColor(200, 0, 100, 180), 30,
                              QPointF(40, 60));
    doc.elements << new LText(QString::fromUtf8("emoji 😀🎉 \"quoted\" \\back\\slash {json:[1,2]}"),
                              QColor(0, 0, 255), 12, QPointF(70, 90));
    doc.elements << new LText(QString::fromUtf8("עברית ومرحبا"), QColor(0, 128, 0), 22, QPointF(20, 110));
}

void addMany(DBrovix& doc, int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    const int kinds[] = {skRectangle, skRoundedRectangle, skEllipse, skLine};
    for (int i = 0; i < n; ++i) {
        const QPointF a(rng.bounded(300), rng.bounded(200));
        // Never flat: a shape with no height is not one a tool makes.
        const QPointF b = a + QPointF(3 + rng.bounded(120), 3 + rng.bounded(90));
        const QColor c(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)));
        // Every fifth element is an arrow: 4, 9, 14 and so on. The others take their kind from i %
        // 4, and since only odd numbers may have a fill and the line is number 3, it is the
        // rounded rectangles that get one.
        if (i % 5 == 4)
            doc.elements << new LArrow(a, b + QPointF(20, 20), 16, c);
        else
            // A line has no inside, so no fill.
            doc.elements << makeShape(kinds[i % 4], a, b, c,
                                      i % 2 && kinds[i % 4] != skLine ? c.lighter() : QColor());
    }
}

// Binds the document to a new record at path and writes it, as the save of
// the program does; the record it had is deleted.
bool saveAs(DBrovix* doc, const QString& path, const QPixmap& rendered)
{
    // Taken before the path is set, because that call may put a new record in place of the old
    // one. Deleting the old record must leave the document alive, as it is used right after.
    DFileDocument* previous = doc->fileDocument;
    doc->setFileDocumentPath(path);
    if (previous != doc->fileDocument)
        delete previous;
    // Has to come before save(), since the written file is also an ordinary image that shows this
    // picture.
    doc->setRenderedPixmap(rendered);
    return doc->save();
}

// QVERIFY and QCOMPARE return only from this helper. After a failure here the test is marked as
// failed, but the caller goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncating matters as the same path is written again and again: a shorter variant must not
    // keep the tail of a longer one.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Offsets of every chunk record (length field) in a document file.
QList<int> chunkOffsets(const QByteArray& bytes)
{
    QList<int> offsets;
    if (hasPngSignature(bytes)) {
        // Records start after the 8 bytes of the PNG signature. readChunkRecord() moves pos on to
        // the next record, and a record needs at least 8 bytes for its length and type.
        int pos = 8;
        while (pos + 8 <= bytes.size()) {
            // Noted before the record is read, so one that turns out to be unreadable is still
            // listed, as the last.
            offsets << pos;
            ChunkRecord c;
            if (!readChunkRecord(bytes, pos, c))
                break;
        }
        return offsets;
    }
    // JPEG form: the chunk block is counted by the four bytes before "brovix".
    const int s = bytes.size();
    // The count is big-endian and sits 10 to 7 bytes before the end, followed by the six letters
    // of the mark. In a file of 5000 bytes with a count of 300 the block runs from 4690 up to
    // 4990. This holds for a whole file only; nothing here checks the length or the mark.
    const quint32 total = (quint32(quint8(bytes[s - 10])) << 24) | (quint32(quint8(bytes[s - 9])) << 16)
        | (quint32(quint8(bytes[s - 8])) << 8) | quint32(quint8(bytes[s - 7]));
    int pos = s - 10 - int(total);
    const int end = s - 10;
    const QByteArray block = bytes.mid(pos, end - pos);
    int inner = 0;
    while (inner + 8 <= block.size()) {
        // inner counts from the start of the block, so pos is added to get an offset in the file.
        offsets << pos + inner;
        ChunkRecord c;
        if (!readChunkRecord(block, inner, c))
            break;
    }
    return offsets;
}

// A canvas page showing a document the test keeps track of.
struct Page {
    // Couples the page with the document it shows. Undo stack and scene are fetched from the view
    // on each use, so they are the ones in force after a change of document.
    WCanvas page;
    DBrovix* doc = nullptr;

    Page() { page.resize(900, 700); }
    BxCanvas* view() const { return page.canvasView(); }
    AUndoStack* undo() const { return view()->undoStackOfView(); }
    QGraphicsScene* scene() const { return view()->graphicsScene(); }
    // doc and page must change together, because the methods below edit doc but use the stack and
    // the scene of the page. Call this before any of them.
    void show(DBrovix* d)
    {
        doc = d;
        page.setDocument(d);
    }
    // As a tool does: the element goes in with its undo step.
    void create(DElement* e)
    {
        // The step may be pushed before the element is in place, because pushing does not run it
        // and a new ActCreate counts as applied.
        undo()->push(new ActCreate(e));
        doc->addElement(e);
        e->addToScene(scene());
    }
    void remove(DElement* e)
    {
        // Other than in create(), the action does the work itself here. The stack never runs what
        // is pushed, so leaving out the redo() would record a removal that did not happen.
        auto* action = new ActRemove(e);
        action->redo(doc, scene());
        undo()->push(action);
        doc->markDirty();
    }
    void move(DElement* e, QPointF by)
    {
        auto* action = new ActEdit(e);
        // The offset has to be set before redo(), which applies it.
        action->setMove(by);
        action->redo(doc, scene());
        undo()->push(action);
        doc->markDirty();
    }
    void crop(const QRectF& r)
    {
        // The document makes the action and the caller takes it over; after the push it belongs to
        // the stack. The same goes for resize().
        AAction* action = doc->newCropAction(r);
        action->redo(doc, scene());
        undo()->push(action);
        doc->markDirty();
    }
    void resize(const QRectF& r)
    {
        AAction* action = doc->newResizeAction(r);
        action->redo(doc, scene());
        undo()->push(action);
        doc->markDirty();
    }
    void rename(const QString& title) { page.onEditName(title); }
};

} // namespace

class TestDocumentWorkflows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roundTripKeepsEverything_data();
    void roundTripKeepsEverything();
    void autosaveRenameEditCycle();
    void longOrOddTitlesStillSave_data();
    void longOrOddTitlesStillSave();
    void cropResizeSaveReopen_data();
    void cropResizeSaveReopen();
    void reopenedDocumentEditsAndSavesOver();
    void randomSessions_data();
    void randomSessions();
    void exportEveryFormat();
    void pasteBetweenDocumentsAndReopen();
    void damagedFiles_data();
    void damagedFiles();

private:
    // Made anew in init() and dropped in cleanup(), so messages recorded in one test are not seen
    // by the next.
    std::unique_ptr<RecordingHost> host;
    // One folder for the whole run, removed along with this object. Data rows use the same file
    // names again and overwrite what earlier rows left.
    QTemporaryDir dir;
};

void TestDocumentWorkflows::initTestCase()
{
    // Installed once only. A second call would return watchWarnings itself as the previous
    // handler, and it would then call itself without end.
    g_previousHandler = qInstallMessageHandler(watchWarnings);
    QVERIFY(dir.isValid());
}

void TestDocumentWorkflows::init()
{
    host.reset(new RecordingHost);
    host->view = QSizeF(800, 600);
    // Autosave tests count the files in this folder, so one left over from an earlier test would
    // break them.
    QDir(dataFolderPath()).removeRecursively();
    ensureDataFolder();
    // Done last, so that warnings raised while setting up are not blamed on the test.
    g_badWarnings.clear();
}

void TestDocumentWorkflows::cleanup()
{
    // The host goes before the list is checked, so warnings from its destruction count too.
    host.reset();
    QVERIFY2(g_badWarnings.isEmpty(), qPrintable(g_badWarnings.join('\n')));
}

void TestDocumentWorkflows::roundTripKeepsEverything_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("content");   // 0 every kind, 1 unicode texts, 2 many elements, 3 none
    QTest::addColumn<bool>("photo");
    // Five sizes from a single pixel up, two formats and four contents make 40 rows. The noisy
    // picture is used only for content 0 and widths from 320, which is three of the sizes.
    const QList<QSize> sizes{{1, 1}, {37, 23}, {320, 200}, {1100, 60}, {1280, 1024}};
    for (const QSize& s : sizes)
        for (const char* ext : {"jpg", "png"})
            for (int content = 0; content < 4; ++content) {
                const bool photo = s.width() >= 320 && content == 0;
                QTest::addRow("%dx%d.%s/%d", s.width(), s.height(), ext, content) << s << QString(ext) << content
                                                                                  << photo;
            }
}

void TestDocumentWorkflows::roundTripKeepsEverything()
{
    QFETCH(QSize, size);
    QFETCH(QString, ext);
    QFETCH(int, content);
    QFETCH(bool, photo);
    const QPixmap picture = photo ? photoLike(size.width(), size.height(), 7) : screenshotLike(size.width(), size.height());
    auto* record = new DFileDocument(picture);
    DBrovix* doc = record->document();
    doc->setTitle(QString::fromUtf8("Round trip ✓ «%1»").arg(content));
    if (content == 0)
        addEveryKind(*doc);
    else if (content == 1)
        addUnicodeTexts(*doc);
    else if (content == 2)
        addMany(*doc, 400, 99);
    // Every generation is compared with this first state and not with the one before, so small
    // losses that add up over several saves are found.
    const QByteArray before = fileForm(doc);
    const QImage pixelsBefore = backgroundImage(doc);

    // Three generations: each reopened document is saved again and reopened.
    QString path;
    DBrovix* live = doc;
    QList<DBrovix*> generations;
    for (int generation = 1; generation <= 3; ++generation) {
        // A path for each generation, so the file a document was read from is not the one it is
        // saved to next.
        path = dir.filePath(QString("gen%1.%2").arg(generation).arg(ext));
        QVERIFY(saveAs(live, path, picture));
        // The record goes with the document from now on, as in the program.
        DBrovix* back = (new DFileDocument(path))->document();
        generations << back;
        QVERIFY(back);
        QVERIFY2(host->messages.isEmpty(), qPrintable(host->messages.join('\n')));
        QCOMPARE(back->origin, doFromFile);
        QVERIFY(!back->readFailed());
        QCOMPARE(back->hasBackground(), true);
        // Help for tracking down a difference: with BX_DUMP set, both forms are written out before
        // they are compared. A failed comparison ends the test, so the files then show the
        // generation that failed.
        if (qEnvironmentVariableIsSet("BX_DUMP")) {
            QFile a("/tmp/qafile-before.json"); a.open(QIODevice::WriteOnly); a.write(before);
            QFile b("/tmp/qafile-after.json"); b.open(QIODevice::WriteOnly); b.write(fileForm(back));
        }
        QCOMPARE(QString::fromUtf8(fileForm(back)), QString::fromUtf8(before));
        // A picture with flat areas is kept without loss; a photograph may
        // be kept as JPEG, but must not drift far over several saves.
        if (!photo) {
            QCOMPARE(pixelDistance(backgroundImage(back), pixelsBefore), 0);
        } else {
            // The lower limit catches a picture of another size, for which the distance is -1. As
            // the reference is the first picture, 16 limits the drift of all saves together.
            const double drift = meanDistance(backgroundImage(back), pixelsBefore);
            QVERIFY2(drift >= 0 && drift < 16, qPrintable(QString("generation %1 drifted by %2").arg(generation).arg(drift)));
        }
        // The saved file must also open as an ordinary image in its full size.
        QCOMPARE(QImage(path).size(), picture.size());
        live = back;
    }
    generations << doc;
    // The record to delete is asked of the document, because saveAs() may have replaced and
    // deleted the one it started with. The pointer from the top of the test must not be used for
    // this.
    for (DBrovix* d : qAsConst(generations)) {
        d->clearElements();
        delete d->fileDocument;
    }
}

// Each step renames the document, adds an ellipse and autosaves. The file has to follow the title,
// so the folder must hold one file under a new path and no trace of the old name.
void TestDocumentWorkflows::autosaveRenameEditCycle()
{
    Page p;
    auto* record = new DFileDocument(screenshotLike(300, 200));
    p.show(record->document());
    addEveryKind(*p.doc);
    // addEveryKind() gets the document only, so the new elements still have to go into the scene.
    // The background was already there when the document was shown.
    for (DElement* e : qAsConst(p.doc->elements))
        if (e != p.doc->background())
            e->addToScene(p.scene());
    p.doc->markDirty();

    // Some titles contain characters that are awkward in file names, such as the slash and the
    // colon. The last title is the first one again, at a time when its former file should be gone.
    const QStringList titles{QString::fromUtf8("First"), QString::fromUtf8("Zweiter Titel äöü"),
                             QString::fromUtf8("日本 12:30 / half"), QString::fromUtf8("Back @ Home"),
                             QString::fromUtf8("First")};
    QString lastPath;
    for (int step = 0; step < titles.size(); ++step) {
        const QString title = titles.at(step);
        p.rename(title);
        QCOMPARE(p.doc->title(), title);
        p.create(makeShape(skEllipse, QPointF(10 + step * 7, 10), QPointF(40 + step * 7, 50), QColor(0, 0, 200)));
        p.page.updateAutosave();
        QVERIFY2(p.doc->saved, qPrintable(QString("step %1").arg(step)));
        const QStringList files = dataFiles();
        QVERIFY2(files.size() == 1, qPrintable(QString("step %1: %2").arg(step).arg(files.join(", "))));
        const QString path = p.doc->fileDocument->path();
        QCOMPARE(dataFolderPath() + files.first(), path);
        // Compared with the step before only, as the last title brings the first one back.
        QVERIFY(path != lastPath);
        lastPath = path;

        // A second record reads the same file while the first is still in use, so the comparison
        // is between what was written and the live document.
        DFileDocument reopened(path);
        DBrovix* back = reopened.document();
        QCOMPARE(back->title(), title);
        QCOMPARE(QString::fromUtf8(fileForm(back)), QString::fromUtf8(fileForm(p.doc)));
        QCOMPARE(pixelDistance(backgroundImage(back), backgroundImage(p.doc)), 0);
        back->clearElements();

        // Nothing changed: the same file stays, untouched.
        p.page.updateAutosave();
        QCOMPARE(dataFiles(), files);
    }
}

void TestDocumentWorkflows::longOrOddTitlesStillSave_data()
{
    QTest::addColumn<QString>("title");
    // 300 characters are more than the 255 bytes that common file systems allow for a name.
    QTest::newRow("long latin") << QString(300, QLatin1Char('a'));
    // Four characters of three bytes each, 40 times over: 480 bytes in UTF-8 but only 160
    // characters, so a limit that counts characters would let it through.
    QTest::newRow("long multibyte") << QString::fromUtf8("長い題名").repeated(40);
    QTest::newRow("newline and tab") << QString::fromUtf8("two\nlines\tand tab");
    QTest::newRow("dots") << QString::fromUtf8("..");
    QTest::newRow("backslash star") << QString::fromUtf8("a\\b*c?\"d\"<e>|");
    QTest::newRow("only slashes") << QString::fromUtf8("///");
    QTest::newRow("empty") << QString();
}

// The first save happens under the title the document came with, so the rename has to deal with a
// file that already exists.
void TestDocumentWorkflows::longOrOddTitlesStillSave()
{
    QFETCH(QString, title);
    Page p;
    auto* record = new DFileDocument(screenshotLike(120, 90));
    p.show(record->document());
    p.create(makeShape(skRectangle, QPointF(5, 5), QPointF(50, 40)));
    p.page.updateAutosave();
    QVERIFY(p.doc->saved);
    p.rename(title);
    p.page.updateAutosave();
    QVERIFY2(p.doc->saved, "a renamed document could not be saved");
    const QStringList files = dataFiles();
    QCOMPARE(files.size(), 1);
    const QString path = p.doc->fileDocument->path();
    // A title such as ".." or "///" must not lead out of the data folder. The added "x" turns the
    // folder into the path of some file in it, so both sides are brought into the same form.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dataFolderPath() + "x").absolutePath());
    DFileDocument reopened(path);
    // However the file name was shortened or altered, the title itself comes back whole. Only an
    // empty one is replaced, by the product name.
    QCOMPARE(reopened.document()->title(), title.isEmpty() ? DBrovix::productNameString() : title);
    reopened.document()->clearElements();
}

void TestDocumentWorkflows::cropResizeSaveReopen_data()
{
    // Read in pairs of a letter and a digit: "c0r1" crops to crops[0] and then resizes to
    // resizes[1].
    QTest::addColumn<QString>("ops");   // c crop, r resize, each with its rectangle from the table below
    QTest::addColumn<QSize>("size");
    QTest::newRow("crop") << "c0" << QSize(400, 300);
    QTest::newRow("resize") << "r0" << QSize(400, 300);
    QTest::newRow("crop twice") << "c0c1" << QSize(400, 300);
    QTest::newRow("crop resize") << "c0r1" << QSize(400, 300);
    QTest::newRow("resize crop") << "r0c1" << QSize(400, 300);
    QTest::newRow("resize up crop resize") << "r2c1r1" << QSize(150, 100);
    // The crop starts at (150, 100) and is 300 wide and high, so on a picture of 200 by 150 only a
    // corner of 50 by 50 overlaps.
    QTest::newRow("crop past edge") << "c3" << QSize(200, 150);
}

void TestDocumentWorkflows::cropResizeSaveReopen()
{
    QFETCH(QString, ops);
    QFETCH(QSize, size);
    const QRectF crops[] = {QRectF(50, 40, 200, 150), QRectF(60, 50, 80, 60), QRectF(0, 0, 10, 10),
                            QRectF(150, 100, 300, 300)};
    const QRectF resizes[] = {QRectF(0, 0, 200, 150), QRectF(0, 0, 123, 77), QRectF(0, 0, 600, 400)};
    Page p;
    auto* record = new DFileDocument(screenshotLike(size.width(), size.height()));
    p.show(record->document());
    // Taken before the three elements are created, so undoing everything has to take them away as
    // well.
    const QByteArray start = fileForm(p.doc);
    const QImage startPixels = backgroundImage(p.doc);
    p.create(makeShape(skRectangle, QPointF(60, 60), QPointF(120, 100), QColor(0, 200, 0)));
    p.create(new LText(QString::fromUtf8("crop me ✂"), QColor(255, 0, 0), 14, QPointF(70, 70)));
    p.create(new LArrow(QPointF(55, 45), QPointF(140, 120), 12, QColor(0, 0, 0)));

    // Stops when no full pair is left, which keeps i + 1 a valid index.
    for (int i = 0; i + 1 < ops.size(); i += 2) {
        const int n = ops.at(i + 1).digitValue();
        if (ops.at(i) == 'c')
            p.crop(crops[n]);
        else
            p.resize(resizes[n]);
        QVERIFY(p.doc->bounds.width() >= 1 && p.doc->bounds.height() >= 1);
    }
    // State after the last operation. The reopened file and the final redo are both measured
    // against it.
    const QByteArray end = fileForm(p.doc);
    const QImage endPixels = backgroundImage(p.doc);
    QCOMPARE(endPixels.size(), p.doc->background()->pixmap.size());

    p.page.updateAutosave();
    QVERIFY(p.doc->saved);
    const QString path = p.doc->fileDocument->path();
    {
        DFileDocument reopened(path);
        DBrovix* back = reopened.document();
        QVERIFY(!back->readFailed());
        QCOMPARE(QString::fromUtf8(fileForm(back)), QString::fromUtf8(end));
        QCOMPARE(pixelDistance(backgroundImage(back), endPixels), 0);
        // The image in the file has the size of the document's bounds.
        QCOMPARE(QImage(path).size(), QSize(int(p.doc->bounds.width()), int(p.doc->bounds.height())));
        back->clearElements();
    }

    // Undo of everything gives back the start, redo the end.
    while (p.undo()->canUndo())
        p.view()->undo();
    QCOMPARE(QString::fromUtf8(fileForm(p.doc)), QString::fromUtf8(start));
    QCOMPARE(p.doc->bounds, QRectF(QPointF(0, 0), QSizeF(size)));
    QCOMPARE(pixelDistance(backgroundImage(p.doc), startPixels), 0);
    while (p.undo()->canRedo())
        p.view()->redo();
    QCOMPARE(QString::fromUtf8(fileForm(p.doc)), QString::fromUtf8(end));
    QCOMPARE(pixelDistance(backgroundImage(p.doc), endPixels), 0);
}

void TestDocumentWorkflows::reopenedDocumentEditsAndSavesOver()
{
    // A document file opened from its path (a file named on the command
    // line) is the user's own: edits autosave into the data folder and the
    // opened file stays as it was.
    const QString source = dir.filePath("opened.jpg");
    {
        auto* record = new DFileDocument(screenshotLike(250, 180));
        DBrovix* doc = record->document();
        doc->elements << makeShape(skRoundedRectangle, QPointF(10, 10), QPointF(90, 70), QColor(20, 40, 60));
        doc->setTitle("Session one");
        QVERIFY(saveAs(doc, source, screenshotLike(250, 180)));
        doc->clearElements();
        delete doc->fileDocument;
    }
    // Read before the page opens the file, and compared after each autosave to prove that not a
    // byte of it changed.
    const QByteArray sourceBytes = readBytes(source);
    Page p;
    auto* record = new DFileDocument(source);
    DBrovix* doc = record->document();
    QCOMPARE(doc->origin, doFromFile);
    QCOMPARE(doc->title(), QString("Session one"));
    p.show(doc);
    for (int round = 0; round < 3; ++round) {
        p.create(new LText(QString::fromUtf8("round %1 ✎").arg(round), QColor(0, 0, 0), 16,
                           QPointF(20, 20 + round * 30)));
        p.rename(QString::fromUtf8("Session %1 ♪").arg(round + 2));
        p.page.updateAutosave();
        QVERIFY(doc->saved);
        const QStringList files = dataFiles();
        // Each round renames the document, so a second file would mean that the one from the round
        // before was left behind.
        QVERIFY2(files.size() == 1, qPrintable(files.join(", ")));
        QCOMPARE(readBytes(source), sourceBytes);
        DFileDocument back(doc->fileDocument->path());
        QCOMPARE(QString::fromUtf8(fileForm(back.document())), QString::fromUtf8(fileForm(doc)));
        // The picture, the shape from the first session and one text for each round so far: 2 +
        // (round + 1).
        QCOMPARE(back.document()->elements.size(), 3 + round);
        back.document()->clearElements();
    }
}

// Fixed seeds, so that a failing row can be run again with the same steps.
void TestDocumentWorkflows::randomSessions_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 17u, 2024u})
        QTest::addRow("seed %u", seed) << seed;
}

// Up to 40 random steps with a save thrown in now and then, followed by undoing and redoing the
// lot. The state must survive each reopening and return to start and to end.
void TestDocumentWorkflows::randomSessions()
{
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    Page p;
    auto* record = new DFileDocument(screenshotLike(260 + int(rng.bounded(200)), 180 + int(rng.bounded(150))));
    p.show(record->document());
    const QByteArray start = fileForm(p.doc);
    const QImage startPixels = backgroundImage(p.doc);
    QStringList trail;
    // Captures by reference, so the message lists the steps taken up to the moment it is built.
    auto where = [&] { return QString("seed %1, steps: %2").arg(seed).arg(trail.join(' ')); };

    for (int step = 0; step < 40; ++step) {
        // Two of the nine numbers stand for a shape, which makes it twice as likely as any other
        // step.
        const int op = int(rng.bounded(9));
        const QRectF b = p.doc->bounds;
        // After a crop the bounds need not begin at (0, 0), so the random offset is added to their
        // corner.
        const QPointF a(b.x() + rng.bounded(qMax(1.0, b.width())), b.y() + rng.bounded(qMax(1.0, b.height())));
        const QPointF c = a + QPointF(5 + rng.bounded(80), 5 + rng.bounded(60));
        // Collected anew in each step, as elements come and go. The background is left out so that
        // it is neither moved nor removed.
        QList<DElement*> movable;
        for (DElement* e : qAsConst(p.doc->elements))
            if (e != p.doc->background())
                movable << e;
        switch (op) {
        case 0:
        case 1:
            trail << "shape";
            // Adds 0 to 3 to skLine and so counts on the four shape kinds having consecutive
            // values from there.
            p.create(makeShape(int(rng.bounded(4)) + skLine, a, c, QColor(int(rng.bounded(256)), 0, 100)));
            break;
        case 2:
            trail << "text";
            p.create(new LText(QString::fromUtf8("t%1 ✓ ünï").arg(step), QColor(0, 90, 0), 14, a));
            break;
        case 3:
            trail << "arrow";
            p.create(new LArrow(a, c, 12, QColor(200, 0, 0)));
            break;
        case 4:
            // The continue belongs to the for loop, so this also skips the possible save after the
            // switch.
            if (movable.isEmpty())
                continue;
            trail << "move";
            // Each offset lies between -10 and 9, so elements move in all directions.
            p.move(movable.at(int(rng.bounded(movable.size()))), QPointF(rng.bounded(20) - 10, rng.bounded(20) - 10));
            break;
        case 5:
            if (movable.isEmpty())
                continue;
            trail << "remove";
            p.remove(movable.at(int(rng.bounded(movable.size()))));
            break;
        case 6:
            // From 40 by 40 the crop below still leaves 25 by 31; the limit keeps repeated crops
            // from using the document up.
            if (b.width() < 40 || b.height() < 40)
                continue;
            trail << "crop";
            p.crop(QRectF(b.x() + 5, b.y() + 3, b.width() - 15, b.height() - 9).toRect());
            break;
        case 7:
            trail << "resize";
            // Between 100 and 399 wide and 80 and 279 high, without regard to the present
            // proportions, so the content is stretched as well.
            p.resize(QRectF(0, 0, 100 + int(rng.bounded(300)), 80 + int(rng.bounded(200))));
            break;
        case 8:
            trail << "rename";
            p.rename(QString::fromUtf8("Random %1 — %2").arg(seed).arg(step));
            break;
        }
        // About every third step is followed by a save, so an autosave meets single changes as
        // well as several at once.
        if (rng.bounded(3) == 0) {
            trail << "save";
            p.page.updateAutosave();
            QVERIFY2(p.doc->saved, qPrintable(where()));
            QVERIFY2(dataFiles().size() == 1, qPrintable(where() + " files: " + dataFiles().join(", ")));
            DFileDocument reopened(p.doc->fileDocument->path());
            DBrovix* back = reopened.document();
            QVERIFY2(!back->readFailed(), qPrintable(where()));
            // Fails by hand so that the message contains the trail of steps along with both forms.
            if (fileForm(back) != fileForm(p.doc))
                QFAIL(qPrintable(where() + "\nsaved: " + fileForm(p.doc) + "\nreopened: " + fileForm(back)));
            QVERIFY2(pixelDistance(backgroundImage(back), backgroundImage(p.doc)) == 0, qPrintable(where()));
            back->clearElements();
        }
    }
    const QByteArray end = fileForm(p.doc);
    const QImage endPixels = backgroundImage(p.doc);
    // Kept to be put back after the redo. For the comparison with the start, a fresh document
    // lends the title a new one has.
    const QString title = p.doc->title();
    while (p.undo()->canUndo())
        p.view()->undo();
    // The title is not an undoable step.
    p.doc->setTitle(DFileDocument(screenshotLike(1, 1)).document()->title());
    if (fileForm(p.doc) != start)
        QFAIL(qPrintable(where() + "\nstart: " + start + "\nafter undo: " + fileForm(p.doc)));
    QVERIFY2(pixelDistance(backgroundImage(p.doc), startPixels) == 0, qPrintable(where()));
    while (p.undo()->canRedo())
        p.view()->redo();
    p.doc->setTitle(title);
    if (fileForm(p.doc) != end)
        QFAIL(qPrintable(where() + "\nend: " + end + "\nafter redo: " + fileForm(p.doc)));
    QVERIFY2(pixelDistance(backgroundImage(p.doc), endPixels) == 0, qPrintable(where()));
}

// The ending of the name selects the format whatever its case, as "OUT.JPEG" and "out.Png" show.
// An export must clear the dirty mark and leave the data folder alone.
void TestDocumentWorkflows::exportEveryFormat()
{
    Page p;
    auto* record = new DFileDocument(screenshotLike(210, 130));
    p.show(record->document());
    p.create(makeShape(skRectangle, QPointF(10, 10), QPointF(60, 50), QColor(0, 0, 255), QColor(0, 0, 255)));
    p.page.updateAutosave();
    const QStringList saved = dataFiles();
    // A null format marks the PDF, which is checked by its first bytes and not read as an image.
    struct Case {
        const char* name;
        const char* format;
    };
    QTemporaryDir out;
    // Two of the names differ only in case, and the final count takes them as two files, so the
    // folder has to be on a file system that tells them apart.
    const Case cases[] = {{"out.png", "png"}, {"out.bmp", "bmp"}, {"out.jpg", "jpeg"}, {"OUT.JPEG", "jpeg"},
                          {"out.tiff", "tiff"}, {"out.Png", "png"}, {"out.pdf", nullptr}};
    for (const Case& c : cases) {
        const QString path = out.filePath(c.name);
        QVERIFY2(p.page.exportToFile(path), c.name);
        QVERIFY2(!p.doc->dirty, c.name);
        if (c.format) {
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray(c.format));
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(210, 130));
            // This point lies well inside the filled rectangle from (10, 10) to (60, 50). The
            // limits are loose because JPEG does not keep colours exactly.
            const QColor inside = image.pixelColor(30, 30);
            QVERIFY2(inside.blue() > 200 && inside.red() < 60, c.name);
        } else {
            QVERIFY(readBytes(path).startsWith("%PDF"));
        }
        // Sets the mark that the export has taken off, so the next one has something to clear.
        p.doc->markDirty();
    }
    // An export is no save: the document file in the data folder is the same.
    QCOMPARE(dataFiles(), saved);
    // Exactly one file for each case, hidden ones included, so no temporary file may stay behind.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), int(sizeof cases / sizeof cases[0]));
}

void TestDocumentWorkflows::pasteBetweenDocumentsAndReopen()
{
    Page p;
    auto* first = new DFileDocument(screenshotLike(300, 200));
    p.show(first->document());
    addEveryKind(*p.doc);
    addUnicodeTexts(*p.doc);
    for (DElement* e : qAsConst(p.doc->elements))
        if (e != p.doc->background())
            e->addToScene(p.scene());
    DBrovix* a = p.doc;
    p.view()->selectAll();
    QVERIFY(p.view()->hasSelection());
    p.view()->copySelection();
    // Taken from the clipboard and not from the document, as not every element can be copied; an
    // image, for one, cannot.
    const int copied = p.view()->elementClipboard()->elements.size();
    QVERIFY(copied > 0);

    auto* second = new DFileDocument(screenshotLike(500, 400));
    // The same page now shows another document, and what was copied from the first has to outlive
    // the change.
    p.show(second->document());
    DBrovix* b = p.doc;
    p.page.onPaste();
    p.page.onPaste();
    // The picture of the second document plus two full sets of copies.
    QCOMPARE(b->elements.size(), 1 + 2 * copied);
    p.page.updateAutosave();
    QVERIFY(b->saved);
    DFileDocument reopened(b->fileDocument->path());
    QCOMPARE(QString::fromUtf8(fileForm(reopened.document())), QString::fromUtf8(fileForm(b)));
    reopened.document()->clearElements();

    // Undo of both pastes leaves only the picture.
    p.page.onUndo();
    // One undo takes back a whole paste, however many elements it brought, so two calls are
    // enough.
    p.page.onUndo();
    QCOMPARE(b->elements.size(), 1);
    // The first document was only copied from and must still have its elements.
    QVERIFY(a->elements.size() > 1);
    a->clearElements();
    delete first;
}

void TestDocumentWorkflows::damagedFiles_data()
{
    QTest::addColumn<QString>("ext");
    QTest::newRow("jpeg form") << "jpg";
    QTest::newRow("png form") << "png";
}

// Makes a good file, derives many damaged variants from it and opens each one. The reader must
// always deliver a document, in limited time, with finite geometry, and with a message exactly
// when the file was not read whole.
void TestDocumentWorkflows::damagedFiles()
{
    QFETCH(QString, ext);
    auto* record = new DFileDocument(screenshotLike(90, 60));
    DBrovix* doc = record->document();
    addEveryKind(*doc);
    addUnicodeTexts(*doc);
    const QString good = dir.filePath("good." + ext);
    QVERIFY(saveAs(doc, good, screenshotLike(90, 60)));
    const QByteArray bytes = readBytes(good);
    const QList<int> chunks = chunkOffsets(bytes);
    QVERIFY(chunks.size() >= 2);

    QList<QPair<QString, QByteArray>> variants;
    // Spreads about 150 cuts over the file, beginning with an empty one; with 10000 bytes the step
    // is 66. The lower limit of 1 keeps the loop from standing still on a very small file.
    for (int cut = 0; cut < bytes.size(); cut += qMax(1, bytes.size() / 150))
        variants << qMakePair(QString("cut at %1").arg(cut), bytes.left(cut));
    // Near the end each single length is tried, since the JPEG form keeps its count and mark in
    // the last ten bytes.
    for (int k = 1; k <= 16; ++k)
        variants << qMakePair(QString("cut %1 from the end").arg(k), bytes.left(bytes.size() - k));
    // In each chunk: its length, its type, the start, middle and end of its
    // data and its check value.
    for (int i = 0; i < chunks.size(); ++i) {
        const int at = chunks.at(i);
        // The last chunk has no successor. It ends where the file ends, or in the JPEG form before
        // the ten bytes of count and mark.
        const int next = i + 1 < chunks.size() ? chunks.at(i + 1) : bytes.size() - (ext == "jpg" ? 10 : 0);
        // Length, type and check value take 12 bytes besides the data. For a chunk at 100 with the
        // next one at 200 the places are 100, 103, 105, 108, 152, 195 and 199. In a chunk without
        // data some of them fall on its type or check value.
        const int places[] = {at, at + 3, at + 5, at + 8, at + 8 + (next - at - 12) / 2, next - 5, next - 1};
        for (int place : places) {
            if (place < 0 || place >= bytes.size())
                continue;
            for (int bit : {0, 7}) {
                QByteArray v = bytes;
                // The two bits give small and large errors: bit 0 of the last length byte alters
                // the length by one, bit 7 of the first by 2 to the power of 31.
                v[place] = char(v[place] ^ (1 << bit));
                variants << qMakePair(QString("chunk %1 byte %2 bit %3").arg(i).arg(place).arg(bit), v);
            }
        }
    }
    // The count before the end mark.
    for (int d = 7; d <= 10 && ext == "jpg"; ++d) {
        QByteArray v = bytes;
        v[bytes.size() - d] = char(0xFF);
        variants << qMakePair(QString("count byte %1 from the end").arg(d), v);
    }

    const QString path = dir.filePath("damaged." + ext);
    for (const auto& variant : qAsConst(variants)) {
        writeBytes(path, variant.second);
        // Has to happen for each variant, since the check below relates the messages to this one
        // file.
        host->messages.clear();
        // Times the opening alone. The limit would catch a reader that trusts a huge damaged
        // length and works its way through it.
        QElapsedTimer clock;
        clock.start();
        DFileDocument file(path);
        DBrovix* d = file.document();
        QVERIFY2(d, qPrintable(variant.first));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(variant.first + " took too long"));
        // Either the document, a failure reported, or the plain picture.
        if (d->origin == doFromFile && !d->readFailed()) {
            for (DElement* e : qAsConst(d->elements)) {
                // Damaged numbers must not turn into infinite or undefined coordinates.
                const QRectF r = e->boundingRect();
                QVERIFY2(qIsFinite(r.x()) && qIsFinite(r.width()), qPrintable(variant.first));
            }
        }
        // Whatever is damaged is told, and nothing else is.
        QVERIFY2((file.readState() != DFileDocument::ReadWhole) == !host->messages.isEmpty(),
                 qPrintable(variant.first));
        // What is shown holds what could be read: a picture that still
        // decodes is shown. A file that still holds its drawing chunk, in
        // whatever state, may be written over only by a document read whole
        // from its tree.
        const bool pictureReadable = !decodeImageLimited(variant.second).isNull();
        QVERIFY2(!pictureReadable || d->hasBackground(), qPrintable(variant.first));
        // Searches the raw bytes for the type name, so the drawing chunk counts as present even if
        // its length, data or check value is broken.
        QVERIFY2(!variant.second.contains("bxMf") || !file.mayWriteOverFile()
                     || (d->origin == doFromFile && !d->readFailed() && !d->backgroundLost()),
                 qPrintable(variant.first));
        // What opened can be written again and opened once more.
        if (d->hasBackground() && d->bounds.width() >= 1 && d->bounds.height() >= 1) {
            const QString again = dir.filePath("again." + ext);
            // Writes in the form the row is about, with the background itself as the rendered
            // picture. The outcome only has to be readable again; its content is not compared.
            writeBytes(again, d->encode(d->background()->pixmap, ext == "png"));
            DFileDocument reread(again);
            QVERIFY2(!reread.document()->readFailed(), qPrintable(variant.first));
            reread.document()->clearElements();
        }
        d->clearElements();
    }
    doc->clearElements();
    delete doc->fileDocument;
}

QTEST_MAIN(TestDocumentWorkflows)
#include "tst_document_workflows.moc"
