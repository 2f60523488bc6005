// The autosave timer's save, whose picture is drawn between events and whose
// file is encoded and written on a worker thread: what the file shows, and
// what happens when the document changes, is replaced or the page closes
// while the picture is drawn or the file is still being written.
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QTest>

#include "elements/larrow.h"
#include "elements/lpen.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "outputfixture.h"
#include "tests/support/pictures.h"

namespace {

// A picture large enough that its file takes a while to write.
const QSize kBig(2400, 1600);

bool isGreenish(const QColor &c)
{
    return c.green() > 120 && c.red() < 90 && c.blue() < 90;
}

int elementsInFile(const QString &path)
{
    DFileDocument file(path);
    DBrovix *doc = file.document();
    if (!doc || doc->readFailed() || !doc->hasBackground())
        return -1;
    return doc->elements.size();
}

// The page's document file once the save under way is recorded.
QString savedFile(CanvasPage &p)
{
    if (!QTest::qWaitFor([&] { return !p.page.isWritingDocument(); }, 30000))
        return QString();
    return p.doc->hasFilePath() ? p.doc->fileDocument->path() : QString();
}

// Files are named by the second they are written in.
void waitForNextSecond()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == now)
        QTest::qWait(20);
}

// The picture of a document file as a standard JPEG decoder reads it.
QImage pictureInFile(const QString &path)
{
    QImageReader reader(path, "jpeg");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The mean difference per channel of two pictures of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += qAbs(qRed(p[col]) - qRed(q[col])) + qAbs(qGreen(p[col]) - qGreen(q[col]))
                   + qAbs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

void addToPage(CanvasPage &p, DElement *mark)
{
    mark->rebuildGeometry();
    mark->addToScene(p.view()->graphicsScene());
    p.doc->addElement(mark);
}

// Marks of every kind, filled shapes among them.
void addEveryKind(CanvasPage &p)
{
    p.addRect(QRectF(20, 20, 120, 80), QColor(0, 160, 0));
    auto *filled = new LShape(skEllipse, 6, QColor(200, 0, 200), QColor(255, 220, 0));
    filled->firstPoint = QPointF(160, 30);
    filled->secondPoint = QPointF(300, 140);
    addToPage(p, filled);
    addToPage(p, new LArrow({ 40, 300 }, { 260, 200 }, 32, QColor(255, 0, 0)));
    addToPage(p, new LText(QStringLiteral("Steps"), QColor(0, 0, 200), 30, { 330, 40 }));
    addToPage(p, new LStamp(1, QPointF(480, 260)));
    addToPage(p, new LPen({ { 300, 330 }, { 340, 300 }, { 400, 360 }, { 460, 320 } }, 8, QColor(20, 20, 200),
                          QColor(), 2));
}

} // namespace

class TstAutosaveThread : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void timerSaveReturnsBeforeTheFileIsWritten();
    void changeDuringTheWriteIsSavedNext();
    void replacedDocumentKeepsItsFile();
    void closedPageFinishesTheFile();
    void failedWriteKeepsThePreviousFile();
    void fileShowsTheMarksAsTheyAreDrawn();
    void changeWhilePictureIsDrawnIsSavedNext();
    void pictureDrawnInSteps();
    void saveBegunNowIsWrittenWhileEventsGoOn();
    void savedRecordKeepsOnlyASmallPicture();
};

void TstAutosaveThread::init()
{
    QDir(dataFolderPath()).removeRecursively();
    ensureDataFolder();
}

void TstAutosaveThread::timerSaveReturnsBeforeTheFileIsWritten()
{
    CanvasPage p(kBig);
    p.addRect(QRectF(10, 10, 30, 30));
    p.page.autosaveInBackground();
    // Recorded as what the file will hold as soon as the save starts.
    QVERIFY(p.doc->saved);
    const QString path = savedFile(p);
    QVERIFY(!path.isEmpty());
    QCOMPARE(documentFiles(), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(elementsInFile(path), 2);
    QCOMPARE(DFileDocument::currentFileDocument(), p.doc->fileDocument);
    QCOMPARE(p.doc->fileDocument->document(), p.doc);
    QVERIFY(p.doc->saved);
}

void TstAutosaveThread::changeDuringTheWriteIsSavedNext()
{
    CanvasPage p(kBig);
    p.page.autosaveInBackground();
    p.addRect(QRectF(10, 10, 30, 30));
    const QString first = savedFile(p);
    QVERIFY(!first.isEmpty());
    // The file holds the document as it was when the save began.
    QCOMPARE(elementsInFile(first), 1);
    QVERIFY(!p.doc->saved);

    p.page.autosaveInBackground();
    const QString second = savedFile(p);
    QCOMPARE(elementsInFile(second), 2);
    QVERIFY(p.doc->saved);
    QCOMPARE(documentFiles().size(), 1);
}

void TstAutosaveThread::replacedDocumentKeepsItsFile()
{
    CanvasPage p(kBig);
    p.addRect(QRectF(10, 10, 30, 30));
    p.page.autosaveInBackground();
    DBrovix *first = p.doc;
    DFileDocument *firstFile = first->fileDocument;
    // Another document shown while the file is written: the save is
    // recorded against the one it was made for.
    p.show(QSize(300, 200));
    QVERIFY(!p.page.isWritingDocument());
    QVERIFY(first->saved);
    QCOMPARE(first->fileDocument, firstFile);
    QCOMPARE(firstFile->document(), first);
    QCOMPARE(elementsInFile(firstFile->path()), 2);

    waitForNextSecond();
    p.page.autosaveInBackground();
    const QString second = savedFile(p);
    QVERIFY(second != firstFile->path());
    QCOMPARE(elementsInFile(second), 1);
    QCOMPARE(documentFiles().size(), 2);
    delete firstFile;
}

void TstAutosaveThread::closedPageFinishesTheFile()
{
    auto *file = new DFileDocument(testpictures::photo(kBig.width(), kBig.height()));
    DBrovix *doc = file->document();
    QString path;
    {
        WCanvas page;
        page.resize(900, 700);
        page.setDocument(doc);
        page.autosaveInBackground();
        path = doc->fileDocument->path();
    }
    // The page waited for the file before it went.
    QCOMPARE(documentFiles(), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(elementsInFile(path), 1);
    QVERIFY(doc->saved);
    delete doc->fileDocument;
}

void TstAutosaveThread::failedWriteKeepsThePreviousFile()
{
    CanvasPage p(QSize(600, 400));
    p.page.autosaveInBackground();
    const QString previous = savedFile(p);
    QVERIFY(!previous.isEmpty());
    QFile f(previous);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray previousBytes = f.readAll();
    f.close();

    p.addRect(QRectF(10, 10, 30, 30));
    waitForNextSecond();
    {
        // Applies to every thread of the process.
        FileSizeLimit limit(256);
        p.page.autosaveInBackground();
        QVERIFY(savedFile(p) == previous);
    }
    QVERIFY(!p.doc->saved);
    QCOMPARE(documentFiles(), QStringList{QFileInfo(previous).fileName()});
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), previousBytes);
}

void TstAutosaveThread::fileShowsTheMarksAsTheyAreDrawn()
{
    CanvasPage p(QSize(600, 400));
    addEveryKind(p);
    // A selected mark's frame and handles are the tool's, not the picture's.
    p.view()->selectAll();
    const QImage drawn = p.view()->renderImage().toImage();
    p.page.autosaveInBackground();
    const QString path = savedFile(p);
    QVERIFY(!path.isEmpty());
    const QImage read = pictureInFile(path);
    QCOMPARE(read.size(), QSize(600, 400));
    QVERIFY2(meanDifference(read, drawn) < 3, qPrintable(QString::number(meanDifference(read, drawn))));
    QCOMPARE(elementsInFile(path), p.doc->elements.size());
}

void TstAutosaveThread::changeWhilePictureIsDrawnIsSavedNext()
{
    CanvasPage p(QSize(600, 400));
    LShape *moved = p.addRect(QRectF(20, 20, 100, 100), QColor(0, 160, 0));
    p.page.autosaveInBackground();
    QVERIFY(p.page.isWritingDocument());
    // One turn of the event loop: the picture is under way.
    QCoreApplication::processEvents();
    moved->translate(QPointF(300, 200));
    p.doc->saved = false;
    QVERIFY(!savedFile(p).isEmpty());
    QVERIFY(!p.doc->saved);

    p.page.autosaveInBackground();
    const QString path = savedFile(p);
    QVERIFY(p.doc->saved);
    const QImage read = pictureInFile(path);
    // Drawn where it went, in the picture and in the tree.
    QVERIFY(isGreenish(read.pixelColor(370, 270)));
    QVERIFY(!isGreenish(read.pixelColor(70, 70)));
    DFileDocument file(path);
    QVERIFY(file.document());
    const QList<DElement *> marks = file.document()->elements;
    QVERIFY(std::any_of(marks.begin(), marks.end(), [](DElement *e) {
        return e->kind != ekImage && e->boundingRect().contains(QPointF(370, 270));
    }));
}

void TstAutosaveThread::pictureDrawnInSteps()
{
    // A document whose picture takes many steps: the timer's save returns
    // before the picture is drawn, which goes on between events and shows
    // the marks as they are then.
    CanvasPage p(kBig);
    LText *last = nullptr;
    for (int i = 0; i < 400; ++i) {
        last = new LText(QStringLiteral("Note %1").arg(i), QColor(0, 0, 200), 24,
                         { 20.0 + (i % 20) * 110, 20.0 + (i / 20) * 70 });
        addToPage(p, last);
    }
    p.page.autosaveInBackground();
    QVERIFY(p.page.isWritingDocument());
    last->setColor(QColor(0, 160, 0));
    p.doc->saved = false;
    const QString path = savedFile(p);
    QVERIFY(!path.isEmpty());
    QCOMPARE(elementsInFile(path), 401);
    const QImage read = pictureInFile(path);
    const QRect box = last->boundingRect().toAlignedRect();
    int green = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            green += isGreenish(read.pixelColor(x, y)) ? 1 : 0;
    QVERIFY2(green > 20, qPrintable(QString::number(green)));
    // The change is written with the tree on the next save.
    QVERIFY(!p.doc->saved);
}

void TstAutosaveThread::saveBegunNowIsWrittenWhileEventsGoOn()
{
    CanvasPage p(kBig);
    addEveryKind(p);
    p.page.beginSaveNow();
    // The path is known and the picture drawn; the file comes on the worker.
    QVERIFY(p.page.isWritingDocument());
    const QString path = p.doc->fileDocument->path();
    QVERIFY(!path.isEmpty());
    p.page.waitForSave();
    QVERIFY(!p.page.isWritingDocument());
    QVERIFY(p.doc->saved);
    QCOMPARE(documentFiles(), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(elementsInFile(path), p.doc->elements.size());
}

void TstAutosaveThread::savedRecordKeepsOnlyASmallPicture()
{
    CanvasPage p(QSize(600, 400));
    p.addRect(QRectF(20, 20, 100, 100), QColor(0, 160, 0));
    p.page.autosaveInBackground();
    const QString path = savedFile(p);
    QVERIFY(!path.isEmpty());
    // For the drag-out label: the file's picture, 150 pixels high.
    const QImage preview = p.doc->fileDocument->preview();
    QCOMPARE(preview.size(), QSize(225, 150));
    QVERIFY(isGreenish(preview.pixelColor(40, 40)));
    QVERIFY(isRed(preview.pixelColor(100, 120)));
    // A full-size picture, when asked for, is the file's own.
    QCOMPARE(p.doc->fileDocument->pixmap()->size(), QSize(600, 400));
}

QTEST_MAIN(TstAutosaveThread)
#include "tst_canvas_autosavethread.moc"
