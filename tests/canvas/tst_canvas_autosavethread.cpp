// The autosave timer's save, whose file is encoded and written on a worker
// thread: what happens when the document changes, is replaced or the page
// closes while the file is still being written.
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QTest>

#include "outputfixture.h"
#include "tests/support/pictures.h"

namespace {

// A picture large enough that its file takes a while to write.
const QSize kBig(2400, 1600);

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

QTEST_MAIN(TstAutosaveThread)
#include "tst_canvas_autosavethread.moc"
