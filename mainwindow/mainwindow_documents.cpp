// What the window shows: the first document, a document handed to the
// canvas page, the ones it replaced, and the commands that make new ones.
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include "app/appsettings.h"
#include "app/asession.h"
#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/wcanvas.h"
#include "canvas/wscreenshot.h"
#include "chrome/vmessagebox.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "mainwindow/firstpicture.h"
#include "mainwindow/wdragbrovix.h"
#include "panels/vbottommenubar.h"

void MainWindow::tellNameLostInDecoding(const QString &path)
{
    const QString notice = nameLostInDecodingNotice(path);
    writeLog(QStringLiteral("Not opened: ") + notice);
    // From the event loop: at start-up the window is not shown yet.
    QTimer::singleShot(0, this, [this, notice] { VMessageBox::showMessage(notice, this); });
}

void MainWindow::showFirstDocument()
{
    const bool launched = ASession::isLaunchedByApp();
    const QString file = ASession::fileToOpen();
    AppSettings *settings = AppSettings::instance();
    DFileDocument *first = nullptr;

    if (launched && !file.isEmpty() && QFileInfo::exists(file)) {
        first = new DFileDocument(file, 0);
        DFileDocument::setCurrentFileDocument(first);
        if (!settings->launchFromJDBefore()) {
            introPending = true;
            canvasPage->prepareIntroSlide(2);
            settings->setLaunchFromJDBefore(true);
        }
    } else {
        if (file.isEmpty()) {
            if (!settings->lastDoc().isEmpty())
                settings->setDoIntro(false);
        } else if (isNameLostInDecoding(file)) {
            tellNameLostInDecoding(file);
        } else if (QFileInfo::exists(file)) {
            // A file that holds no readable picture is ignored like a missing
            // one, so that the user does not start on an empty document.
            QPixmap picture = FirstPicture::take(file);
            if (!picture.isNull()) {
                limitPixmapToDesktop(picture);
                first = new DFileDocument(picture);
                first->document()->setTitle(DFileDocument::titleFromPath(file));
                DFileDocument::setCurrentFileDocument(first);
            }
        }
        if (!launched && settings->doIntro()) {
            canvasPage->prepareIntroSlide(1);
            bottomBar->setSaveShareEnabled(false);
        }
    }

    if (first)
        onShowCanvas(first);
    else
        onNewBlank();

    if (!launched && settings->doIntro())
        introPending = true;
}

void MainWindow::onShowCanvas(DFileDocument *filedoc)
{
    if (!filedoc)
        return;
    DBrovix *doc = filedoc->document();
    if (!doc)
        return;
    connect(doc, &DBrovix::docIsDirty, bottomBar, &VBottomMenuBar::onDocIsDirty,
            Qt::UniqueConnection);
    connect(doc, &DBrovix::docIsDirty, this, &MainWindow::onDocIsDirty, Qt::UniqueConnection);

    QString title = tr("Brovix - ") + (doc->title().isEmpty() ? tr("Untitled Note") : doc->title());
    if (introPending)
        prepareNextIntroSlide();

    DFileDocument *previous = DFileDocument::currentFileDocument();
    DBrovix *replaced = nullptr;
    if (previous && previous != filedoc) {
        previous->releaseDocument();
        qDebug() << "a new doc is open";
        title += QLatin1Char(' ') + DFileDocument::dateTitle();
    }
    if (canvasPage->shownDocument() && canvasPage->shownDocument() != doc)
        replaced = canvasPage->shownDocument();

    DFileDocument::setCurrentFileDocument(filedoc);
    writeLog(QStringLiteral("mw onshowchanvas doc name") + filedoc->path());
    pixelateAction->setEnabled(doc->hasBackground());
    saveAction->setEnabled(true);

    // Installing the document turns the fit off; a new document follows the
    // setting as it was, like an opened one.
    const bool fit = AppSettings::instance()->fitToWindow();
    fitWindowToDocument();
    if (canvasPage->shownDocument() != doc)
        canvasPage->setDocument(doc);
    zoom100Action->setChecked(true);
    switchToPage(1);
    if (introPending)
        canvasPage->showIntroSlide();
    if (!ASession::isLaunchedByApp()) {
        setWindowTitle(title);
        bottomBar->onNewDocument();
    }
    dragLabel->canvasWasShown(canvasPage, doc);
    connect(doc, &DBrovix::documentBoundsChanged, dragLabel,
            &WDragBrovix::updateDocumentDimensions, Qt::UniqueConnection);
    if (!filedoc->isNew() || fit)
        canvasPage->onFitToWindow();

    if (replaced)
        retireDocument(replaced);
}

void MainWindow::onGoHome()
{
    if (DFileDocument *filedoc = DFileDocument::currentFileDocument()) {
        onShowCanvas(filedoc);
        return;
    }
    // The home page index of the full page set; this stack has no such page.
    switchToPage(9);
}

void MainWindow::retireDocument(DBrovix *doc)
{
    if (!doc)
        return;
    // A save still running for it reports back to it, also after the callout
    // has given up waiting; it goes afterwards.
    if (doc == calloutDocument && saveAwaitingAnswer) {
        retiredDocuments.append(doc);
        return;
    }
    DFileDocument *owner = doc->fileDocument;
    doc->clearElements();
    if (owner && owner != DFileDocument::currentFileDocument()) {
        owner->releaseDocument();
        owner->deleteLater();
    }
    doc->deleteLater();
}

void MainWindow::retirePendingDocuments()
{
    const QList<QPointer<DBrovix>> pending = retiredDocuments;
    retiredDocuments.clear();
    for (const QPointer<DBrovix> &doc : pending) {
        if (doc)
            retireDocument(doc.data());
    }
}

// New documents.

void MainWindow::onNewScreencapCrop()
{
    if (ASession::isLaunchedByApp())
        return;
    checkForNewChanges("doNewScreencapCrop");
}

void MainWindow::onNewScreencapFull()
{
    checkForNewChanges("doNewScreencapFull");
}

void MainWindow::onNewBlank()
{
    checkForNewChanges("doNewBlank");
}

void MainWindow::onNewClipBoard()
{
    if (!pasteAction->isEnabled())
        return;
    show();
    checkForNewChanges("doNewClipBoard");
}

void MainWindow::doNewScreencapCrop()
{
    normalGeometry = geometry();
    WScreenshot::startCropCapture();
}

void MainWindow::doNewScreencapFull()
{
    normalGeometry = geometry();
    WScreenshot::startFullCapture();
}

void MainWindow::doNewBlank()
{
    onShowCanvas(new DFileDocument());
}

void MainWindow::doNewClipBoard()
{
    const QImage image = clipboard->image(QClipboard::Clipboard);
    if (image.isNull())
        return;
    auto *filedoc = new DFileDocument(QPixmap::fromImage(image));
    filedoc->setTitle(tr("Untitled Clipping"));
    onShowCanvas(filedoc);
}

void MainWindow::onNewFile()
{
    onOpen();
}

void MainWindow::onOpen()
{
    // The question comes once the chosen file has given a picture
    // (onOpen(QString)); asked first, a Discard would throw the changes away
    // for a file that then cannot be read.
    const QString name = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Image"), QStringLiteral("/"),
        QStringLiteral("Image Files (*.png *.bmp *.jpg *.jpeg *.gif *.tif *.tiff)"));
    onOpen(name);
}

void MainWindow::onOpen(const QString &filename)
{
    if (isNameLostInDecoding(filename) && isImageFileName(filename)) {
        tellNameLostInDecoding(filename);
        return;
    }
    if (filename.isNull() || !isImageFileName(filename) || !QFileInfo::exists(filename))
        return;
    QPixmap picture = DFileDocument::openImageFile(filename);
    if (picture.isNull())
        return;
    if (!checkForNewChanges(false))
        return;
    limitPixmapToDesktop(picture);
    auto *filedoc = new DFileDocument(picture);
    filedoc->document()->setTitle(DFileDocument::titleFromPath(filename));
    onShowCanvas(filedoc);
}
