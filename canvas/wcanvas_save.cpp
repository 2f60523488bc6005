// Saving and picture output of the canvas page: the document file in the
// data folder, export, printing and the save-back for the desktop note
// application.
#include "canvas/wcanvas.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <future>

#include "app/asession.h"
#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/bxcanvas.h"
#include "canvas/canvashost.h"
#include "canvas/steppedpicture.h"
#include "canvas/steppedtree.h"
#include "canvas/tools/tselect.h"
#include "dialogs/wprintpreview.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "document/imagedecode.h"
#include "chrome/vmessagebox.h"

namespace {

const int autosaveInterval = 30000;

QString afterLastSeparator(const QString &path)
{
    const int i = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(i + 1);
}

bool isSupportedExtension(const QString &extension)
{
    if (extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return true;
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    for (const QByteArray &format : formats) {
        if (extension.compare(QString::fromLatin1(format), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool saveImageAtomically(const QImage &image, const QString &path, const QByteArray &format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return false;
    return writeFileWhole(path, bytes);
}

} // namespace

// A document file being saved: the document's marks taken between events,
// then its picture drawn between events, then the file encoded and written
// on a worker thread, with what is needed to record the outcome afterwards.
struct WCanvas::SaveInProgress {
    QPointer<DBrovix> document;
    // The record the document was bound to before this save (its first
    // one, or the one made by an earlier save here). Held by nothing but
    // this save until it is done: kept on failure, deleted on success,
    // where it would only keep a full-size picture alive.
    DFileDocument *previous = nullptr;
    QPointer<DFileDocument> attempt;
    QString oldPath;
    // Taken between events until the picture is drawn.
    QPointer<SteppedTree> tree;
    // Drawn between events until the file is encoded.
    QPointer<SteppedPicture> picture;
    bool encoding = false;
    bool typing = false;
    std::shared_ptr<DFileWrite> write;
    // Kept by the worker once the file is written or has failed.
    std::shared_ptr<std::promise<void>> writing = std::make_shared<std::promise<void>>();
    std::future<void> written = writing->get_future();
};

bool WCanvas::beginAutosave()
{
    finishBackgroundSave();
    if (!document || !canvas || document->saved)
        return false;

    auto job = std::make_shared<SaveInProgress>();
    job->document = document;
    const QString newPath = defaultDocumentPath(document->title());
    job->oldPath = document->hasFilePath() ? document->fileDocument->path() : QString();
    job->previous = document->fileDocument;

    document->setFileDocumentPath(newPath);
    job->attempt = document->fileDocument;
    job->write = job->attempt->beginEmptySave();
    saving = job;
    if (!job->write) {
        // A path that takes no document: nothing to write, reported as a
        // failed write.
        job->write = std::make_shared<DFileWrite>();
        job->write->path = newPath;
        job->write->error = job->attempt->errorString();
        job->encoding = true;
        job->writing->set_value();
        return true;
    }

    // The marks are taken between events, then the picture is drawn; the
    // file is encoded and written on a worker once both are done.
    const QPointer<DBrovix> doc = document;
    const QPointer<BxCanvas> view = canvas;
    job->tree = new SteppedTree(document, [doc, view] {
        // Marks being dragged are written where the picture shows them.
        if (TSelect *select = view ? view->selectionTool() : nullptr)
            select->applyMoveSoFar();
        // The document as it is now is what the file will hold: a change
        // from here on clears this again, so that the next autosave writes
        // it.
        if (doc)
            doc->saved = true;
    }, this);
    const std::weak_ptr<SaveInProgress> watch = job;
    // The picture is begun in a turn of its own.
    connect(job->tree, &SteppedTree::done, this, [this, watch] {
        const std::shared_ptr<SaveInProgress> taken = watch.lock();
        if (taken && taken == saving && taken->tree)
            beginPicture(taken);
    }, Qt::QueuedConnection);
    job->tree->start();
    return true;
}

bool WCanvas::isTakingDocument() const
{
    return saving && saving->tree;
}

void WCanvas::beginPicture(const std::shared_ptr<SaveInProgress> &job)
{
    SteppedTree *tree = job->tree;
    job->tree = nullptr;
    job->typing = tree->typing();
    const bool lost = tree->isLost();
    job->write->content = tree->takeContent();
    // Its done() may be what runs this.
    tree->deleteLater();
    if (lost || !job->document) {
        // Closed before its marks were all taken: there is no document
        // left to write.
        job->encoding = true;
        job->write->error = tr("the document was closed before it was saved");
        job->writing->set_value();
        const std::weak_ptr<SaveInProgress> watch = job;
        QMetaObject::invokeMethod(this, [this, watch] { finishSaveOf(watch.lock()); }, Qt::QueuedConnection);
        return;
    }
    job->picture = new SteppedPicture(canvas->graphicsScene(), job->document, this);
    const std::weak_ptr<SaveInProgress> watch = job;
    connect(job->picture, &SteppedPicture::done, this, [this, watch] {
        const std::shared_ptr<SaveInProgress> drawn = watch.lock();
        if (drawn && drawn == saving && !drawn->encoding)
            beginWrite(drawn);
    });
    if (!job->picture->start())
        beginWrite(job);
}

void WCanvas::beginWrite(const std::shared_ptr<SaveInProgress> &job)
{
    job->encoding = true;
    if (job->picture) {
        const QImage picture = job->picture->takePicture();
        job->write->content.rendered = picture;
        if (job->attempt)
            job->attempt->setPreviewFrom(picture);
        // Its done() may be what runs this.
        job->picture->deleteLater();
        job->picture = nullptr;
    }
    // The worker holds no picture of the GUI thread's, only the write with
    // its images and values; it encodes and compresses them, and lets go
    // of them there, where freeing them holds up no events.
    const std::weak_ptr<SaveInProgress> watch = job;
    const std::shared_ptr<DFileWrite> write = job->write;
    const std::shared_ptr<std::promise<void>> writing = job->writing;
    QThreadPool::globalInstance()->start([this, watch, write, writing] {
        write->run();
        write->content.treeValues = QVariantMap();
        write->content.rendered = QImage();
        // Posted before the promise is kept: the page, which waits for the
        // promise before it goes, is still there to receive it.
        QMetaObject::invokeMethod(this, [this, watch] { finishSaveOf(watch.lock()); }, Qt::QueuedConnection);
        writing->set_value();
    });
}

void WCanvas::takeAndDrawNow(const std::shared_ptr<SaveInProgress> &job)
{
    if (job->encoding)
        return;
    if (job->tree) {
        job->tree->finishNow();
        beginPicture(job);
    }
    // Its done() begins the write.
    if (job->picture && !job->encoding)
        job->picture->finishNow();
    if (!job->encoding)
        beginWrite(job);
}

void WCanvas::finishSaveOf(const std::shared_ptr<SaveInProgress> &job)
{
    if (job && job == saving)
        finishBackgroundSave();
}

void WCanvas::finishBackgroundSave()
{
    if (!saving)
        return;
    const std::shared_ptr<SaveInProgress> job = saving;
    // Asked for now: the rest of the marks and the picture are taken at
    // once.
    takeAndDrawNow(job);
    saving.reset();
    job->written.wait();
    recordSave(*job);
}

void WCanvas::recordSave(SaveInProgress &job)
{
    DBrovix *doc = job.document;
    DFileDocument *attempt = job.attempt;
    if (!doc || !attempt || doc->fileDocument != attempt) {
        // The document went while its file was written; nothing is left to
        // bind, and the record it had belongs to no one.
        delete job.previous;
        return;
    }
    if (!attempt->finishSave(*job.write)) {
        // The previous file is still whole; the document goes back to its
        // record, so that it stays the one a later save or discard replaces,
        // and a document never saved keeps no path to a file that is not
        // there. That record keeps its picture for the drag-out label.
        qWarning().noquote() << "autosave failed:" << job.write->path << attempt->errorString();
        const QString reason = attempt->errorString();
        doc->restoreFileDocument(job.previous);
        delete attempt;
        doc->saved = false;
        // Told once: the timer retries every 30 seconds.
        if (!autosaveFailing) {
            autosaveFailing = true;
            emit autosaveFailed(reason);
        }
        return;
    }
    // A full-size picture the record held is let go on a worker: freeing
    // some hundred megabytes takes the time of a frame or more.
    QImage held = job.previous ? job.previous->takeHeldPicture() : QImage();
    delete job.previous;
    if (!held.isNull())
        QThreadPool::globalInstance()->start([picture = std::move(held)]() mutable { picture = QImage(); });
    if (autosaveFailing) {
        autosaveFailing = false;
        emit autosaveRecovered();
    }
    // The new file is complete before the old one goes; saves within the
    // same second share one name.
    if (!job.oldPath.isEmpty() && job.oldPath != job.write->path)
        QFile::remove(job.oldPath);
    // What is typed after this reaches the text only when the typing ends,
    // which records no change: the file is not up to date until then.
    if (job.typing)
        doc->saved = false;
}

void WCanvas::updateAutosave()
{
    if (beginAutosave())
        finishBackgroundSave();
}

void WCanvas::beginSaveNow()
{
    if (!saving && !beginAutosave())
        return;
    if (const std::shared_ptr<SaveInProgress> job = saving)
        takeAndDrawNow(job);
}

void WCanvas::waitForSave()
{
    finishBackgroundSave();
}

void WCanvas::autosaveInBackground()
{
    // A save under way goes on; waiting for it here would hold the window.
    if (!saving)
        beginAutosave();
}

void WCanvas::onSave()
{
    updateAutosave();
}

void WCanvas::startAutosave()
{
    if (autosaveTimer)
        autosaveTimer->start(autosaveInterval);
}

void WCanvas::stopAutoave()
{
    if (autosaveTimer)
        autosaveTimer->stop();
}

void WCanvas::discardChanges()
{
    finishBackgroundSave();
    if (!document)
        return;
    document->markSaved();
    deleteAutosaveFile();
}

void WCanvas::deleteAutosaveFile()
{
    finishBackgroundSave();
    if (document && document->hasFilePath())
        QFile::remove(document->fileDocument->path());
}

bool WCanvas::onExport()
{
    hideIntroSlide();
    if (!document || document->elements.isEmpty())
        return false;
    const QString path = QFileDialog::getSaveFileName(
        programWindow(), QStringLiteral("Save Image"), QStringLiteral("/"),
        QStringLiteral("PNG File (*.png);;Windows Bitmap (*.bmp);;JPEG image file (*.jpg);;PDF file (*.pdf);;TIFF image file (*.tiff)"));
    if (path.isEmpty())
        return false;
    return exportToFile(path);
}

bool WCanvas::exportToFile(const QString &path)
{
    if (!document || !canvas)
        return false;
    const QString name = afterLastSeparator(path);
    if (!isValidFileName(name)) {
        VMessageBox::showMessage(QStringLiteral("Invalid Filename. The name you entered is not valid for a file."),
                                 parentWidget());
        return false;
    }
    const QString extension = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    if (!isSupportedExtension(extension)) {
        VMessageBox::showMessage(
            QStringLiteral("Unsupported Extension.\n This installation does not support that file type. Please contact Brovix Support."),
            parentWidget());
        return false;
    }

    const bool ok = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? writeExportPdf(path)
                                                                              : writeExportImage(path, extension);
    if (!ok) {
        qDebug().noquote() << QStringLiteral("error saving file: >>\"%1\"<<").arg(path);
        VMessageBox::showMessage(QStringLiteral("Internal Error.\n Error saving file; pixmap save returned false."),
                                 parentWidget());
        return false;
    }
    document->dirty = false;
    return true;
}

bool WCanvas::writeExportImage(const QString &path, const QString &extension)
{
    const QImage image = canvas->renderImage().toImage();
    if (path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        return saveImageAtomically(image, path, QByteArrayLiteral("JPG"), 100);
    return saveImageAtomically(image, path, extension.toLower().toLatin1(), -1);
}

bool WCanvas::writeExportPdf(const QString &path)
{
    // The printer writes its file as it goes; it prints into a private
    // folder and the finished file is then put in place whole.
    QTemporaryDir work;
    if (!work.isValid())
        return false;
    const QString draft = work.filePath(QStringLiteral("export.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(document->bounds.width() > document->bounds.height() ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(draft);
        canvas->doFit();
        canvas->renderToPrinter(&printer);
    }
    QFile drafted(draft);
    if (!drafted.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = drafted.readAll();
    // The printer does not report a write that fell short (a full disk);
    // only a file that reaches its end marker is a PDF.
    if (!bytes.trimmed().endsWith("%%EOF"))
        return false;
    return writeFileWhole(path, bytes);
}

void WCanvas::onPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted && canvas)
        canvas->renderToPrinter(&printer);
}

void WCanvas::onPrintPreview()
{
    if (!canvas)
        return;
    QPrinter printer(QPrinter::HighResolution);
    WPrintPreview preview(&printer, this);
    preview.setWindowTitle(tr("Print Preview "));
    preview.setTitle(tr("Print Preview "));
    canvas->doFit();
    connect(&preview, &WPrintPreview::paintRequested, canvas, &BxCanvas::renderToPrinter);
    connect(&preview, &WPrintPreview::fitClicked, canvas, &BxCanvas::doFit);
    connect(&preview, &WPrintPreview::stretchClicked, canvas, &BxCanvas::doStretch);
    connect(&preview, &WPrintPreview::zoomInClicked, canvas, &BxCanvas::printZoomIn);
    connect(&preview, &WPrintPreview::zoomOutClicked, canvas, &BxCanvas::printZoomOut);
    connect(canvas, &BxCanvas::printMaxZoomReached, &preview, &WPrintPreview::onMaxZoomReached);
    connect(canvas, &BxCanvas::printMinZoomReached, &preview, &WPrintPreview::onMinZoomReached);
    preview.exec();
}

namespace {

// The bytes begin with a picture of the given size, as a viewer reads it.
bool holdsPictureOfSize(const QByteArray &bytes, const QSize &size)
{
    QBuffer buffer;
    buffer.setData(wholePngChunks(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return !size.isEmpty() && reader.size() == size;
}

} // namespace

WCanvas::SaveBack WCanvas::writeJandroveFile()
{
    if (!document || !canvas)
        return SaveBackFailed;
    const QString path = ASession::fileToOpen();
    // Written by that name, a new file would stand beside the one handed over.
    if (isNameLostInDecoding(path)) {
        refuseSaveBack(nameLostInDecodingNotice(path));
        return SaveBackRefused;
    }
    // The file handed over is never written over with less than it held,
    // nor with bytes that no viewer opens.
    const DFileDocument *record = document->fileDocument;
    if (record && !record->mayWriteOverFile()) {
        refuseSaveBack(tr("Only part of this file could be read, so writing it back would leave it with less "
                          "than it holds."));
        return SaveBackRefused;
    }
    const QPixmap picture = canvas->renderImage();
    if (picture.isNull()) {
        refuseSaveBack(tr("The picture of this document could not be drawn."));
        return SaveBackRefused;
    }
    const TypedTextForWriting typed(document);

    if (ASession::richMode()) {
        const QByteArray bytes =
            document->encode(picture, path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive));
        if (!holdsPictureOfSize(bytes, picture.size())) {
            refuseSaveBack(tr("The picture of this document could not be written."));
            return SaveBackRefused;
        }
        QString why;
        if (!writeFileWhole(path, bytes, &why)) {
            writeLog(QStringLiteral("Save back failed: ") + path + QStringLiteral(": ") + why);
            VMessageBox::showMessage(tr("Failure Saving Brovix") + QLatin1Char('\n')
                                         + tr("The file could not be written: %1.").arg(why),
                                     programWindow());
            return SaveBackFailed;
        }
        return SaveBackWritten;
    }

    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (!saveImageAtomically(picture.toImage(), path, suffix.toLatin1(), -1)) {
        VMessageBox::showMessage(tr("Failure Saving Image") + QLatin1Char('\n') + tr("Attempt to write file to ")
                                     + QLatin1Char('"') + path + QLatin1Char('"') + tr(" failed."),
                                 programWindow());
        return SaveBackFailed;
    }
    return SaveBackWritten;
}

void WCanvas::refuseSaveBack(const QString &reason)
{
    const QString text = tr("Nothing was saved back") + QLatin1Char('\n') + reason + QLatin1Char(' ')
                         + tr("The file was left as it was.");
    writeLog(QStringLiteral("Save back refused: ") + reason);
    VMessageBox::showMessage(text, programWindow());
}

void WCanvas::saveChangesToJandroveFile()
{
    ASession::setFileLeftUnsaved(writeJandroveFile() != SaveBackWritten);
}

void WCanvas::onSaveToJandrove()
{
    if (!ASession::isLaunchedByApp())
        return;
    const SaveBack result = writeJandroveFile();
    ASession::setFileLeftUnsaved(result != SaveBackWritten);
    // A failed write keeps the program open with the edits, so the user
    // can try again instead of losing them. Nothing sound to write is no
    // better on a second try: the program ends, and its exit status tells
    // the desktop note application that the file was left as it was.
    if (result == SaveBackFailed)
        return;
    if (document && result == SaveBackWritten)
        document->dirty = false;
    CanvasHost::instance()->quit();
}
