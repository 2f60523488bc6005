/*
 * Drives a canvas page through its ways of giving out a picture (export, autosave, save-back,
 * clipboard, printing) and through the edits that change it, then judges by what arrived: files
 * are read back, PDFs rasterised, the clipboard inspected. Tests mostly build a fresh page, act on
 * it and compare the document's dirty and saved flags with what lies on disk. Modal dialogs block
 * their caller, so the answer is queued before the call that opens one. Failing disks are imitated
 * by a file size limit or a private mount, held just as long as the failure is wanted.
 */
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "app/asession.h"
#include "canvas/tools/tselect.h"
#include "canvas/wcropwindow.h"
#include "dialogs/wprintpreview.h"
#include "document/aundostack.h"
#include "chrome/vmessagebox.h"
#include "panels/vcropresizebar.h"
#include "outputfixture.h"
#include "tests/support/privatemounts.h"

namespace {



// The first page of a PDF as a picture at 30 dpi, as a viewer would show it.
QImage rasterisedPdfPage(const QString &pdf, const QString &base)
{
    // With -singlefile pdftoppm writes the first page alone and adds no page number to the name,
    // so the result is exactly base plus ".png". If the tool produced nothing, the returned image
    // is null, which the callers check before they sample pixels.
    runTool(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, base });
    return QImage(base + QStringLiteral(".png"));
}

// Answers the next print dialog by printing to that PDF file.
void printNextDialogTo(const QString &pdf)
{
    // Has to be called before the print is started, because the dialog then blocks the test until
    // this handler has run. The path goes into the dialog's own line edit, found by its object
    // name, so that accept() picks it up as it would a typed name.
    whenModal<QPrintDialog>([pdf](QPrintDialog *d) {
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("filename")))
            name->setText(pdf);
        d->accept();
    });
}



void waitForNextSecond()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == now)
        QThread::msleep(20);
}

// A document object alone is not enough, since a plain picture also loads into one. The origin
// tells that a stored document was found, readFailed() rules out one that was read in part, and
// the background must have come back as well.
bool isReadableDocument(const QString &path)
{
    DFileDocument file(path);
    DBrovix *doc = file.document();
    return doc && doc->origin == doFromFile && !doc->readFailed() && doc->hasBackground();
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data: that one fills a table, and
// the test then runs once for each row. init() and cleanup() surround each row, not just each
// test.
class TstCanvasOutput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void exportImage_data();
    void exportImage();
    void exportPdf_data();
    void exportPdf();
    void exportRefused_data();
    void exportRefused();
    void exportOnFullDiskLeavesNoFile();
    void exportOfEmptyDocumentAsksNothing();
    void exportThroughTheDialog();

    void autosaveWritesOneFile();
    void autosaveOnTheTimer();
    void autosaveReplacesPreviousFile();
    void autosaveFailingDiskKeepsPreviousFile_data();
    void autosaveFailingDiskKeepsPreviousFile();
    void firstAutosaveFailingLeavesNoPath();
    void autosaveLetsGoOfReplacedFileDocument();
    void discardChangesDeletesFile();

    void saveBack_data();
    void saveBack();
    void saveBackFailureKeepsEdits();
    void saveBackFailureSaysWhy_data();
    void saveBackFailureSaysWhy();
    void saveBackLeavesWhatCannotBeWrittenSoundly_data();
    void saveBackLeavesWhatCannotBeWrittenSoundly();

    void copySelectionMarksClipboard();
    void copyWithoutSelectionIsWholePicture();
    void foreignClipboardDropsMark();
    void cutAndPasteIntoAnotherDocument();
    void deleteAll_data();
    void deleteAll();

    void cropUndoRedo();
    void resizeUndoRedo();

    void printPreviewControlsAndPdf();
    void printStretchesOverThePage();
    void printAfterPreviewKeepsItsMode_data();
    void printAfterPreviewKeepsItsMode();

private:
    // Lives as long as the test object and is not emptied between rows. Files from earlier tests
    // stay in it, so a test that needs a path to be absent has to use a new name or remove the
    // file first.
    QTemporaryDir tmp;
};

// The data folder is deleted and made again, so that counts of saved documents start from zero.
// The clipboard belongs to the whole application and would otherwise carry a picture or mark over
// from the test before.
void TstCanvasOutput::init()
{
    QVERIFY(tmp.isValid());
    QDir(dataFolderPath()).removeRecursively();
    ensureDataFolder();
    QApplication::clipboard()->clear();
}

void TstCanvasOutput::cleanup()
{
    // Runs after a failed test too. An answer still waiting for a dialog that never opened would
    // otherwise be given to a dialog of the next test.
    cancelPendingModals();
    // The launch state, rich mode and file to open are static in ASession and outlive the page, so
    // a save-back test would change the tests after it.
    ASession::resetForTesting();
    QFile::setPermissions(dataFolderPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The exact column marks the formats that keep pixels unchanged; for JPEG the test looks at the
// compression tables instead. The rows in odd case show that the extension is matched without
// regard to case.
void TstCanvasOutput::exportImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("exact");
    QTest::newRow("png") << "out.png" << QByteArray("png") << true;
    QTest::newRow("Png") << "out.Png" << QByteArray("png") << true;
    QTest::newRow("bmp") << "out.bmp" << QByteArray("bmp") << true;
    QTest::newRow("jpg") << "out.jpg" << QByteArray("jpeg") << false;
    QTest::newRow("JPEG") << "out.JPEG" << QByteArray("jpeg") << false;
    QTest::newRow("tiff") << "out.tiff" << QByteArray("tiff") << true;
}

void TstCanvasOutput::exportImage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, exact);
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    // Dirty has to be seen set first, or the check after the export would pass even if the export
    // left the flag alone.
    QVERIFY(p.doc->dirty);
    const QString path = tmp.filePath(name);
    QVERIFY(p.page.exportToFile(path));
    QVERIFY(!p.doc->dirty);

    QImageReader reader(path);
    // The reader goes by the bytes and ignores the suffix, so a PNG written under the name out.jpg
    // would be found out here.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(200, 100));
    QVERIFY(isRed(image.pixelColor(60, 50)));
    QVERIFY(isBlue(image.pixelColor(150, 50)));
    if (exact) {
        QCOMPARE(image.pixelColor(60, 50), QColor(255, 0, 0));
        // The centre of the added rectangle, which spans 10 to 40 both ways. It shows that
        // elements are drawn into the export, not just the background.
        QCOMPARE(image.pixelColor(25, 25), QColor(0, 160, 0));
    } else {
        // Quality 100: the first quantisation table is all ones.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const int dqt = bytes.indexOf(QByteArray::fromHex("ffdb"));
        QVERIFY(dqt > 0);
        // After the two marker bytes ff db come two bytes of length and one byte of precision and
        // table number, so the 64 table entries begin 5 bytes on. Entries of 1 divide by nothing,
        // the finest quantisation JPEG has.
        const QByteArray table = bytes.mid(dqt + 5, 64);
        QCOMPARE(table, QByteArray(64, '\x01'));
    }
}

void TstCanvasOutput::exportPdf_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("wide") << QSize(400, 200) << true;
    QTest::newRow("tall") << QSize(200, 400) << false;
}

void TstCanvasOutput::exportPdf()
{
    QFETCH(QSize, size);
    QFETCH(bool, landscape);
    CanvasPage p(size);
    const QString path = tmp.filePath(QStringLiteral("out.PDF"));
    QVERIFY(p.page.exportToFile(path));
    QVERIFY(!p.doc->dirty);

    const QString info = runTool(QStringLiteral("pdfinfo"), { path });
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    QVERIFY2(m.hasMatch(), qPrintable(info));
    // The page turns with the picture: 400 by 200 must give a page wider than tall, and 200 by 400
    // one taller than wide.
    QCOMPARE(m.captured(1).toDouble() > m.captured(2).toDouble(), landscape);

    const QString base = tmp.filePath(QStringLiteral("pdfpage"));
    const QImage page = rasterisedPdfPage(path, base);
    QVERIFY(!page.isNull());
    // The picture is fitted to the page keeping its proportions: its left
    // half red, right half blue, along the page's centre line.
    const int cx = page.width() / 2;
    const int cy = page.height() / 2;
    if (landscape) {
        QVERIFY(isRed(page.pixelColor(cx - page.width() / 8, cy)));
        QVERIFY(isBlue(page.pixelColor(cx + page.width() / 8, cy)));
    } else {
        QVERIFY(isRed(page.pixelColor(cx - page.width() / 8, cy)));
        QVERIFY(isBlue(page.pixelColor(cx + page.width() / 8, cy)));
        QVERIFY(!isRed(page.pixelColor(cx, 2)));   // room above the picture
    }
}

// The rows fail at different stages: the name itself, the extension, and finally the writing into
// a folder that does not exist. An unknown extension and a missing one share a message, and so do
// a picture and a PDF that cannot be written.
void TstCanvasOutput::exportRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("forbidden character") << "bad:name.png"
                                         << "Invalid Filename. The name you entered is not valid for a file.";
    QTest::newRow("unknown extension")
        << "picture.xyz"
        << "Unsupported Extension.\n This installation does not support that file type. Please contact Brovix Support.";
    QTest::newRow("no extension")
        << "picture"
        << "Unsupported Extension.\n This installation does not support that file type. Please contact Brovix Support.";
    QTest::newRow("missing folder") << "missing/folder/out.png"
                                    << "Internal Error.\n Error saving file; pixmap save returned false.";
    QTest::newRow("missing folder pdf") << "missing/folder/out.pdf"
                                        << "Internal Error.\n Error saving file; pixmap save returned false.";
}

void TstCanvasOutput::exportRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    CanvasPage p;
    const QString full = tmp.filePath(path);
    // Armed before the export, because the message box blocks until it is answered. The text is
    // filled in when the box appears, and the scoped pointer owns the string.
    QScopedPointer<QString> shown(expectMessage());
    QVERIFY(!p.page.exportToFile(full));
    QCOMPARE(*shown, message);
    // A refused export must not count as saved: the flag stays set so that the edits are still
    // known to be unsaved.
    QVERIFY(p.doc->dirty);
    QVERIFY(!QFileInfo::exists(full));
}

void TstCanvasOutput::exportOnFullDiskLeavesNoFile()
{
    CanvasPage p(QSize(600, 400));
    const QString path = tmp.filePath(QStringLiteral("full.bmp"));
    QScopedPointer<QString> shown(expectMessage());
    {
        // 600 by 400 pixels need 240,000 bytes even at one byte each, so a limit of 4096 stops the
        // write partway. The block ends the limit before the checks below run.
        FileSizeLimit limit(4096);
        QVERIFY(!p.page.exportToFile(path));
    }
    QCOMPARE(*shown, QStringLiteral("Internal Error.\n Error saving file; pixmap save returned false."));
    QVERIFY(!QFileInfo::exists(path));
    // The wildcard and the hidden flag also catch a temporary file whose name starts with that of
    // the target, not just the target itself.
    QVERIFY(QDir(tmp.path()).entryList({ QStringLiteral("full.bmp*") }, QDir::Files | QDir::Hidden).isEmpty());
}

void TstCanvasOutput::exportOfEmptyDocumentAsksNothing()
{
    CanvasPage p;
    auto *blank = new DFileDocument;
    p.page.setDocument(blank->document());
    bool asked = false;
    // This answer is expected to stay unused. Should a file dialog open after all, it is rejected
    // so that the test does not hang, and asked records it; otherwise cleanup() withdraws the
    // answer.
    whenModal<QFileDialog>([&asked](QFileDialog *d) {
        asked = true;
        d->reject();
    });
    QVERIFY(!p.page.onExport());
    QVERIFY(!asked);
}

void TstCanvasOutput::exportThroughTheDialog()
{
    CanvasPage p;
    const QString path = tmp.filePath(QStringLiteral("chosen.bmp"));
    QString caption;
    QStringList filters;
    whenModal<QFileDialog>([&](QFileDialog *d) {
        caption = d->windowTitle();
        filters = d->nameFilters();
        d->selectFile(path);
        // QFileDialog keeps accept() protected, so it is called by name. Queued, it runs after
        // this handler has returned, when the dialog has taken in the selected file.
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    QVERIFY(p.page.onExport());
    QCOMPARE(caption, QStringLiteral("Save Image"));
    QCOMPARE(filters, QStringList({ "PNG File (*.png)", "Windows Bitmap (*.bmp)", "JPEG image file (*.jpg)",
                                    "PDF file (*.pdf)", "TIFF image file (*.tiff)" }));
    QCOMPARE(QImageReader(path).size(), QSize(200, 100));

    // Cancelled: nothing written, still dirty.
    p.doc->markDirty();
    whenModal<QFileDialog>([](QFileDialog *d) { d->reject(); });
    QVERIFY(!p.page.onExport());
    QVERIFY(p.doc->dirty);
}

void TstCanvasOutput::autosaveWritesOneFile()
{
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    p.page.onSave();
    QVERIFY(p.doc->saved);
    QVERIFY(p.doc->dirty);   // only the service, an export or a save-back clears it
    // The folder was emptied in init(), so a count of one means that this save wrote a single file
    // and left no temporary one that counts as a document.
    const QStringList files = documentFiles();
    QCOMPARE(files.size(), 1);
    const QString path = dataFolderPath() + files.first();
    QCOMPARE(p.doc->fileDocument->path(), path);
    QVERIFY(isReadableDocument(path));
    {
        DFileDocument back(path);
        // The two elements are the background and the added rectangle.
        QCOMPARE(back.document()->elements.size(), 2);
    }

    // Nothing changed: nothing written.
    const QDateTime written = QFileInfo(path).lastModified();
    // Without the pause a second write could fall on the same time stamp and go unnoticed. The
    // unchanged list of names and the unchanged time together show that no save took place.
    QThread::msleep(20);
    p.page.updateAutosave();
    QCOMPARE(documentFiles(), files);
    QCOMPARE(QFileInfo(path).lastModified(), written);
}

void TstCanvasOutput::autosaveOnTheTimer()
{
    CanvasPage p;
    // Showing the page is what creates and starts the timer; the checks then stop and start it by
    // hand.
    p.page.pageShown();
    QVERIFY(p.page.autosave());
    QCOMPARE(p.page.autosave()->interval(), 30000);
    QVERIFY(p.page.autosave()->isActive());
    p.page.stopAutoave();
    QVERIFY(!p.page.autosave()->isActive());
    p.page.startAutosave();
    QVERIFY(p.page.autosave()->isActive());
    // Thirty seconds would outlast the five for which QTRY_COMPARE keeps trying by default.
    // Shortened to 20 ms, the running timer has to do the save itself, as nothing here calls for
    // one directly.
    p.page.autosave()->setInterval(20);
    QTRY_COMPARE(documentFiles().size(), 1);
    QVERIFY(p.doc->saved);
}

void TstCanvasOutput::autosaveReplacesPreviousFile()
{
    CanvasPage p;
    p.page.updateAutosave();
    const QStringList first = documentFiles();
    QCOMPARE(first.size(), 1);
    waitForNextSecond();
    p.addRect(QRectF(10, 10, 30, 30));
    // An edit takes back the saved flag, which is what gives the next updateAutosave() something
    // to write.
    QVERIFY(!p.doc->saved);
    p.page.updateAutosave();
    const QStringList second = documentFiles();
    // Still one file but under another name: the new document has been written and the one before
    // it removed.
    QCOMPARE(second.size(), 1);
    QVERIFY(second != first);
    QVERIFY(isReadableDocument(dataFolderPath() + second.first()));
}

// The failure column selects the way the disk is made to fail, and said is the system's own
// wording for it. A file size limit therefore reads "File too large", not "No space left on
// device".
void TstCanvasOutput::autosaveFailingDiskKeepsPreviousFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("said");
    QTest::newRow("read-only folder") << "read-only mount" << "Read-only file system";
    QTest::newRow("disk full") << "file size limit" << "File too large";
    QTest::newRow("no space left") << "full disk" << "No space left on device";
}

void TstCanvasOutput::autosaveFailingDiskKeepsPreviousFile()
{
    QFETCH(QString, failure);
    QFETCH(QString, said);
    // The size limit needs no mount, so that row also runs where private mounts cannot be made.
    // The other two rows fail there with the reason.
    QVERIFY2(!(failure != QLatin1String("file size limit")) || PrivateMount::available(), PrivateMount::unavailableReason());
    // The small disk holds the data folder from the start, the previous
    // file among the rest.
    QScopedPointer<PrivateMount> disk;
    if (failure == QLatin1String("full disk")) {
        disk.reset(PrivateMount::smallDisk(dataFolderPath(), 4096));
        QVERIFY(disk);
    }
    CanvasPage p(QSize(600, 400));
    p.page.updateAutosave();
    const QStringList before = documentFiles();
    QCOMPARE(before.size(), 1);
    const QString previous = dataFolderPath() + before.first();
    // Taken before the failing save, since comparing afterwards is the only way to see that the
    // earlier file was not touched, even if its name is the same.
    const QByteArray previousBytes = [&] {
        QFile f(previous);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    waitForNextSecond();
    p.addRect(QRectF(10, 10, 30, 30));
    QSignalSpy told(&p.page, &WCanvas::autosaveFailed);
    if (failure == QLatin1String("read-only mount")) {
        // The mount lasts to the end of this branch, so the later save finds the folder writable
        // again.
        const QScopedPointer<PrivateMount> readOnly(PrivateMount::readOnly(dataFolderPath()));
        QVERIFY(readOnly);
        p.page.updateAutosave();
    } else if (failure == QLatin1String("full disk")) {
        QVERIFY(disk->fill());
        p.page.updateAutosave();
        // Frees the space taken by fill(), both for the save that must succeed further down and so
        // that the filler is not left in the folder.
        QVERIFY(QFile::remove(dataFolderPath() + QStringLiteral(".filler")));
    } else {
        FileSizeLimit limit(256);
        p.page.updateAutosave();
    }
    // One failure is reported once, and the signal's argument carries the system's reason.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().first().toString().contains(said), qPrintable(told.first().first().toString()));
    QVERIFY(!p.doc->saved);
    QVERIFY(p.doc->dirty);
    QCOMPARE(documentFiles(), before);
    QFile f(previous);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), previousBytes);
    QVERIFY(isReadableDocument(previous));
    // The document still points at the file that exists, not at the one that could not be written.
    QCOMPARE(p.doc->fileDocument->path(), previous);

    // Once the disk works again the next save replaces the previous file.
    p.page.updateAutosave();
    QVERIFY(p.doc->saved);
    const QStringList after = documentFiles();
    QCOMPARE(after.size(), 1);
    QVERIFY(isReadableDocument(dataFolderPath() + after.first()));
}

void TstCanvasOutput::firstAutosaveFailingLeavesNoPath()
{
    CanvasPage p(QSize(600, 400));
    // A QPointer turns null when its object is deleted. Here it first shows that the failed save
    // kept the same record, and later that the successful one let go of it.
    QPointer<DFileDocument> original = p.file;
    {
        FileSizeLimit limit(256);
        p.page.updateAutosave();
    }
    QVERIFY(!p.doc->saved);
    QVERIFY(p.doc->dirty);
    QVERIFY(documentFiles().isEmpty());
    // No path to a file that was never written, so nothing offers it.
    QVERIFY(!p.doc->hasFilePath());
    QCOMPARE(p.doc->fileDocument, original.data());
    // The global current record and the document's own must agree; a failed save that switched one
    // of them would leave the two on different objects.
    QCOMPARE(DFileDocument::currentFileDocument(), p.doc->fileDocument);
    // The picture for the drag-out label is the document's, not a stand-in.
    QCOMPARE(p.doc->fileDocument->pixmap()->size(), QSize(600, 400));

    p.page.updateAutosave();
    QVERIFY(p.doc->saved);
    QCOMPARE(documentFiles().size(), 1);
    QVERIFY(p.doc->hasFilePath());
    // The capture's own record, with its full-size picture, goes once the
    // document has a file; the document itself stays.
    QVERIFY(!original);
    QCOMPARE(p.doc->fileDocument->document(), p.doc);
}

void TstCanvasOutput::autosaveLetsGoOfReplacedFileDocument()
{
    CanvasPage p(QSize(600, 400));
    p.page.updateAutosave();
    QPointer<DFileDocument> first = p.doc->fileDocument;
    QVERIFY(first);
    const QString firstPath = first->path();
    waitForNextSecond();
    p.addRect(QRectF(10, 10, 30, 30));
    {
        // The limit makes this second save fail while the first file is already there, unlike the
        // test above, where no file existed yet.
        FileSizeLimit limit(256);
        p.page.updateAutosave();
    }
    // A failed save keeps the previous file and a full picture to drag.
    QVERIFY(!p.doc->saved);
    QCOMPARE(p.doc->fileDocument->path(), firstPath);
    QCOMPARE(p.doc->fileDocument->pixmap()->size(), QSize(600, 400));
    // It is bound to the very record it had, not to a stand-in.
    QCOMPARE(p.doc->fileDocument, first.data());
    QCOMPARE(first->document(), p.doc);
    // Points to the same record as first. The retry that succeeds must delete that record and bind
    // the document to a new one, which the null check below and the comparison with the current
    // record confirm.
    QPointer<DFileDocument> kept = p.doc->fileDocument;

    p.page.updateAutosave();
    QVERIFY(p.doc->saved);
    // Every replaced file document is gone with the picture it held.
    QVERIFY(!kept);
    QVERIFY(p.doc->fileDocument);
    QCOMPARE(DFileDocument::currentFileDocument(), p.doc->fileDocument);
    QCOMPARE(p.doc->fileDocument->document(), p.doc);
}

void TstCanvasOutput::discardChangesDeletesFile()
{
    CanvasPage p;
    p.page.updateAutosave();
    QCOMPARE(documentFiles().size(), 1);
    // Discarding removes the autosaved file as well and leaves the document neither dirty nor
    // unsaved.
    p.page.discardChanges();
    QVERIFY(documentFiles().isEmpty());
    QVERIFY(!p.doc->dirty);
    QVERIFY(p.doc->saved);
}

// Rich mode stores the document along with the picture, so that its elements can be read back. In
// flat mode a plain picture is written, and loading it gives a document with another origin.
void TstCanvasOutput::saveBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rich");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("document");
    QTest::newRow("rich png") << "note.png" << 1 << QByteArray("png") << true;
    QTest::newRow("rich jpg") << "note.jpg" << 1 << QByteArray("jpeg") << true;
    QTest::newRow("flat png") << "note.PNG" << 0 << QByteArray("png") << false;
    QTest::newRow("flat jpg") << "note.jpg" << 0 << QByteArray("jpeg") << false;
}

void TstCanvasOutput::saveBack()
{
    QFETCH(QString, name);
    QFETCH(int, rich);
    QFETCH(QByteArray, format);
    QFETCH(bool, document);
    const QString path = tmp.filePath(name);
    // The folder is shared and note.jpg is used by two rows, so the file of the rich row would
    // still be there when the flat one starts.
    QFile::remove(path);
    ASession::setLaunchedByApp();
    ASession::setRichMode(char(rich));
    ASession::setFileToOpen(path);
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    p.page.onSaveToJandrove();
    QVERIFY(!p.doc->dirty);

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Judged by content: the bytes must be a real picture of the kind the name promises, even when
    // a document is stored with it.
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), QSize(200, 100));
    DFileDocument back(path);
    QVERIFY(back.document());
    QCOMPARE(back.document()->origin == doFromFile, document);
    if (document)
        QCOMPARE(back.document()->elements.size(), 2);
    QVERIFY(!ASession::fileLeftUnsaved());
    // With the file written, the status passed in comes back unchanged; after a refused save-back
    // the same call gives 1.
    QCOMPARE(ASession::exitStatus(0), 0);
}

void TstCanvasOutput::saveBackLeavesWhatCannotBeWrittenSoundly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rich");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");

    const QString partly = QStringLiteral("Only part of this file could be read");
    const QString undrawable = QStringLiteral("could not be drawn");
    // Three kinds of damage in both modes give six rows. Flat mode is held to the same rule
    // although it would write a plain picture.
    for (int rich : {1, 0}) {
        const char *mode = rich ? "rich" : "flat";
        QTest::addRow("%s, tree cut short", mode) << "cut.png" << rich << "cut" << partly;
        QTest::addRow("%s, not a picture", mode) << "noise.jpg" << rich << "noise" << partly;
        QTest::addRow("%s, bounds beyond any picture", mode) << "huge.png" << rich << "bounds" << undrawable;
    }
}

// The file handed over is left as it was when writing it would lose what it
// held or give bytes no viewer opens; the user is told, and the exit status
// says so.
void TstCanvasOutput::saveBackLeavesWhatCannotBeWrittenSoundly()
{
    QFETCH(QString, name);
    QFETCH(int, rich);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const QString path = tmp.filePath(name);
    QByteArray original;
    {
        const QPixmap picture = twoColourPicture(QSize(120, 80));
        DBrovix doc(nullptr, doGivenPicture, &picture);
        const QByteArray whole = doc.encode(picture, true);
        doc.clearElements();
        // The cut keeps 30 bytes counted from the start of the marker: found at offset 5000, it
        // leaves 5030 bytes. The noise is 300 equal bytes with no picture in them. For the bounds
        // row the file stays whole, as the damage is done in memory further down.
        original = damage == QLatin1String("cut") ? whole.left(whole.indexOf("bxMf") + 30)
                   : damage == QLatin1String("noise") ? QByteArray(300, 'n')
                                                      : whole;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    ASession::setLaunchedByApp();
    ASession::setRichMode(char(rich));
    ASession::setFileToOpen(path);
    CanvasPage p;
    auto *opened = new DFileDocument(path);
    // The fixture's own pointer is moved along with the page, so that the later checks look at the
    // opened document and not at the one the page started with.
    p.doc = opened->document();
    p.page.setDocument(p.doc);
    // Ten thousand million pixels are more than the int width of a QImage can hold, about 2.1
    // thousand million, so no picture of this size can be drawn.
    if (damage == QLatin1String("bounds"))
        p.doc->bounds = QRectF(0, 0, 1.0e10, 80);
    p.addRect(QRectF(10, 10, 30, 30));

    QScopedPointer<QString> shown(expectMessage());
    p.page.onSaveToJandrove();
    QVERIFY2(shown->startsWith(QStringLiteral("Nothing was saved back\n")), qPrintable(*shown));
    QVERIFY2(shown->contains(reason), qPrintable(*shown));
    QVERIFY(shown->endsWith(QStringLiteral("The file was left as it was.")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Byte for byte the same, which rules out a file that was rewritten with equal looking content
    // as well as one cut short.
    QCOMPARE(f.readAll(), original);
    QVERIFY(p.doc->dirty);
    QVERIFY(ASession::fileLeftUnsaved());
    // The status passed in is 0, success, yet 1 comes back: this is how the program that started
    // the editor learns that its file was not updated.
    QCOMPARE(ASession::exitStatus(0), 1);
    p.doc->clearElements();
}

void TstCanvasOutput::saveBackFailureKeepsEdits()
{
    // The folder "gone" does not exist, so the write fails in either mode. Both modes are tried on
    // the same page, since the first failure must leave the document fit for another attempt.
    const QString path = tmp.filePath(QStringLiteral("gone/note.png"));
    ASession::setLaunchedByApp();
    ASession::setRichMode(1);
    ASession::setFileToOpen(path);
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    QScopedPointer<QString> shown(expectMessage());
    p.page.onSaveToJandrove();
    QVERIFY(shown->startsWith(QStringLiteral("Failure Saving Brovix\n")));
    QVERIFY2(shown->contains(QStringLiteral("No such file or directory")), qPrintable(*shown));
    QVERIFY(p.doc->dirty);

    ASession::setRichMode(0);
    // Each expected message serves for one box, so a second one is armed before the second save.
    shown.reset(expectMessage());
    p.page.onSaveToJandrove();
    QCOMPARE(*shown, QStringLiteral("Failure Saving Image\nAttempt to write file to \"%1\" failed.").arg(path));
    QVERIFY(p.doc->dirty);
    QVERIFY(!QFileInfo::exists(path));
}

// In the last row a folder bears the name of the file to be written. Just the word "directory" is
// looked for, and the comparison ignores case.
void TstCanvasOutput::saveBackFailureSaysWhy_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("said");
    QTest::newRow("read-only mount") << "read-only" << "Read-only file system";
    QTest::newRow("full disk") << "full" << "No space left on device";
    QTest::newRow("folder in the file's place") << "folder" << "directory";
}

// The box and the log say what the system said, for root as well, and the
// file keeps what it held.
void TstCanvasOutput::saveBackFailureSaysWhy()
{
    QFETCH(QString, failure);
    QFETCH(QString, said);
    QVERIFY2(!(failure != QLatin1String("folder")) || PrivateMount::available(), PrivateMount::unavailableReason());
    const QString folder = tmp.filePath(QStringLiteral("saveback-") + failure);
    QVERIFY(QDir().mkpath(folder));
    QScopedPointer<PrivateMount> mount;
    if (failure == QLatin1String("full")) {
        // Mounted before the picture is written, because a mount laid over the folder later would
        // hide the file that the test wants to find unchanged.
        mount.reset(PrivateMount::smallDisk(folder, 256));
        QVERIFY(mount);
    }
    const QString path = folder + QStringLiteral("/note.png");
    QByteArray original;
    if (failure == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path, "PNG"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    if (failure == QLatin1String("read-only")) {
        // The opposite order to the small disk: the picture has to be in place before the folder
        // becomes read-only, or it could not be written at all.
        mount.reset(PrivateMount::readOnly(folder));
        QVERIFY(mount);
    } else if (mount) {
        QVERIFY(mount->fill());
    }

    ASession::setLaunchedByApp();
    ASession::setRichMode(1);
    ASession::setFileToOpen(path);
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    // An old log could already contain the wanted text from an earlier row. With it removed, what
    // is found below was written by this save.
    QFile::remove(logFilePath());
    QScopedPointer<QString> shown(expectMessage());
    p.page.onSaveToJandrove();
    QVERIFY2(shown->startsWith(QStringLiteral("Failure Saving Brovix\nThe file could not be written: ")),
             qPrintable(*shown));
    QVERIFY2(shown->contains(said, Qt::CaseInsensitive), qPrintable(*shown));
    // The user is to read the system's reason, not the name of the internal call that failed.
    QVERIFY2(!shown->contains(QStringLiteral("writeRawData")), qPrintable(*shown));
    QFile log(logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY2(logged.contains(QStringLiteral("Save back failed: ") + path + QStringLiteral(": ")), qPrintable(logged));
    QVERIFY2(logged.contains(said, Qt::CaseInsensitive), qPrintable(logged));
    QVERIFY(p.doc->dirty);
    QVERIFY(ASession::fileLeftUnsaved());
    if (failure == QLatin1String("folder")) {
        QVERIFY(QFileInfo(path).isDir());
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
    }
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files).filter(QStringLiteral("note")),
             failure == QLatin1String("folder") ? QStringList() : QStringList{QStringLiteral("note.png")});
    p.doc->clearElements();
}

void TstCanvasOutput::copySelectionMarksClipboard()
{
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    p.addRect(QRectF(100, 50, 40, 20));
    p.view()->selectAll();
    QVERIFY(p.view()->hasSelection());
    // Measured before the copy, as the picture on the clipboard must be exactly as large as the
    // selection.
    const QSize selection = p.view()->selectionTool()->selectionRect().size().toSize();
    p.page.onCopy();
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), selection);
    QVERIFY(clipboardHasBrovixData());
    QCOMPARE(QApplication::clipboard()->mimeData()->data(brovixClipboardFormat()), QByteArray("brovix"));

    const int before = p.doc->elements.size();
    p.page.onPaste();
    QCOMPARE(p.doc->elements.size(), before + 2);
    const QRectF pasted = p.doc->elements.last()->boundingRect();
    // Element 0 is the background and 1 and 2 are the rectangles, so the last pasted element is
    // the copy of number 2. Pasting shifts by 10 both ways, which puts the copy of the one at
    // (100, 50) at (110, 60).
    const QRectF source = p.doc->elements.at(2)->boundingRect();
    QCOMPARE(pasted.topLeft() - source.topLeft(), QPointF(10, 10));
    // One undo takes back both pasted elements, so a paste is a single step in the history: 5
    // elements go back to 3.
    p.page.onUndo();
    QCOMPARE(p.doc->elements.size(), before);
    p.page.onRedo();
    QCOMPARE(p.doc->elements.size(), before + 2);
}

void TstCanvasOutput::copyWithoutSelectionIsWholePicture()
{
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    p.page.onCopy();
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), QSize(200, 100));
    QVERIFY(isBlue(image.pixelColor(150, 50)));
    // The mark stands for elements held ready to paste. A copy without a selection puts the whole
    // picture on the system clipboard and must leave the mark off.
    QVERIFY(!clipboardHasBrovixData());
    // Nothing was put in the element clipboard: paste adds nothing.
    const int before = p.doc->elements.size();
    p.page.onPaste();
    QCOMPARE(p.doc->elements.size(), before);
}

void TstCanvasOutput::foreignClipboardDropsMark()
{
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    p.view()->selectAll();
    p.page.onCopy();
    QVERIFY(clipboardHasBrovixData());
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::yellow);
    // Another owner's picture replaces ours on the clipboard together with the mark, although the
    // copied elements may still be held inside the program.
    QApplication::clipboard()->setImage(other);
    QVERIFY(!clipboardHasBrovixData());

    // A format of our name with anything but the mark is not ours.
    auto *forged = new QMimeData;
    forged->setData(brovixClipboardFormat(), QByteArray(1 << 16, 'x'));
    QApplication::clipboard()->setMimeData(forged);
    QVERIFY(!clipboardHasBrovixData());

    // The copied elements are kept apart from the system clipboard, so they are emptied on their
    // own before the paste is shown to add nothing.
    p.page.clearClipboard();
    const int before = p.doc->elements.size();
    p.page.onPaste();
    QCOMPARE(p.doc->elements.size(), before);
}

void TstCanvasOutput::cutAndPasteIntoAnotherDocument()
{
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    p.addRect(QRectF(100, 50, 40, 20));
    DBrovix *first = p.doc;
    p.view()->selectAll();
    p.page.onCut();
    QCOMPARE(first->elements.size(), 1);   // the background stays
    QVERIFY(clipboardHasBrovixData());
    QVERIFY(!QApplication::clipboard()->image().isNull());
    p.page.onUndo();
    QCOMPARE(first->elements.size(), 3);

    // Cut without a selection does nothing.
    p.view()->selectionTool()->deselectAll();
    p.page.onCut();
    QCOMPARE(first->elements.size(), 3);

    // Puts a new document on the same page, with just its background. The cut elements must
    // survive the switch: 1 plus 2 pasted gives 3, while the first document keeps its own 3.
    p.show(QSize(300, 300));
    QVERIFY(p.doc != first);
    QCOMPARE(p.doc->elements.size(), 1);
    p.page.onPaste();
    QCOMPARE(p.doc->elements.size(), 3);
    QCOMPARE(first->elements.size(), 3);
}

void TstCanvasOutput::deleteAll_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("cancel") << false;
    QTest::newRow("ok") << true;
}

void TstCanvasOutput::deleteAll()
{
    QFETCH(bool, ok);
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    p.view()->selectAll();
    // Deleting and undoing leaves a history with nothing to undo and one step to redo. That redo
    // step is what later tells a cancelled delete-all from a carried out one.
    p.page.onDeleteSelection();
    QCOMPARE(p.doc->elements.size(), 1);
    p.page.onUndo();
    QCOMPARE(p.doc->elements.size(), 2);
    QString text;
    whenModal<QMessageBox>([ok, &text](QMessageBox *box) {
        text = box->text() + QLatin1Char('|') + box->informativeText();
        box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
    });
    p.page.onDeleteAll();
    QCOMPARE(text, QStringLiteral("Delete all|Are you sure you want to delete all elements on this brovix?"));
    bool canUndo = false;
    bool canRedo = true;
    p.page.undoRedoState(canUndo, canRedo);
    QVERIFY(!canUndo);
    if (ok) {
        // Delete all takes the background too, unlike deleting the selection, which left one
        // element. It also empties the history, so it cannot be undone.
        QVERIFY(p.doc->elements.isEmpty());
        QVERIFY(!canRedo);
    } else {
        QCOMPARE(p.doc->elements.size(), 2);
        QVERIFY(canRedo);   // the history is kept
    }
}

void TstCanvasOutput::cropUndoRedo()
{
    CanvasPage p(QSize(400, 300));
    p.page.show();
    // Lets the pending show and layout events run, so that the crop works on a page that has its
    // final size.
    QCoreApplication::processEvents();
    const QRectF original = p.doc->bounds;
    p.page.onCropResize();
    VCropResizeBar *bar = p.page.cropBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->isCropMode());
    QVERIFY(p.view()->cropOverlay());
    bar->onResize();
    QVERIFY(!bar->isVisible());
    QVERIFY(!p.view()->cropOverlay());
    const QRectF cropped = p.doc->bounds;
    // No handle is moved here, so the crop rectangle is the one the overlay starts with. It is
    // smaller than the picture in at least one direction, which makes the crop visible in the
    // bounds.
    QVERIFY(cropped != original);
    QVERIFY(cropped.width() < original.width() || cropped.height() < original.height());
    p.page.onUndo();
    QCOMPARE(p.doc->bounds, original);
    p.page.onRedo();
    QCOMPARE(p.doc->bounds, cropped);
}

void TstCanvasOutput::resizeUndoRedo()
{
    CanvasPage p(QSize(400, 300));
    p.page.show();
    p.page.onCropResize();
    VCropResizeBar *bar = p.page.cropBar();
    // The slot is called by name through the meta-object. The direct connection runs it before the
    // next line, which already depends on the changed mode.
    QMetaObject::invokeMethod(bar, "onResizeClicked", Qt::DirectConnection);
    QVERIFY(!bar->isCropMode());
    bar->slider()->setValue(bar->slider()->value() / 2);
    // Read from the labels before the resize is applied, so the test holds the document to the
    // size that the user was shown, whatever rounding led to it.
    const QSize target(bar->widthLabel()->text().toInt(), bar->heightLabel()->text().toInt());
    QVERIFY(target.width() >= 1 && target.height() >= 1);
    bar->onResize();
    QCOMPARE(p.doc->bounds.size().toSize(), target);
    p.page.onUndo();
    QCOMPARE(p.doc->bounds, QRectF(0, 0, 400, 300));
    p.page.onRedo();
    QCOMPARE(p.doc->bounds.size().toSize(), target);
    // The resized document is what an export writes.
    const QString path = tmp.filePath(QStringLiteral("resized.png"));
    QVERIFY(p.page.exportToFile(path));
    QCOMPARE(QImageReader(path).size(), target);
}

void TstCanvasOutput::printPreviewControlsAndPdf()
{
    CanvasPage p(QSize(400, 200));
    const QString pdf = tmp.filePath(QStringLiteral("preview.pdf"));
    bool sawMinimum = false;
    bool reenabled = false;
    bool stretched = false;
    bool fitted = false;
    QString title;
    // Runs inside the modal loop of the preview. The findings go into local variables and are
    // checked after onPrintPreview() returns, because a failing QVERIFY in here would leave just
    // this handler and not the test.
    whenModal<WPrintPreview>([&](WPrintPreview *preview) {
        title = preview->windowTitle();
        QPrinter *printer = preview->previewPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        fitted = p.view()->isPrintFit();
        // The count of 200 keeps the loop from running forever if the action were never disabled;
        // in that case sawMinimum stays false and the test fails.
        for (int i = 0; i < 200 && preview->zoomOutAction()->isEnabled(); ++i)
            preview->zoomOutAction()->trigger();
        sawMinimum = !preview->zoomOutAction()->isEnabled();
        preview->zoomInAction()->trigger();
        reenabled = preview->zoomOutAction()->isEnabled();
        preview->stretchAction()->trigger();
        // Stretching fills the page whatever the zoom, so the zoom-in action must be off in this
        // mode.
        stretched = p.view()->isPrintFill() && !preview->zoomInAction()->isEnabled();
        preview->fitAction()->trigger();
        // As a user would: the PDF file's name typed into the print dialog.
        whenModal<QPrintDialog>([pdf](QPrintDialog *d) {
            if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("filename")))
                name->setText(pdf);
            d->accept();
        });
        preview->printAction()->trigger();
    });
    p.page.onPrintPreview();
    QCOMPARE(title, QStringLiteral("Print Preview "));
    QVERIFY(fitted);
    QVERIFY(sawMinimum);
    QVERIFY(reenabled);
    QVERIFY(stretched);
    QVERIFY(p.view()->isPrintFit());
    const QString info = runTool(QStringLiteral("pdfinfo"), { pdf });
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));
    const QString base = tmp.filePath(QStringLiteral("previewpage"));
    const QImage page = rasterisedPdfPage(pdf, base);
    QVERIFY(!page.isNull());
    QVERIFY(isRed(page.pixelColor(page.width() / 2 - page.width() / 8, page.height() / 2)));
    QVERIFY(isBlue(page.pixelColor(page.width() / 2 + page.width() / 8, page.height() / 2)));
}

void TstCanvasOutput::printStretchesOverThePage()
{
    CanvasPage p(QSize(400, 200));
    const QString pdf = tmp.filePath(QStringLiteral("printed.pdf"));
    // Without a preview the view starts out in stretch mode, so a direct print covers the page.
    QVERIFY(p.view()->isPrintFill());
    printNextDialogTo(pdf);
    p.page.onPrint();
    const QString base = tmp.filePath(QStringLiteral("printedpage"));
    const QImage page = rasterisedPdfPage(pdf, base);
    QVERIFY(!page.isNull());
    // Stretched over the printable area: red reaches the top left, blue the
    // top right, just inside the margins.
    QVERIFY(isRed(page.pixelColor(page.width() / 6, page.height() / 6)));
    QVERIFY(isBlue(page.pixelColor(page.width() * 5 / 6, page.height() * 5 / 6)));

    // A cancelled dialog prints nothing.
    QFile::remove(pdf);
    // The earlier PDF has been removed, so a file found after the rejected dialog could have come
    // from this second print alone.
    whenModal<QPrintDialog>([](QPrintDialog *d) { d->reject(); });
    p.page.onPrint();
    QVERIFY(!QFileInfo::exists(pdf));
}

void TstCanvasOutput::printAfterPreviewKeepsItsMode_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::newRow("fit") << false;
    QTest::newRow("stretch") << true;
}

void TstCanvasOutput::printAfterPreviewKeepsItsMode()
{
    QFETCH(bool, stretch);
    CanvasPage p(QSize(400, 200));
    whenModal<WPrintPreview>([stretch](WPrintPreview *preview) {
        (stretch ? preview->stretchAction() : preview->fitAction())->trigger();
        // Closing the preview without printing must not undo the chosen mode, which lives in the
        // view and is used by the print that follows.
        preview->reject();
    });
    p.page.onPrintPreview();
    QCOMPARE(p.view()->isPrintFill(), stretch);

    const QString pdf = tmp.filePath(QStringLiteral("after-preview.pdf"));
    printNextDialogTo(pdf);
    p.page.onPrint();
    const QString base = tmp.filePath(QStringLiteral("after-preview"));
    const QImage page = rasterisedPdfPage(pdf, base);
    QVERIFY(!page.isNull());
    QVERIFY(page.height() > page.width());
    // A wide picture on a tall page: fitted, it leaves the top of the page
    // white; stretched, it reaches up there.
    const QColor top = page.pixelColor(page.width() / 4, page.height() / 6);
    QCOMPARE(isRed(top), stretch);
    if (!stretch)
        QCOMPARE(top, QColor(Qt::white));
    // The middle row is covered in both modes, so these two samples show that the picture was
    // printed at all and the right way round.
    QVERIFY(isRed(page.pixelColor(page.width() / 4, page.height() / 2)));
    QVERIFY(isBlue(page.pixelColor(page.width() * 3 / 4, page.height() / 2)));
}

QTEST_MAIN(TstCanvasOutput)
#include "tst_canvas_output.moc"
