// Saving and picture output of the canvas page: the document file in the
// data folder, export, printing and the save-back for the desktop note
// application.
#include "canvas/wcanvas.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QImageWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include "app/asession.h"
#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/bxcanvas.h"
#include "canvas/canvashost.h"
#include "dialogs/wprintpreview.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/ltext.h"
#include "mainwindow/vmessagebox.h"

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

// Writes the bytes beside path and only then puts them in place, so a failed
// write leaves neither an empty nor a half-written file. Unbuffered, so that
// a short write (a full disk) is seen here and not lost in a later flush.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, qint64 *written = nullptr)
{
    QSaveFile file(path);
    qint64 n = -1;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        n = file.write(bytes);
    if (written)
        *written = n;
    if (n != bytes.size() || bytes.isEmpty()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        // The bytes never reached the file: do not report them as written.
        if (written)
            *written = -1;
        return false;
    }
    return true;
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
    return writeFileAtomically(path, bytes);
}

// The longest text a text mark keeps when its editor lets go.
const int maxTypedTextLength = 256;

// A text being typed holds what is typed only in its editor until the editor
// lets go, while the picture already shows it. For as long as this lives the
// texts carry what is typed, so that the document written has it; then they
// go back to what they showed, as the editor's letting go sets them itself.
class TypedTextForWriting
{
public:
    explicit TypedTextForWriting(DBrovix *document)
    {
        for (DElement *element : qAsConst(document->elements)) {
            auto *text = qobject_cast<LText *>(element);
            BxGraphicsTextItem *editor = text ? text->editorItem() : nullptr;
            if (!editor || !editor->isVisible())
                continue;
            typing = true;
            // An emptied text is dropped when its editor lets go; until
            // then it keeps its last words.
            const QString typed = cutText(editorPlainText(editor).trimmed(), maxTypedTextLength);
            if (typed.isEmpty() || typed == text->text())
                continue;
            shown.append({ text, text->text() });
            text->setText(typed);
        }
    }
    ~TypedTextForWriting()
    {
        for (const auto &entry : qAsConst(shown)) {
            if (entry.first)
                entry.first->setText(entry.second);
        }
    }
    TypedTextForWriting(const TypedTextForWriting &) = delete;
    TypedTextForWriting &operator=(const TypedTextForWriting &) = delete;

    // A text is still being typed: a later save has more to write.
    bool typing = false;

private:
    QList<QPair<QPointer<LText>, QString>> shown;
};

} // namespace

void WCanvas::updateAutosave()
{
    if (!document || !canvas || document->saved)
        return;

    const QString newPath = defaultDocumentPath(document->title());
    const QString oldPath = document->hasFilePath() ? document->fileDocument->path() : QString();
    // The record the document is bound to now (its first one, or the one
    // made by an earlier save here) is held by nothing but the document; once
    // replaced it would only keep a full-size picture alive.
    DFileDocument *previous = document->fileDocument;

    const QPixmap rendered = canvas->renderImage();
    const TypedTextForWriting typed(document);
    document->setFileDocumentPath(newPath);
    DFileDocument *attempt = document->fileDocument;
    document->setRenderedPixmap(rendered);
    // The write is unbuffered through QSaveFile: a short write (a full disk)
    // fails the save and leaves the previous file whole.
    const bool ok = document->save();
    if (!ok) {
        // The previous file is still whole; the document goes back to its
        // record, so that it stays the one a later save or discard replaces,
        // and a document never saved keeps no path to a file that is not
        // there. The picture stays with it for the drag-out label.
        qWarning().noquote() << "autosave failed:" << newPath << attempt->errorString();
        document->restoreFileDocument(previous);
        document->setRenderedPixmap(rendered);
        delete attempt;
        return;
    }
    delete previous;
    // The new file is complete before the old one goes; saves within the
    // same second share one name.
    if (!oldPath.isEmpty() && oldPath != newPath)
        QFile::remove(oldPath);
    // What is typed after this reaches the text only when the typing ends,
    // which records no change: the file is not up to date until then.
    if (typed.typing)
        document->saved = false;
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
    if (!document)
        return;
    document->markSaved();
    deleteAutosaveFile();
}

void WCanvas::deleteAutosaveFile()
{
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
    return writeFileAtomically(path, bytes);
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

bool WCanvas::writeJandroveFile()
{
    if (!document || !canvas)
        return false;
    const QString path = ASession::fileToOpen();
    const QPixmap picture = canvas->renderImage();
    const TypedTextForWriting typed(document);

    if (ASession::richMode()) {
        const QByteArray bytes =
            document->encode(picture, path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive));
        qint64 written = -1;
        if (!writeFileAtomically(path, bytes, &written)) {
            VMessageBox::showMessage(tr("Failure Saving Brovix") + QLatin1Char('\n')
                                         + tr("writeRawData gives error: ") + QString::number(written),
                                     programWindow());
            return false;
        }
        return true;
    }

    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (!saveImageAtomically(picture.toImage(), path, suffix.toLatin1(), -1)) {
        VMessageBox::showMessage(tr("Failure Saving Image") + QLatin1Char('\n') + tr("Attempt to write file to ")
                                     + QLatin1Char('"') + path + QLatin1Char('"') + tr(" failed."),
                                 programWindow());
        return false;
    }
    return true;
}

void WCanvas::saveChangesToJandroveFile()
{
    writeJandroveFile();
}

void WCanvas::onSaveToJandrove()
{
    if (!ASession::isLaunchedByApp())
        return;
    // A failed write keeps the program open with the edits, so the user
    // can try again instead of losing them.
    if (!writeJandroveFile())
        return;
    if (document)
        document->dirty = false;
    CanvasHost::instance()->quit();
}
