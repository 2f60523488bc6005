// The autosave timer's save, whose picture is drawn between events and whose
// file is encoded and written on a worker thread: what the file shows, and
// what happens when the document changes, is replaced or the page closes
// while the picture is drawn or the file is still being written.
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "canvas/tools/ttext.h"
#include "document/actedit.h"
#include "document/actremove.h"
#include "elements/larrow.h"
#include "elements/lpen.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "outputfixture.h"
#include "tests/support/pictures.h"
#include "toolsfixture.h"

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


// Enough marks that taking them for a file takes several steps, however
// fast the machine.
const int kManyMarks = 6000;

// Small filled squares, each at a place of its own, put in the document
// at once.
QList<DElement *> addManySquares(CanvasPage &p, int count)
{
    QList<DElement *> added;
    for (int i = 0; i < count; ++i) {
        auto *square = new LShape(skRectangle, 2, QColor(0, 160, 0), QColor(0, 160, 0));
        square->firstPoint = QPointF(10 + (i % 100) * 23, 10 + (i / 100) * 25);
        square->secondPoint = square->firstPoint + QPointF(12, 12);
        square->rebuildGeometry();
        square->addToScene(p.view()->graphicsScene());
        p.doc->elements.append(square);
        added.append(square);
    }
    p.doc->markDirty();
    return added;
}

// A mark as the file holds it: where it is and its colour, in the order of
// the places, so that two documents of the same marks compare equal.
QStringList marksOf(const QList<DElement *> &elements)
{
    QStringList marks;
    for (const DElement *e : elements) {
        if (e->kind == ekImage)
            continue;
        const QPointF c = e->boundingRect().center();
        marks.append(QStringLiteral("%1,%2 %3").arg(qRound(c.x())).arg(qRound(c.y())).arg(e->strokeColor.name()));
    }
    marks.sort();
    return marks;
}

QStringList marksInFile(const QString &path)
{
    DFileDocument file(path);
    DBrovix *doc = file.document();
    if (!doc || doc->readFailed() || !doc->hasBackground())
        return { QStringLiteral("(unreadable)") };
    return marksOf(doc->elements);
}

// A change of two marks at once, the first one in the document and the
// last one, made the way the page's commands make it.
enum TwoMarkChange { MoveBoth, RecolourBoth, RemoveBoth, DeleteBoth, AddTwo, UndoMoveOfBoth };

void changeTwoMarks(CanvasPage &p, TwoMarkChange change)
{
    QGraphicsScene *scene = p.view()->graphicsScene();
    const QList<DElement *> both{ p.doc->elements.at(1), p.doc->elements.last() };
    switch (change) {
    case MoveBoth:
    case UndoMoveOfBoth: {
        auto *move = new ActEdit(both);
        move->setMove(QPointF(7, 3));
        move->redo(p.doc, scene);
        p.view()->pushAction(move);
        break;
    }
    case RecolourBoth: {
        auto *recolour = new ActEdit(both);
        recolour->setColor(QColor(0, 0, 200));
        recolour->redo(p.doc, scene);
        p.view()->pushAction(recolour);
        break;
    }
    case RemoveBoth:
        p.view()->pushAction(new ActRemove(both));
        for (DElement *e : both) {
            e->removeFromScene(scene);
            p.doc->removeElement(e);
        }
        break;
    case DeleteBoth:
        for (DElement *e : both) {
            e->removeFromScene(scene);
            p.doc->removeElement(e);
            delete e;
        }
        break;
    case AddTwo:
        p.addRect(QRectF(2300, 1500, 30, 30), QColor(200, 0, 0));
        p.addRect(QRectF(2340, 1500, 30, 30), QColor(200, 0, 0));
        break;
    }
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
    void marksTakenInSteps();
    void changeWhileMarksAreTakenIsWrittenWhole_data();
    void changeWhileMarksAreTakenIsWrittenWhole();
    void saveNeededNowWhileMarksAreTakenWritesThemAll_data();
    void saveNeededNowWhileMarksAreTakenWritesThemAll();
    void textTypedWhileMarksAreTakenIsWrittenAsTyped();
    void documentReplacedWhileMarksAreTaken();
    void pageLeftWhileMarksAreTaken();
    void changesOnEveryTurnStillLetTheSaveFinish();
    void undoAndRedoAfterASaveAreSavedNext();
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


void TstAutosaveThread::marksTakenInSteps()
{
    CanvasPage p(kBig);
    addManySquares(p, kManyMarks);
    const QStringList marks = marksOf(p.doc->elements);
    p.page.autosaveInBackground();
    // The timer's turn took only some of them.
    QVERIFY(p.page.isTakingDocument());
    QVERIFY(p.doc->saved);
    const QString path = savedFile(p);
    QVERIFY(!path.isEmpty());
    QCOMPARE(marksInFile(path), marks);
    QVERIFY(p.doc->saved);
}

void TstAutosaveThread::changeWhileMarksAreTakenIsWrittenWhole_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("move of two marks") << int(MoveBoth);
    QTest::newRow("recolour of two marks") << int(RecolourBoth);
    QTest::newRow("cut of two marks") << int(RemoveBoth);
    QTest::newRow("two marks deleted") << int(DeleteBoth);
    QTest::newRow("two marks added") << int(AddTwo);
    QTest::newRow("undo of a move of two marks") << int(UndoMoveOfBoth);
}

// A change while the marks are taken, one half of it among the marks taken
// already and the other among those still to be taken: the file holds the
// document either before it or after it, never a mix, with every mark
// once; and one that holds it before leaves the document unsaved, so that
// the next autosave writes the change.
void TstAutosaveThread::changeWhileMarksAreTakenIsWrittenWhole()
{
    QFETCH(int, change);
    CanvasPage p(kBig);
    addManySquares(p, kManyMarks);
    if (change == UndoMoveOfBoth)
        changeTwoMarks(p, MoveBoth);
    const QStringList before = marksOf(p.doc->elements);
    p.page.autosaveInBackground();
    QVERIFY(p.page.isTakingDocument());
    if (change == UndoMoveOfBoth)
        p.page.onUndo();
    else
        changeTwoMarks(p, TwoMarkChange(change));
    const QStringList after = marksOf(p.doc->elements);
    QVERIFY(after != before);

    const QString first = savedFile(p);
    QVERIFY(!first.isEmpty());
    const QStringList written = marksInFile(first);
    QVERIFY2(written == before || written == after,
             qPrintable(QStringLiteral("%1 marks written, %2 before, %3 after")
                            .arg(written.size()).arg(before.size()).arg(after.size())));
    if (written == before)
        QVERIFY(!p.doc->saved);

    // Never lost: the next autosave, if there is one, writes it.
    waitForNextSecond();
    p.page.autosaveInBackground();
    const QString second = savedFile(p);
    QVERIFY(!second.isEmpty());
    QCOMPARE(marksInFile(second), after);
    QVERIFY(p.doc->saved);
    QCOMPARE(documentFiles().size(), 1);
}

void TstAutosaveThread::saveNeededNowWhileMarksAreTakenWritesThemAll_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("begun now") << 0;
    QTest::newRow("saved now") << 1;
    QTest::newRow("waited for") << 2;
}

// A save that must be done now (the drag-out, Save, the page going) while
// the marks are being taken writes the whole document as it is then.
void TstAutosaveThread::saveNeededNowWhileMarksAreTakenWritesThemAll()
{
    QFETCH(int, how);
    CanvasPage p(kBig);
    addManySquares(p, kManyMarks);
    p.page.autosaveInBackground();
    QVERIFY(p.page.isTakingDocument());
    changeTwoMarks(p, MoveBoth);
    changeTwoMarks(p, AddTwo);
    const QStringList now = marksOf(p.doc->elements);
    if (how == 0) {
        p.page.beginSaveNow();
        // Taken and drawn already; only the file is left to the worker.
        QVERIFY(!p.page.isTakingDocument());
        p.page.waitForSave();
    } else if (how == 1) {
        p.page.onSave();
    } else {
        p.page.waitForSave();
    }
    QVERIFY(!p.page.isWritingDocument());
    QVERIFY(p.doc->saved);
    QCOMPARE(documentFiles().size(), 1);
    QCOMPARE(marksInFile(p.doc->fileDocument->path()), now);
}

// A text being typed while the marks are taken is written as typed when its
// mark is taken, and the document stays unsaved until the typing ends.
void TstAutosaveThread::textTypedWhileMarksAreTakenIsWrittenAsTyped()
{
    CanvasFixture f(kBig);
    QGraphicsScene *scene = f.view->graphicsScene();
    for (int i = 0; i < kManyMarks; ++i) {
        auto *square = new LShape(skRectangle, 2, QColor(0, 160, 0), QColor(0, 160, 0));
        square->firstPoint = QPointF(300 + (i % 80) * 23, 300 + (i / 80) * 15);
        square->secondPoint = square->firstPoint + QPointF(12, 12);
        square->rebuildGeometry();
        square->addToScene(scene);
        f.doc->elements.append(square);
    }
    f.doc->markDirty();
    f.typeNewText(QPointF(100, 100), "Hel");
    auto textInFile = [](const QString &path) {
        DFileDocument back(path);
        if (!back.document())
            return QStringLiteral("(unreadable)");
        for (DElement *e : back.document()->elements)
            if (auto *text = qobject_cast<LText *>(e))
                return text->text();
        return QStringLiteral("(no text)");
    };

    f.page->autosaveInBackground();
    QVERIFY(f.page->isTakingDocument());
    QTest::keyClicks(f.view->viewport(), "lo");
    QVERIFY(QTest::qWaitFor([&] { return !f.page->isWritingDocument(); }, 30000));
    QVERIFY(f.doc->hasFilePath());
    const QString typed = textInFile(f.doc->fileDocument->path());
    QVERIFY2(typed == QStringLiteral("Hel") || typed == QStringLiteral("Hello"), qPrintable(typed));
    QVERIFY(!f.doc->saved);

    f.view->graphicsScene()->setFocusItem(nullptr);
    QTest::qWait(50);
    waitForNextSecond();
    f.page->updateAutosave();
    QCOMPARE(textInFile(f.doc->fileDocument->path()), QStringLiteral("Hello"));
    QVERIFY(f.doc->saved);
}

// Another document shown while the marks are taken: the file holds the
// document it was begun for, whole, and the one shown is not written.
void TstAutosaveThread::documentReplacedWhileMarksAreTaken()
{
    CanvasPage p(kBig);
    addManySquares(p, kManyMarks);
    p.page.autosaveInBackground();
    QVERIFY(p.page.isTakingDocument());
    changeTwoMarks(p, MoveBoth);
    DBrovix *first = p.doc;
    const QStringList marks = marksOf(first->elements);
    p.show(QSize(300, 200));
    p.addRect(QRectF(10, 10, 30, 30));
    QVERIFY(!p.page.isWritingDocument());
    QVERIFY(first->saved);
    QVERIFY(!p.doc->saved);
    QCOMPARE(documentFiles(), QStringList{ QFileInfo(first->fileDocument->path()).fileName() });
    QCOMPARE(marksInFile(first->fileDocument->path()), marks);
    QTest::qWait(50);
    QCOMPARE(documentFiles().size(), 1);
    delete first->fileDocument;
}

// The page left (a switch to the library, the window closed) while the
// marks are taken: the file is finished with the whole document and its
// picture, before the page lets the document go.
void TstAutosaveThread::pageLeftWhileMarksAreTaken()
{
    CanvasPage p(kBig);
    addManySquares(p, kManyMarks);
    p.page.autosaveInBackground();
    QVERIFY(p.page.isTakingDocument());
    changeTwoMarks(p, AddTwo);
    const QStringList marks = marksOf(p.doc->elements);
    DBrovix *doc = p.doc;
    p.page.pageLeft();
    QVERIFY(!p.page.isWritingDocument());
    QVERIFY(doc->saved);
    const QString path = doc->fileDocument->path();
    QCOMPARE(documentFiles(), QStringList{ QFileInfo(path).fileName() });
    QCOMPARE(marksInFile(path), marks);
    // The marks are in the picture too.
    const QImage read = pictureInFile(path);
    QVERIFY(isGreenish(read.pixelColor(16, 16)));
    QVERIFY(read.pixelColor(2350, 1515).red() > 150);
    delete doc->fileDocument;
    QTest::qWait(50);
    QCOMPARE(documentFiles(), QStringList{ QFileInfo(path).fileName() });
}

// A document that changes on every turn of the event loop while its marks
// are taken: the save still ends, after a few rounds, with one state of it.
void TstAutosaveThread::changesOnEveryTurnStillLetTheSaveFinish()
{
    CanvasPage p(kBig);
    addManySquares(p, kManyMarks);
    DElement *first = p.doc->elements.at(1);
    DElement *last = p.doc->elements.last();
    first->setColor(QColor(0, 0, 200));
    last->setColor(QColor(200, 0, 0));
    const QPointF apart = last->boundingRect().center() - first->boundingRect().center();
    QTimer moving;
    connect(&moving, &QTimer::timeout, [&] {
        first->translate(QPointF(0, 1));
        last->translate(QPointF(0, 1));
        p.doc->markDirty();
    });
    moving.start(0);
    p.page.autosaveInBackground();
    QVERIFY(p.page.isTakingDocument());
    QVERIFY(QTest::qWaitFor([&] { return !p.page.isWritingDocument(); }, 30000));
    moving.stop();
    DFileDocument file(p.doc->fileDocument->path());
    QVERIFY(file.document());
    QPointF blue, red;
    int marks = 0;
    for (DElement *e : file.document()->elements) {
        if (e->kind == ekImage)
            continue;
        ++marks;
        if (e->strokeColor == QColor(0, 0, 200))
            blue = e->boundingRect().center();
        else if (e->strokeColor == QColor(200, 0, 0))
            red = e->boundingRect().center();
    }
    QCOMPARE(marks, kManyMarks);
    QCOMPARE(red - blue, apart);
}

void TstAutosaveThread::undoAndRedoAfterASaveAreSavedNext()
{
    CanvasPage p(kBig);
    for (int x : { 10, 60, 110 })
        p.addRect(QRectF(x, 10, 30, 30));
    const QStringList placed = marksOf(p.doc->elements);
    changeTwoMarks(p, MoveBoth);
    const QStringList moved = marksOf(p.doc->elements);
    p.page.autosaveInBackground();
    QCOMPARE(marksInFile(savedFile(p)), moved);
    QVERIFY(p.doc->saved);

    // Each step back and forward is written by the save after it.
    for (const QStringList &expected : { placed, moved }) {
        if (expected == placed)
            p.page.onUndo();
        else
            p.page.onRedo();
        QCOMPARE(marksOf(p.doc->elements), expected);
        QVERIFY(!p.doc->saved);
        QVERIFY(p.page.isDirty());
        waitForNextSecond();
        p.page.autosaveInBackground();
        QCOMPARE(marksInFile(savedFile(p)), expected);
        QVERIFY(p.doc->saved);
    }
}

QTEST_MAIN(TstAutosaveThread)
#include "tst_canvas_autosavethread.moc"
